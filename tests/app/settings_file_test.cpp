// The user's settings file: each key into the option the command line left unset, the command
// line winning; comments and blank lines; a bad line named by file and line.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/settings_file.h"

namespace catprint {
namespace {

// Used only as a label in origins and messages: the tests hand over the text themselves, so no
// file need exist at this path.
constexpr const char* kFile = "/home/me/.config/catprint/catprint.conf";

TEST(SettingsFile, FillsWhatTheCommandLineLeftOpen) {
  const std::string text =
      "# my printer\n"
      "\n"
      "sheet = avery-5196\r\n"
      "  offset=0.05in,-1mm  \n"
      "paper = A5\n"
      "margin = 0.5\n"
      "printer = |lp -d labels\n";
  CommandLineResult given = ParseCommandLine({});
  EXPECT_EQ(ApplySettings(text, kFile, given.options), std::nullopt);
  const CommandLine& all = given.options;
  EXPECT_EQ(all.sheet_options.sheet, "avery-5196");
  EXPECT_EQ(all.sheet_options.sheet_origin, std::string(kFile) + ":3");
  // Offsets are kept in points, 72 to the inch: 0.05 in gives 3.6, and -1 mm gives -72 / 25.4,
  // about -2.83.
  EXPECT_NEAR(all.sheet_options.offset->first, 3.6, 1e-9);
  EXPECT_NEAR(all.sheet_options.offset->second, -72 / 25.4, 1e-9);
  EXPECT_EQ(all.paper->name, "a5");
  EXPECT_EQ(all.margin, 0.5);
  EXPECT_EQ(all.printer, "|lp -d labels");

  // The offset and the margin are given as zero on purpose: a zero from the command line counts as
  // set, so the file's 0.5 must not replace the margin.
  CommandLineResult line = ParseCommandLine({"--sheet", "herma-4360", "--offset", "0,0", "--paper",
                                             "form", "--margin", "0", "--printer", "out.pdf"});
  EXPECT_EQ(ApplySettings(text, kFile, line.options), std::nullopt);
  EXPECT_EQ(line.options.sheet_options.sheet, "herma-4360");
  EXPECT_EQ(line.options.sheet_options.offset, (std::pair{0.0, 0.0}));
  EXPECT_EQ(line.options.paper->name, "form");
  EXPECT_EQ(line.options.margin, 0);
  EXPECT_EQ(line.options.printer, "out.pdf");
  // The origin is filled in only for a sheet that came from the file, so here it stays empty.
  EXPECT_EQ(line.options.sheet_options.sheet_origin, "");

  // A paper on the command line sets the file's sheet aside; the file's own paper does not.
  CommandLineResult plain = ParseCommandLine({"--paper", "a4"});
  EXPECT_EQ(ApplySettings(text, kFile, plain.options), std::nullopt);
  EXPECT_EQ(plain.options.sheet_options.sheet, std::nullopt);
  EXPECT_EQ(plain.options.paper->name, "a4");
  CommandLineResult own = ParseCommandLine({});
  // The paper stands before the sheet, so the sheet must survive a paper that the same file has
  // already set.
  EXPECT_EQ(ApplySettings("paper = a4\nsheet = avery-5196\n", kFile, own.options), std::nullopt);
  EXPECT_EQ(own.options.sheet_options.sheet, "avery-5196");
}

TEST(SettingsFile, ABadLineNamesTheFileAndTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"sheet = a\ncolour = red\n",
       ":2: unknown setting 'colour' (the settings are sheet, offset, paper, margin and printer)"},
      {"paper a4\n", ":1: not 'key = value'"},
      {"\n\nsheet =\n", ":3: sheet has no value"},
      {"offset = 1\n", ":1: offset takes DX,DY in inches, or with mm or in, not '1'"},
      {"paper = a13\n",
       ":1: paper takes form or a paper libpaper knows (a4, letter, legal, a5, ...), not 'a13'"},
      {"margin = 3\n", ":1: margin takes inches from 0 to 2, not '3'"},
      {"printer = |\n", ":1: printer needs a command after '|'"},
  };
  for (const auto& c : cases) {
    // Parsed afresh for each case, since an option left set by an earlier one would win over the
    // text under test.
    CommandLineResult parsed = ParseCommandLine({});
    EXPECT_EQ(ApplySettings(c.text, kFile, parsed.options), std::string(kFile) + c.error) << c.text;
  }
}

}  // namespace
}  // namespace catprint
