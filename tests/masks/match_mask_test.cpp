#include <gtest/gtest.h>

#include <string>

#include "masks/masks.h"
#include "settings/settings.h"

namespace catprint {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(MatchMask, Cases) {
  const MatchCase cases[] = {
      {"*", "README", true},
      {"*", "", true},
      {"*.*", "README", false},
      {"ABC?", "ABC", true},
      {"ABC?", "ABCD", true},
      {"ABC?", "ABCDE", false},
      {"A?C", "AC", false},
      {"*A", "ABA", false},
      {"*E*", "NOTE.EXE", true},
      {"*?.COM", "A.COM", true},
      {"*?.COM", "AB.COM", false},
      {"*.COM", "a.com", false},
      // Further cases.
      {"*.EXE", "GAME.EXE", true},
      {"*.EXE", "GAME.EXE2", false},
      {"*.EXE", "A.EXE.EXE", false},  // the first ".EXE" is taken, no backtracking
      {"README", "README", true},
      {"README", "READ", false},
      {"READ", "README", false},
      {"", "", true},
      {"", "A", false},
      {"?", "", true},  // wildcards left over match nothing
      {"**", "ABC", true},
      {"*?", "ABC", false},  // the star matches nothing, '?' takes one character
      {"A*B*C", "AXBYC", true},
      {"A*B*C", "AXBYCZ", false},
      {" ", " ", true},
      {" ", "A", false},
      {"            ", "README", false},
      {".", ".", true},
      {"*.", "A.B.", false},  // the first "." is taken and the name is not used up
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(MatchMask(c.name, c.pattern), c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

TEST(MatchMask, PatternIsCutAt80Characters) {
  // Past the cut only wildcards remain; the "Q" at position 81 is never looked at.
  EXPECT_TRUE(MatchMask("A", std::string(80, '*') + "Q"));
  EXPECT_FALSE(MatchMask("A", std::string(79, '*') + "Q"));
}

TEST(FindSubstring, Cases) {
  EXPECT_EQ(FindSubstring("NOTE.EXE", ".EXE"), 4);
  EXPECT_EQ(FindSubstring("NOTE.EXE", "E"), 3);
  EXPECT_EQ(FindSubstring("NOTE.EXE", "e"), -1);
  EXPECT_EQ(FindSubstring("ABC", ""), -1);
  EXPECT_EQ(FindSubstring("ABC", "ABCD"), -1);
  EXPECT_EQ(FindSubstring("ABC", "ABC"), 0);
  EXPECT_EQ(FindSubstring("", "A"), -1);
}

class PassesMasksTest : public ::testing::Test {
 protected:
  bool Passes(const char* name) const { return PassesMasks(masks, name); }

  SettingsRecord masks = DefaultSettings();
};

TEST_F(PassesMasksTest, BothSwitchesOffPassEverything) {
  masks.ExcludeMasks[1] = "*";
  masks.IncludeMasks[1] = "NOTHING";
  EXPECT_TRUE(Passes("README"));
  EXPECT_TRUE(Passes("X.BAK"));
}

TEST_F(PassesMasksTest, IncludeListWithDefaults) {
  masks.UseIncludeMasks = true;
  EXPECT_TRUE(Passes("COMMAND.COM"));
  EXPECT_TRUE(Passes("PKZ.ZIP"));
  EXPECT_FALSE(Passes("README"));
  EXPECT_FALSE(Passes("X.BAK"));
  EXPECT_FALSE(Passes("command.com"));  // names are compared as stored
}

TEST_F(PassesMasksTest, ExcludeList) {
  masks.UseExcludeMasks = true;
  EXPECT_TRUE(Passes("X.BAK"));  // only the blank default masks: nothing is excluded
  masks.ExcludeMasks[5] = "*.BAK";
  EXPECT_FALSE(Passes("X.BAK"));
  EXPECT_TRUE(Passes("X.COM"));
  masks.ExcludeMasks[5] = "";  // an empty mask is skipped, it does not match empty names
  EXPECT_TRUE(Passes(""));
}

TEST_F(PassesMasksTest, IncludeListDecidesWhenBothAreOn) {
  masks.UseIncludeMasks = true;
  masks.UseExcludeMasks = true;
  masks.ExcludeMasks[1] = "*.COM";
  EXPECT_TRUE(Passes("A.COM"));
  EXPECT_FALSE(Passes("A.BAK"));
}

TEST_F(PassesMasksTest, ClearedMaskMatchesOnlyOneSpace) {
  masks.UseExcludeMasks = true;
  masks.ExcludeMasks[1] = " ";
  EXPECT_FALSE(Passes(" "));
  EXPECT_TRUE(Passes("A"));
}

}  // namespace
}  // namespace catprint
