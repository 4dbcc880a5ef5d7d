#include "print/print_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace catprint {
namespace {

// What a command gives its run and leaves in the settings, from page headers on and, unless the
// case says so, form feeds after volumes off.
struct CommandCase {
  const char* what;
  PrintCommand command;
  bool arc_print;
  int columns;
  bool comments;
  bool formfeed;
  std::optional<PrintFlags> flags;  // none when the command is refused
  std::string refusal;
  bool page_header_after;
  bool formfeed_after;
};

TEST(PrintCommands, EachGivesItsRunItsFlagsOrIsRefused) {
  const std::string labels = "Can't print labels with Arc printing and multi-column";
  const std::string listing = "Can't print Comments or Archives with multiple columns";
  const std::string single = "Can't print Comments with multiple columns";
  const PrintFlags label{.LabelPrint = true, .FormfeedAfterVolume = true};
  const PrintFlags label_single{
      .LabelPrint = true, .SingleVolume = true, .FormfeedAfterVolume = true};
  using enum PrintCommand;
  const std::vector<CommandCase> cases = {
      {"labels", kLabels, false, 2, false, false, label, "", false, true},
      {"labels, arc printing, one column", kLabels, true, 1, true, false, label, "", false, true},
      {"labels, arc printing, two columns",
       kLabels,
       true,
       2,
       false,
       false,
       {},
       labels,
       true,
       false},
      {"labels, no columns", kLabels, false, 0, false, false, {}, labels, true, false},
      {"label", kLabel, false, 3, true, false, label_single, "", false, true},
      {"label refused", kLabel, true, 2, false, true, {}, labels, true, true},
      {"listing", kListing, false, 2, false, true, PrintFlags{}, "", true, false},
      {"listing, one column", kListing, true, 1, true, false, PrintFlags{}, "", true, false},
      {"listing with comments", kListing, false, 2, true, true, {}, listing, true, true},
      {"listing, arc printing", kListing, true, 2, false, false, {}, listing, true, false},
      {"volume", kVolume, false, 2, false, false, PrintFlags{.SingleVolume = true}, "", true,
       false},
      {"volume, form feeds on", kVolume, false, 1, true, true,
       PrintFlags{.SingleVolume = true, .FormfeedAfterVolume = true}, "", true, true},
      {"volume with comments", kVolume, false, 2, true, false, {}, single, true, false},
      {"insert", kInsert, false, 1, true, true,
       PrintFlags{.InsertPrint = true, .SingleVolume = true, .FormfeedAfterVolume = true}, "", true,
       true},
      {"insert with comments", kInsert, false, 2, true, false, {}, listing, true, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRecord settings = DefaultSettings();
    settings.PageHeader = true;
    settings.FormfeedAfterVolume = c.formfeed;
    settings.ArcPrint = c.arc_print;
    settings.Columns() = static_cast<std::int16_t>(c.columns);
    settings.Selected[kOptComments] = c.comments ? '*' : ' ';
    settings.FormLengthQuarters = 3;
    std::optional<PrintFlags> printed;
    std::string refusal;
    const bool ran = RunPrintCommand(
        c.command, settings, [&](const PrintFlags& flags) { printed = flags; },
        [&](std::string_view reason) { refusal = reason; });
    EXPECT_EQ(ran, c.flags.has_value());
    EXPECT_EQ(printed, c.flags);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(settings.PageHeader, c.page_header_after);
    EXPECT_EQ(settings.FormfeedAfterVolume, c.formfeed_after);
    // An insert is five inches square whether or not it prints; the quarters stay.
    const bool insert = c.command == kInsert;
    EXPECT_EQ(settings.FormWidthInches, insert ? 5 : DefaultSettings().FormWidthInches);
    EXPECT_EQ(settings.FormLengthInches, insert ? 5 : DefaultSettings().FormLengthInches);
    EXPECT_EQ(settings.FormLengthQuarters, 3);
  }
}

}  // namespace
}  // namespace catprint
