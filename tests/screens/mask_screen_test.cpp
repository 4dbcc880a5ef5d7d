#include "screens/mask_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/cp437.h"
#include "settings/program_settings.h"
#include "support/session.h"

namespace catprint {
namespace {

constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79;
constexpr std::uint8_t kWindowAttr = 0x17;
constexpr std::uint8_t kSelectAttr = 0x70;
const std::string kBlankMask(12, ' ');

class MaskScreenTest : public testing::Session {
 protected:
  // Where the bar stands: the one mask field drawn in select colours.
  int BarPosition() const {
    int found = 0;
    for (int k = 1; k <= 9; ++k) {
      if (AttrAt(62, 6 + k) == kSelectAttr) found = found ? -1 : k;
      if (AttrAt(49, 6 + k) == kSelectAttr) found = found ? -1 : 9 + k;
    }
    return found;
  }
  // The right-aligned fields of the exclude (left) and include (right) columns.
  std::string ExcludeField(int k) const { return Row(6 + k, 49, 60); }
  std::string IncludeField(int k) const { return Row(6 + k, 62, 73); }
};

TEST_F(MaskScreenTest, DrawsTheBoxThePromptsAndTheMasks) {
  console.Keys({27});
  MaskSettingsScreen();
  EXPECT_EQ(Row(4, 46, 76), "┌───────  Mask Settings ──────┐"_cp437);
  EXPECT_EQ(Row(5, 46, 76), "│    Exclude       Include    │"_cp437);
  EXPECT_EQ(Row(6, 46, 76), U'│'_cp437 + std::string(29, ' ') + U'│'_cp437);
  EXPECT_EQ(Row(16, 46, 76), U'├'_cp437 + std::string(29, U'─'_cp437) + U'┤'_cp437);
  EXPECT_EQ(Row(17, 46, 76), "│      »...«    selected      │"_cp437);
  EXPECT_EQ(Row(18, 46, 76), U'└'_cp437 + std::string(29, U'─'_cp437) + U'┘'_cp437);
  for (int row = 7; row <= 15; ++row) {
    EXPECT_EQ(Row(row, 46, 48), "│  "_cp437) << row;
    EXPECT_EQ(Row(row, 61, 61), "│"_cp437) << row;
    EXPECT_EQ(Row(row, 74, 76), "  │"_cp437) << row;
  }
  EXPECT_EQ(AttrAt(46, 4), kWindowAttr);
  EXPECT_EQ(IncludeField(1), "       *.COM");
  EXPECT_EQ(IncludeField(6), "       *.ZIP");
  EXPECT_EQ(IncludeField(7), kBlankMask);
  EXPECT_EQ(ExcludeField(1), kBlankMask);
  EXPECT_EQ(AttrAt(62, 7), kWindowAttr);
  EXPECT_EQ(BarPosition(), 10);
  EXPECT_EQ(PromptRow(23), "  Include-list  Exclude-list  Clear item");
  EXPECT_EQ(PromptRow(24),
            "  UP/DN arrow moves bar   <ENTER> selects item                 <ESC> to end");
  EXPECT_EQ(Row(3, 45, 79), std::string(35, ' '));  // nothing drawn outside the box
}

TEST_F(MaskScreenTest, TypedMaskIsStoredUpperCasedAndTheBarMovesOn) {
  console.Keys("\r*.bak\r");
  console.Keys({27});
  MaskSettingsScreen();
  EXPECT_EQ(MaskSettings.ExcludeMasks[1], "*.BAK");
  EXPECT_EQ(ExcludeField(1), "       *.BAK");
  EXPECT_EQ(BarPosition(), 11);
  EXPECT_EQ(Settings.ExcludeMasks[1], kBlankMask);  // the main settings are not touched
}

TEST_F(MaskScreenTest, AMaskTypedInOneBurstArrivesWhole) {
  console.Keys("\r");
  console.Burst("*.bak\r");
  console.Keys({27});
  MaskSettingsScreen();
  EXPECT_EQ(MaskSettings.ExcludeMasks[1], "*.BAK");
}

TEST_F(MaskScreenTest, EscOrLeadingBlankKeepsTheMaskButMovesTheBar) {
  console.Keys({13, 'x', 27});  // Esc in the editor
  console.Keys("\r a\r");       // a text that starts with a blank
  console.Keys({13, 13});       // an empty text
  console.Keys({27});
  MaskSettingsScreen();
  EXPECT_EQ(MaskSettings.ExcludeMasks[1], kBlankMask);
  EXPECT_EQ(MaskSettings.ExcludeMasks[2], kBlankMask);
  EXPECT_EQ(MaskSettings.ExcludeMasks[3], kBlankMask);
  EXPECT_EQ(BarPosition(), 13);
}

TEST_F(MaskScreenTest, ClearOnTheLastExcludeGoesToTheFirstInclude) {
  MaskSettings.ExcludeMasks[9] = "*.TMP";
  console.Keys({0, kEnd, 0, kRight, 'c', 27});
  MaskSettingsScreen();
  EXPECT_EQ(MaskSettings.ExcludeMasks[9], " ");
  EXPECT_EQ(ExcludeField(9), kBlankMask);
  EXPECT_EQ(BarPosition(), 1);
}

TEST_F(MaskScreenTest, EnterOnTheLastIncludeGoesToTheFirstExclude) {
  console.Keys({0, kEnd, 13, '!', 13, 27});
  MaskSettingsScreen();
  EXPECT_EQ(MaskSettings.IncludeMasks[9], "!");  // '!' is the first character accepted
  EXPECT_EQ(IncludeField(9), "           !");
  EXPECT_EQ(BarPosition(), 10);
}

TEST_F(MaskScreenTest, BarMovement) {
  struct Case {
    std::initializer_list<int> keys;
    int bar;
  };
  const Case cases[] = {
      {{0, kUp}, 9},  // from the first exclude up to the last include
      {{0, kDown}, 11},
      {{0, kEnd, 0, kDown}, 10},
      {{0, kHome, 0, kLeft, 0, kUp}, 18},     // 10 -> 1 -> 18
      {{0, kLeft, 0, kDown, 0, kRight}, 11},  // 10 -> 1 -> 2 -> 11
      {{0, kEnd, 0, kRight, 0, kDown}, 1},    // 9 -> 18 -> 1
      {{0, kEnd, 0, kHome}, 10},
      {{'x', 0, 59}, 10},  // other keys do nothing
  };
  for (const Case& c : cases) {
    console.Keys(c.keys);
    console.Keys({27});
    MaskSettingsScreen();
    EXPECT_EQ(BarPosition(), c.bar) << "case ending at " << c.bar;
  }
}

TEST_F(MaskScreenTest, SwitchMarks) {
  console.Keys({'e', 27});
  MaskSettingsScreen();
  EXPECT_TRUE(MaskSettings.UseExcludeMasks);
  EXPECT_EQ(Row(5, 46, 76), "│   »Exclude«      Include    │"_cp437);
  EXPECT_EQ(AttrAt(50, 5), kWindowAttr);

  console.Keys({'I', 'E', 27});
  MaskSettingsScreen();
  EXPECT_TRUE(MaskSettings.UseIncludeMasks);
  EXPECT_FALSE(MaskSettings.UseExcludeMasks);
  EXPECT_EQ(Row(5, 46, 76), "│    Exclude      »Include«   │"_cp437);
  EXPECT_FALSE(Settings.UseIncludeMasks);
}

TEST_F(MaskScreenTest, ReopeningShowsTheChangesWithTheBarOnTheFirstExclude) {
  console.Keys({0, kDown, 0, kDown, 13, 'a', '*', 13, 27});
  MaskSettingsScreen();
  EXPECT_EQ(BarPosition(), 13);
  console.Keys({27});
  MaskSettingsScreen();
  EXPECT_EQ(ExcludeField(3), "          A*");
  EXPECT_EQ(BarPosition(), 10);
}

TEST_F(MaskScreenTest, EditPromptOnRow23) {
  // The prompt stands while the editor runs; an unfinished edit ends the script there.
  console.Keys({13, 'a'});
  EXPECT_THROW(MaskSettingsScreen(), platform::ScriptExhausted);
  EXPECT_EQ(PromptRow(23), "input new mask spec -> a");
  EXPECT_EQ(PromptRow(24), "");
}

}  // namespace
}  // namespace catprint
