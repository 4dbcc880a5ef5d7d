#include "print/print_commands.h"

#include "settings/settings.h"

namespace catprint {
namespace {

constexpr std::string_view kLabelsRefused = "Can't print labels with Arc printing and multi-column";
constexpr std::string_view kListingRefused =
    "Can't print Comments or Archives with multiple columns";
constexpr std::string_view kSingleRefused = "Can't print Comments with multiple columns";

// The flags of a label run, of the selected volume or of all from it.
void SetLabelRunFlags(bool single_volume) {
  Settings.PageHeader = false;
  LabelPrint = true;
  Settings.InsertPrint = false;
  SingleVolume = single_volume;
  FormfeedAfterVolume = true;
}

}  // namespace

std::optional<PrintCommand> PrintCommandNamed(std::string_view name) {
  for (const PrintCommand command :
       {PrintCommand::kListing, PrintCommand::kVolume, PrintCommand::kLabels, PrintCommand::kLabel,
        PrintCommand::kInsert}) {
    if (PrintCommandName(command) == name) return command;
  }
  return std::nullopt;
}

std::string_view PrintCommandName(PrintCommand command) {
  switch (command) {
    case PrintCommand::kListing:
      return "listing";
    case PrintCommand::kVolume:
      return "volume";
    case PrintCommand::kLabels:
      return "labels";
    case PrintCommand::kLabel:
      return "label";
    case PrintCommand::kInsert:
      return "insert";
  }
  return "";
}

std::optional<PrintCommand> PrintCommandOfKey(int key) {
  switch (key) {
    case 'P':
      return PrintCommand::kListing;
    case 'S':
      return PrintCommand::kVolume;
    case 'A':
      return PrintCommand::kLabels;
    case 'L':
      return PrintCommand::kLabel;
    case 'I':
      return PrintCommand::kInsert;
    default:
      return std::nullopt;
  }
}

bool PrintsOneVolume(PrintCommand command) {
  return command == PrintCommand::kVolume || command == PrintCommand::kLabel ||
         command == PrintCommand::kInsert;
}

bool LabelsTestPasses() {
  const int columns = Settings.Columns();
  return (ArcPrint && columns == 1) || (!ArcPrint && columns >= 1);
}

bool ListingTestPasses() {
  return Settings.Columns() == 1 || (Settings.Selected[kOptComments] != '*' && !ArcPrint);
}

bool RunPrintCommand(PrintCommand command, const std::function<void()>& print,
                     const std::function<void(std::string_view)>& refuse) {
  const auto refused = [&](std::string_view message) {
    refuse(message);
    return false;
  };
  switch (command) {
    case PrintCommand::kListing:
      if (!ListingTestPasses()) return refused(kListingRefused);
      FormfeedAfterVolume = false;
      Settings.InsertPrint = false;
      LabelPrint = false;
      SingleVolume = false;
      print();
      return true;
    case PrintCommand::kVolume:
      if (!ListingTestPasses()) return refused(kSingleRefused);
      SingleVolume = true;
      Settings.InsertPrint = false;
      print();
      SingleVolume = false;
      LabelPrint = false;
      return true;
    case PrintCommand::kLabels:
    case PrintCommand::kLabel:
      if (!LabelsTestPasses()) return refused(kLabelsRefused);
      SetLabelRunFlags(command == PrintCommand::kLabel);
      print();
      LabelPrint = false;
      return true;
    case PrintCommand::kInsert: {
      // An insert is five inches square, whether or not it can be printed now.
      Settings.InsertPrint = true;
      LabelPrint = false;
      SingleVolume = true;
      Settings.FormWidthInches = 5;
      Settings.FormLengthInches = 5;
      const bool passes = ListingTestPasses();
      if (passes) {
        print();
      } else {
        refuse(kListingRefused);
      }
      Settings.InsertPrint = false;
      return passes;
    }
  }
  return false;
}

}  // namespace catprint
