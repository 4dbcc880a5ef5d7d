#include "print/print_commands.h"

namespace catprint {
namespace {

constexpr std::string_view kLabelsRefused = "Can't print labels with Arc printing and multi-column";
constexpr std::string_view kListingRefused =
    "Can't print Comments or Archives with multiple columns";
constexpr std::string_view kSingleRefused = "Can't print Comments with multiple columns";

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

bool LabelsTestPasses(const SettingsRecord& settings) {
  const int columns = settings.Columns();
  return (settings.ArcPrint && columns == 1) || (!settings.ArcPrint && columns >= 1);
}

bool ListingTestPasses(const SettingsRecord& settings) {
  return settings.Columns() == 1 || (settings.Selected[kOptComments] != '*' && !settings.ArcPrint);
}

bool RunPrintCommand(PrintCommand command, SettingsRecord& settings,
                     const std::function<void(const PrintFlags&)>& print,
                     const std::function<void(std::string_view)>& refuse) {
  const auto refused = [&](std::string_view message) {
    refuse(message);
    return false;
  };
  // A volume and an insert feed after the volume as the settings say.
  PrintFlags flags{.FormfeedAfterVolume = settings.FormfeedAfterVolume};
  switch (command) {
    case PrintCommand::kListing:
      if (!ListingTestPasses(settings)) return refused(kListingRefused);
      settings.FormfeedAfterVolume = false;
      print(PrintFlags{});
      return true;
    case PrintCommand::kVolume:
      if (!ListingTestPasses(settings)) return refused(kSingleRefused);
      flags.SingleVolume = true;
      print(flags);
      return true;
    case PrintCommand::kLabels:
    case PrintCommand::kLabel:
      if (!LabelsTestPasses(settings)) return refused(kLabelsRefused);
      settings.PageHeader = false;
      settings.FormfeedAfterVolume = true;
      print(PrintFlags{.LabelPrint = true,
                       .SingleVolume = command == PrintCommand::kLabel,
                       .FormfeedAfterVolume = true});
      return true;
    case PrintCommand::kInsert:
      // An insert is five inches square, whether or not it can be printed now.
      settings.FormWidthInches = 5;
      settings.FormLengthInches = 5;
      if (!ListingTestPasses(settings)) return refused(kListingRefused);
      flags.InsertPrint = true;
      flags.SingleVolume = true;
      print(flags);
      return true;
  }
  return false;
}

}  // namespace catprint
