#include "compare/entry_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace catprint::compare {
namespace {

// Each change as a sign and the path: "+\A.TXT", "-\DIR\B.TXT", "~\C.TXT".
std::vector<std::string> Described(const std::vector<EntryStamp>& old,
                                   const std::vector<EntryStamp>& now) {
  std::vector<std::string> lines;
  for (const EntryChange& change : CompareEntries(old, now)) {
    const EntryStamp& stamp =
        change.change == Change::kRemoved ? old[change.old_index] : now[change.new_index];
    const char sign = change.change == Change::kAdded     ? '+'
                      : change.change == Change::kRemoved ? '-'
                                                          : '~';
    lines.push_back(std::string(1, sign) + std::string(stamp.folder) + "\\" +
                    std::string(stamp.name));
  }
  return lines;
}

using Lines = std::vector<std::string>;

TEST(EntryChangesTest, AnEntryIsItsPathAndChangesInSizeOrDate) {
  const std::vector<EntryStamp> old = {
      {"", "A.TXT", 10, 100}, {"", "DIR", -1, 100},   {"\\DIR", "B.TXT", 20, 100},
      {"", "C.TXT", 30, 100}, {"", "D.TXT", 40, 100},
  };
  EXPECT_EQ(Described(old, old), Lines{});
  // The same order throughout: C grows, D is dated anew.
  std::vector<EntryStamp> now = old;
  now[3].size = 31;
  now[4].date = 101;
  EXPECT_EQ(Described(old, now), (Lines{"~\\C.TXT", "~\\D.TXT"}));
  now[2].size = 21;
  EXPECT_EQ(Described(old, now), (Lines{"~\\C.TXT", "~\\D.TXT", "~\\DIR\\B.TXT"}));
  // Another order, an entry gone, one come, one changed: by path, not by place, and told in
  // the order of the paths, folder by folder.
  now = {{"", "D.TXT", 40, 100},
         {"\\DIR", "B.TXT", 20, 102},
         {"", "NEW.TXT", 1, 100},
         {"", "A.TXT", 10, 100},
         {"", "DIR", -1, 100}};
  EXPECT_EQ(Described(old, now), (Lines{"-\\C.TXT", "+\\NEW.TXT", "~\\DIR\\B.TXT"}));
  // The folder is part of the path: B.TXT moved is one removed and one added.
  now = old;
  now[2].folder = "\\OTHER";
  EXPECT_EQ(Described(old, now), (Lines{"-\\DIR\\B.TXT", "+\\OTHER\\B.TXT"}));
  EXPECT_EQ(Described({}, old).size(), 5u);
  EXPECT_EQ(Described(old, {}).size(), 5u);
}

TEST(EntryChangesTest, EntriesOfOnePathArePairedInTurn) {
  const std::vector<EntryStamp> old = {{"", "X", 1, 1}, {"", "X", 2, 1}, {"", "Y", 3, 1}};
  EXPECT_EQ(Described(old, {{"", "Y", 3, 1}, {"", "X", 1, 1}, {"", "X", 2, 1}}), Lines{});
  EXPECT_EQ(Described(old, {{"", "Y", 3, 1}, {"", "X", 1, 1}}), Lines{"-\\X"});
  EXPECT_EQ(Described(old, {{"", "X", 1, 1}, {"", "X", 5, 1}, {"", "X", 2, 1}, {"", "Y", 3, 1}}),
            (Lines{"~\\X", "+\\X"}));
  // Of one path, the old entries left over come before the new ones.
  EXPECT_EQ(Described({{"", "Y", 3, 1}, {"", "X", 1, 1}, {"", "X", 2, 1}}, {{"", "X", 9, 1}}),
            (Lines{"-\\X", "~\\X", "-\\Y"}));
}

TEST(EntryChangesTest, TheLineOfAReplacedVolumeGroupsItsThousands) {
  EXPECT_EQ(ReplacedVolumeLine("GAMES:", 1204, 1190, {20, 6, 3}),
            "GAMES: 1,204 entries, was 1,190: 20 added, 6 removed, 3 changed");
  EXPECT_EQ(ReplacedVolumeLine("A:", 0, 1234567, {0, 1234567, 0}),
            "A: 0 entries, was 1,234,567: 0 added, 1,234,567 removed, 0 changed");
  const std::vector<EntryStamp> old = {{"", "A", 1, 1}, {"", "B", 1, 1}};
  const ChangeCounts counts =
      CountChanges(CompareEntries(old, {{"", "B", 2, 1}, {"", "C", 1, 1}, {"", "D", 1, 1}}));
  EXPECT_EQ(counts.added, 2u);
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_EQ(counts.changed, 1u);
}

}  // namespace
}  // namespace catprint::compare
