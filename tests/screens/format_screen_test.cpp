#include "screens/format_screen.h"

#include <filesystem>
#include <string>
#include <vector>

#include "formats/cp437.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "settings/defaults_file.h"
#include "settings/program_settings.h"
#include "support/scratch_dir.h"
#include "support/session.h"

namespace catprint {
namespace {

namespace fs = std::filesystem;
using platform::ToneEvent;
using testing::Trimmed;

// Keeps the screen as it stood when the first tone sounded: the overlap warning is replaced by
// the prompts as soon as the next key is awaited.
class ToneWatchingConsole : public platform::HeadlessConsole {
 public:
  std::vector<platform::Screen> at_tone;
  void Sound(int hz) override {
    if (at_tone.empty()) at_tone.push_back(platform::TheScreen());
    HeadlessConsole::Sound(hz);
  }
};

class FormatScreen : public testing::Session {
 protected:
  FormatScreen() {
    platform::InstallConsole(keys);
    ComputeFormMetrics(Settings);  // as start-up leaves the settings
  }

  // Types the keys, then Esc, into the screen.
  void Run(std::initializer_list<int> codes) {
    keys.Keys(codes);
    keys.Keys({key::kEsc});
    FormatSettingsScreen();
    EXPECT_EQ(keys.ScriptLeft(), 0u);
  }
  void Run(std::string_view text) {
    keys.Keys(text);
    Run({});
  }
  bool Warned() const { return !keys.at_tone.empty(); }
  std::string WarningRow(int row) const { return Trimmed(keys.at_tone.front().RowText(row)); }

  ToneWatchingConsole keys;

 private:
  testing::ScratchWorkingDir dir_{"catprint-format"};
};

constexpr int kDown = key::kDown, kUp = key::kUp;

TEST_F(FormatScreen, ShowsTheBuiltInSettings) {
  Run({});
  EXPECT_EQ(Row(4, 46, 76), "┌────── Format Settings ──────┐"_cp437);
  EXPECT_EQ(Row(8, 46, 76), "│ Option     Start-Col  Width │"_cp437);
  EXPECT_EQ(Row(10, 47, 75), "*Filename      1        14   ");
  EXPECT_EQ(Row(11, 47, 75), "*Size          17       7    ");
  EXPECT_EQ(Row(12, 47, 75), " Date                        ");
  EXPECT_EQ(Row(13, 47, 75), " Comments                    ");
  EXPECT_EQ(Row(14, 47, 75), "*Characters/line        35   ");
  EXPECT_EQ(Row(15, 47, 75), "*Columns                2    ");
  EXPECT_EQ(Row(16, 47, 75), "*Lines/form             6    ");
  EXPECT_EQ(Row(6, 62, 73), "F S         ");
  EXPECT_EQ(AttrAt(62, 6), 1 * 16 + 12);
  EXPECT_EQ(Trimmed(Row(7, 1, 40)), "Formfeed after each volume ... No");
  EXPECT_EQ(Trimmed(Row(9, 1, 40)), "Print contents of archives ... No");
  EXPECT_EQ(Trimmed(Row(12, 1, 40)), "     Length - 1.0 \"");
  EXPECT_EQ(Trimmed(Row(13, 1, 40)), "     Width  - 3.50 \"");
  EXPECT_EQ(Trimmed(Row(15, 1, 40)), "Header character to use   :   \" _ \"");
  EXPECT_EQ(Trimmed(Row(22)),
            "Formfeed labels/inserts.  Archives, comments not allowed if columns > 1.");
  EXPECT_EQ(PromptRow(23), "<ENTER> selects  <*>-selected   <W>rite defaults");
  EXPECT_EQ(PromptRow(24),
            "  <C>lear item   <H>eader character  <F>ormfeed   <A>rc-print    <ESC> to end");
  // The current option's row is in select colours, the others in window colours.
  EXPECT_EQ(AttrAt(50, 10), 7 * 16 + 0);
  EXPECT_EQ(AttrAt(50, 11), 1 * 16 + 7);
}

TEST_F(FormatScreen, OverlappingFieldsWarnWithTwoTones) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool warns;
  };
  // From option 1: Down to Size; Down, Down to Date; three Downs to Comments.
  const std::vector<Case> cases = {
      {"Size at 10 inside Filename 1..14", {0, kDown, 13, '1', '0', 13, '7', 13}, true},
      {"Size at 15 just after Filename", {0, kDown, 13, '1', '5', 13, '7', 13}, false},
      {"Comments at 36 inside Date 28..36",
       {0, kDown, 0, kDown, 13, '2', '8', 13, '9', 13, 0, kDown, 13, '3', '6', 13, '9', 13},
       true},
      {"Comments at 37 after Date",
       {0, kDown, 0, kDown, 13, '2', '8', 13, '9', 13, 0, kDown, 13, '3', '7', 13, '9', 13},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings = DefaultSettings();
    keys.at_tone.clear();
    for (int k : c.keys) keys.Keys({k});
    const std::size_t tones_before = keys.Tones().size();
    Run({});
    EXPECT_EQ(Warned(), c.warns);
    if (!c.warns) continue;
    EXPECT_EQ(WarningRow(23), "         ERROR:  Two or more fields overlap in current settings");
    const std::vector<ToneEvent> tones(keys.Tones().begin() + tones_before, keys.Tones().end());
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].hz, 880);
    EXPECT_EQ(tones[0].ms, 150);
    EXPECT_EQ(tones[1].hz, 150);
    EXPECT_EQ(tones[1].ms, 650);
    EXPECT_EQ(tones[2].hz, 0);
    // The settings stay as entered.
    EXPECT_EQ(Settings.Selected[kOptSize], '*');
  }
}

TEST_F(FormatScreen, ThePrintOrderFollowsTheStartColumns) {
  Settings.StartCol = {0, 40, 17, 28, 1, 0, 0, 0};
  Settings.Selected = {' ', '*', '*', '*', '*', '*', '*', '*'};
  Run({});
  EXPECT_EQ(Row(6, 62, 73), "C S D F     ");
  // Equal start columns keep their order; unselected options drop out.
  Settings = DefaultSettings();
  Settings.StartCol = {0, 5, 5, 1, 5, 0, 0, 0};
  Settings.Selected = {' ', '*', ' ', '*', '*', '*', '*', '*'};
  Run({});
  EXPECT_EQ(Row(6, 62, 73), "D F C       ");
}

TEST_F(FormatScreen, EnterSetsStartColumnAndSize) {
  // Filename: start 20, size 12; then Comments, unselected, with empty entries.
  Run({13, '2', '0', 13, '1', '2', 13, 0, kDown, 0, kDown, 0, kDown, 13, 13, 13});
  EXPECT_EQ(Settings.StartCol[kOptFilename], 20);
  EXPECT_EQ(Settings.Width[kOptFilename], 12);
  EXPECT_EQ(Row(10, 47, 75), "*Filename      20       12   ");
  EXPECT_EQ(Settings.Selected[kOptComments], '*');
  EXPECT_EQ(Settings.StartCol[kOptComments], 1);
  EXPECT_EQ(Settings.Width[kOptComments], 0);
  EXPECT_EQ(Row(6, 62, 73), "C S F       ");
}

TEST_F(FormatScreen, StartColumnsOutOfRangeBecomeOneAndWidthsStayAsTyped) {
  struct Case {
    std::string start, size;
    int want_start, want_width;
  };
  const std::vector<Case> cases = {
      {"0", "0", 1, 0}, {"256", "-5", 1, -5},   {"255", "999", 255, 999},
      {"x", "x", 1, 0}, {"\x1B", "\x1B", 1, 0}, {"$10", "1", 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + " / " + c.size);
    Settings = DefaultSettings();
    keys.Keys({13});
    keys.Keys(c.start == "\x1B" ? c.start : c.start + "\r");
    keys.Keys(c.size == "\x1B" ? c.size : c.size + "\r");
    Run({});
    EXPECT_EQ(Settings.StartCol[kOptFilename], c.want_start);
    EXPECT_EQ(Settings.Width[kOptFilename], c.want_width);
  }
}

TEST_F(FormatScreen, ValueOptionsTakeOnlyASize) {
  // Characters/line 80: kept until the next ComputeFormMetrics.
  Run({0, kDown, 0, kDown, 0, kDown, 0, kDown, 13, '8', '0', 13});
  EXPECT_EQ(Settings.CharsPerLine(), 80);
  EXPECT_EQ(Settings.StartCol[kOptCharsPerLine], 0);
  EXPECT_EQ(Row(14, 47, 75), "*Characters/line        80   ");
}

TEST_F(FormatScreen, FormSizeEntry) {
  struct Case {
    std::string length;
    int inches, quarters;  // quarters were 1 before
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"11.75", 11, 3, "11.75"}, {"11", 11, 0, "11.0"}, {".5", 0, 2, "0.50"},
      {"8.3", 8, 1, "8.25"},     {"", 0, 0, "0.0"},     {"2.55", 2, 2, "2.50"},
      {"-3.2", -3, 1, "-3.25"},  {"x.7", 0, 3, "0.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + c.length);
    Settings = DefaultSettings();
    Settings.FormLengthQuarters = 1;
    keys.Keys("S" + c.length + "\r" + "8.5\r");
    Run({});
    EXPECT_EQ(Settings.FormLengthInches, c.inches);
    EXPECT_EQ(Settings.FormLengthQuarters, c.quarters);
    EXPECT_EQ(Settings.FormWidthInches, 8);
    EXPECT_EQ(Settings.FormWidthQuarters, 2);
    EXPECT_EQ(Trimmed(Row(12, 1, 40)), "     Length - " + c.shown + " \"");
    // The new size is applied at once: pica, 8.5 inches, 6 lines an inch.
    EXPECT_EQ(Settings.CharsPerLine(), 85);
    EXPECT_EQ(Settings.LinesPerForm(), 6 * c.inches + (6 * c.quarters) / 4);
    EXPECT_EQ(Row(14, 47, 75), "*Characters/line        85   ");
  }
}

TEST_F(FormatScreen, ClearDropsOptionsOneToFiveOnly) {
  // C on Filename, then on Characters/line, Columns and Lines/form.
  Run({'c', 0, kUp, 'C', 0, kUp, 'C', 0, kUp, 'C'});
  EXPECT_EQ(Settings.Selected[kOptFilename], ' ');
  EXPECT_EQ(Settings.Selected[kOptCharsPerLine], ' ');
  EXPECT_EQ(Settings.Selected[kOptColumns], '*');
  EXPECT_EQ(Settings.Selected[kOptLinesPerForm], '*');
  EXPECT_EQ(Row(10, 47, 75), " Filename                    ");
  EXPECT_EQ(Row(6, 62, 73), "S           ");
  // The bar wrapped from option 1 up to 7, and went on to 5.
  EXPECT_EQ(AttrAt(50, 14), 7 * 16 + 0);
}

TEST_F(FormatScreen, HeaderCharacterAndFlags) {
  Run("H=\rfa");
  EXPECT_EQ(Settings.HeaderChar, "=");
  EXPECT_EQ(Trimmed(Row(15, 1, 40)), "Header character to use   :   \" = \"");
  EXPECT_TRUE(Settings.FormfeedAfterVolume);
  EXPECT_TRUE(Settings.ArcPrint);
  EXPECT_EQ(Row(7, 31, 33), "Yes");
  EXPECT_EQ(Row(9, 31, 33), "Yes");

  // Esc or an empty entry keeps the character.
  Run({'H', key::kEsc, 'H', 13, 'F'});
  EXPECT_EQ(Settings.HeaderChar, "=");
  EXPECT_FALSE(Settings.FormfeedAfterVolume);
  EXPECT_EQ(Row(7, 31, 33), " No");
}

TEST_F(FormatScreen, WriteSavesTheDefaultsFile) {
  Run("fW");
  ASSERT_TRUE(fs::exists("PRNDEF.DEF"));
  Settings.FormfeedAfterVolume = false;
  ReadDefaults("PRNDEF.DEF", Settings);
  EXPECT_TRUE(Settings.FormfeedAfterVolume);
}

}  // namespace
}  // namespace catprint
