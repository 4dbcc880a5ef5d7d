#include "catalog/entry_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory.h"
#include "settings/settings.h"
#include "support/catalog_builder.h"
#include "support/session.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::Volume;

class EntryListTest : public testing::Session {
 protected:
  Catalog catalog;
  SettingsRecord masks = DefaultSettings();
  CatalogReports silent;

  // One volume WORK: with a top folder holding a directory and three files, and a folder for
  // the directory UTIL.
  void LoadWork() {
    LoadCatalog(catalog, {Volume("WORK:", 1000,
                                 {Folder("WORK:", {Dir("UTIL"), File("A.COM", 10),
                                                   File("B.BAK", 20), File("C.TXT", 30, "text")}),
                                  Folder("WORK:\\UTIL", {File("ZIP.EXE", 40)})})});
  }
  CatalogEntry* TopFolder() const { return catalog.CatalogRoot->Child()->Child(); }

  static std::string Names(const EntryList& list) {
    std::string names;
    for (int i = 1; i <= list.Count; ++i) {
      if (!names.empty()) names += ' ';
      names += list.Item(i)->Name.View();
    }
    return names;
  }
};

TEST_F(EntryListTest, SwitchesOffListEveryChildInFileOrder) {
  LoadWork();
  const auto n = CountVisibleChildren(TopFolder(), masks);
  ASSERT_EQ(n, 4);
  EntryList* list = BuildEntryList(TopFolder(), n, masks);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count, 4);
  EXPECT_EQ(Names(*list), "UTIL A.COM B.BAK C.TXT");
  FreeEntryList(list);
}

TEST_F(EntryListTest, MasksHideFilesButNeverDirectories) {
  LoadWork();
  masks.UseExcludeMasks = true;
  masks.ExcludeMasks[1] = "U*";
  masks.ExcludeMasks[2] = "*.BAK";
  EntryList* list = BuildEntryList(TopFolder(), CountVisibleChildren(TopFolder(), masks), masks);
  EXPECT_EQ(Names(*list), "UTIL A.COM C.TXT");
  FreeEntryList(list);

  masks.UseIncludeMasks = true;  // the default include list decides now
  list = BuildEntryList(TopFolder(), CountVisibleChildren(TopFolder(), masks), masks);
  EXPECT_EQ(Names(*list), "UTIL A.COM C.TXT");
  FreeEntryList(list);

  // Volumes are filtered too, unless they carry the directory bit.
  EXPECT_EQ(CountVisibleChildren(catalog.CatalogRoot, masks), 0);
  catalog.CatalogRoot->Child()->Attr |= kDirectoryBit;
  EXPECT_EQ(CountVisibleChildren(catalog.CatalogRoot, masks), 1);
}

TEST_F(EntryListTest, EmptyLevelGivesAnEmptyListThatIsFreedNormally) {
  LoadCatalog(catalog, {Volume("EMPTY:", 0, {Folder("EMPTY:", {})})});
  const std::uint32_t before = platform::FreeMemory();
  CatalogEntry* folder = catalog.CatalogRoot->Child()->Child();
  EXPECT_EQ(CountVisibleChildren(folder, masks), 0);
  EXPECT_EQ(CountVisibleChildren(nullptr, masks), 0);
  EntryList* list = BuildEntryList(folder, 0, masks);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count, 0);
  EXPECT_EQ(list->charged, platform::EntryListBytes(0));
  EXPECT_EQ(platform::FreeMemory(), before - list->charged);
  FreeEntryList(list);
  EXPECT_EQ(platform::FreeMemory(), before);
}

TEST_F(EntryListTest, ListTakesItsBudgetAndGivesItBack) {
  LoadWork();
  const std::uint32_t before = platform::FreeMemory();
  EntryList* list = BuildEntryList(TopFolder(), 4, masks);
  EXPECT_EQ(list->charged, platform::EntryListBytes(4));
  EXPECT_EQ(platform::FreeMemory(), before - platform::EntryListBytes(4));
  FreeEntryList(list);
  EXPECT_EQ(platform::FreeMemory(), before);
  FreeEntryList(nullptr);
}

TEST_F(EntryListTest, MemoryTestNeedsMoreThanFourPerItemPlusThree) {
  platform::SetMemoryBudget(4 * 10 + 3);
  EXPECT_FALSE(ListFitsInMemory(10));
  platform::SetMemoryBudget(4 * 10 + 4);
  EXPECT_TRUE(ListFitsInMemory(10));
  // No overflow for large counts: 4 * 2^30 + 3 is above every 32-bit figure.
  platform::SetMemoryBudget(0xFFFFFFFFu);
  EXPECT_FALSE(ListFitsInMemory(1 << 30));
  EXPECT_TRUE(ListFitsInMemory(32767));
}

TEST_F(EntryListTest, BuildAfterAPassingTestNeverFails) {
  LoadWork();
  // 4 * 4 + 4 passes the test, though the rounded list figure is 24.
  platform::SetMemoryBudget(20);
  ASSERT_TRUE(ListFitsInMemory(4));
  EntryList* list = BuildEntryList(TopFolder(), 4, masks);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count, 4);
  EXPECT_EQ(platform::FreeMemory(), 0u);
  FreeEntryList(list);
  EXPECT_EQ(platform::FreeMemory(), 20u);

  // Without the memory: no list, nothing taken.
  platform::SetMemoryBudget(19);
  EXPECT_EQ(BuildEntryList(TopFolder(), 4, masks), nullptr);
  EXPECT_EQ(platform::FreeMemory(), 19u);
}

// A count of 16 bits would stop at 32,767 and a folder of more would lose the rest unseen.
TEST_F(EntryListTest, AFolderOfAHundredThousandEntriesIsListedWhole) {
  platform::SetMemoryBudget(50'000'000);
  CatalogEntry* folder = testing::LoadHugeFolder(catalog, "BIG:", 100000);
  EXPECT_EQ(FindFolder(catalog, "BIG:"), folder);
  const std::uint32_t before = platform::FreeMemory();
  const std::int32_t n = CountVisibleChildren(folder, masks);
  EXPECT_EQ(n, 100000);
  EXPECT_TRUE(ListFitsInMemory(n));
  EntryList* list = BuildEntryList(folder, n, masks);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count, 100000);
  EXPECT_EQ(list->Item(1)->Name.View(), testing::HugeFolderName(1));
  EXPECT_EQ(list->Item(100000)->Name.View(), testing::HugeFolderName(100000));
  EXPECT_EQ(platform::FreeMemory(), before - platform::EntryListBytes(100000));
  FreeEntryList(list);

  // A larger n than the level has gives the children there are.
  list = BuildEntryList(folder, 200000, masks);
  EXPECT_EQ(list->Count, 100000);
  FreeEntryList(list);
  EXPECT_EQ(platform::FreeMemory(), before);
}

TEST_F(EntryListTest, FindChildByNameIsExactAndTakesTheFirst) {
  LoadWork();
  EXPECT_EQ(FindChildByName(TopFolder(), "A.COM"), TopFolder()->Child()->Next());
  EXPECT_EQ(FindChildByName(TopFolder(), "a.com"), nullptr);
  EXPECT_EQ(FindChildByName(TopFolder(), "A.CO"), nullptr);
  EXPECT_EQ(FindChildByName(TopFolder(), std::string(13, 'A')), nullptr);
  EXPECT_EQ(FindChildByName(nullptr, "A.COM"), nullptr);
}

TEST(VolumeKey, CountsUpToTheSecondColon) {
  EXPECT_EQ(VolumeKey("WORK"), "");
  EXPECT_EQ(VolumeKey("WORK:\\UTIL\\ZIP"), "WORK:");
  EXPECT_EQ(VolumeKey("A:WORK:\\UTIL"), "A:WORK:");
  EXPECT_EQ(VolumeKey("A:B:C:\\D"), "A:B:");
  EXPECT_EQ(VolumeKey(""), "");
  EXPECT_EQ(VolumeKey("::"), "::");
}

TEST_F(EntryListTest, FolderPaths) {
  LoadWork();
  CatalogEntry* volume = catalog.CatalogRoot->Child();
  EXPECT_EQ(FolderPathOf(*volume), "WORK:");
  EXPECT_EQ(FolderPathOf(*TopFolder()->Child()), "WORK:\\UTIL");
  CatalogEntry orphan;
  orphan.Name.Assign("X");
  EXPECT_EQ(FolderPathOf(orphan), "\\X");

  EXPECT_EQ(FindFolder(catalog, FolderPathOf(*volume)), TopFolder());
  EXPECT_EQ(FindFolder(catalog, FolderPathOf(*TopFolder()->Child())), TopFolder()->Next());
  EXPECT_EQ(FindFolder(catalog, "WORK:\\util"), nullptr);  // letter case counts
  EXPECT_EQ(FindFolder(catalog, "WORK:\\NONE"), nullptr);
  EXPECT_EQ(FindFolder(catalog, "OTHER:"), nullptr);
}

TEST_F(EntryListTest, FindFolderLooksOnlyUnderTheFirstVolumeOfTheKey) {
  LoadCatalog(catalog,
              {Volume("A:WORK:", 0, {Folder("A:WORK:", {File("ONE", 1)})}),
               Volume("DUP:", 0, {Folder("DUP:", {File("FIRST", 1)})}),
               Volume("DUP:", 0, {Folder("DUP:", {File("SECOND", 1)}), Folder("DUP:\\X", {})}),
               Volume("", 0, {Folder("NOCOLON", {})})});
  EXPECT_EQ(FindFolder(catalog, "A:WORK:")->Child()->Name.View(), "ONE");
  EXPECT_EQ(FindFolder(catalog, "DUP:")->Child()->Name.View(), "FIRST");
  EXPECT_EQ(FindFolder(catalog, "DUP:\\X"), nullptr);  // it lies under the second DUP:
  EXPECT_NE(FindFolder(catalog, "NOCOLON"), nullptr);  // no colon: the key is empty
}

TEST_F(EntryListTest, FindFolderFollowsTheCatalogueAsItChanges) {
  LoadCatalog(catalog,
              {Volume("A:", 0, {Folder("A:", {File("ONE", 1)}), Folder("A:", {File("TWO", 1)})})});
  CatalogEntry* first = FindFolder(catalog, "A:");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Child()->Name.View(), "ONE") << "the first of two folders with the path";
  EXPECT_EQ(FindFolder(catalog, "B:"), nullptr);

  CatalogEntry* volume = AppendEntry(catalog.CatalogRoot, catalog.CatalogRoot->Child());
  volume->Name.Assign("B:");
  SetComment(AppendEntry(volume, nullptr), "B:");
  EXPECT_EQ(FindFolder(catalog, "B:"), volume->Child());

  FreeEntry(first);
  ASSERT_NE(FindFolder(catalog, "A:"), nullptr);
  EXPECT_EQ(FindFolder(catalog, "A:")->Child()->Name.View(), "TWO");
  SetComment(volume->Child(), "B:\\X");
  EXPECT_EQ(FindFolder(catalog, "B:"), nullptr);
  EXPECT_EQ(FindFolder(catalog, "B:\\X"), volume->Child());

  NewCatalog(catalog, silent);
  EXPECT_EQ(FindFolder(catalog, "A:"), nullptr);
  EXPECT_EQ(FindFolder(catalog, "B:\\X"), nullptr);
}

// The scanner writes every folder's whole path, and folders twenty deep pass 80 characters.
TEST_F(EntryListTest, FoldersAreFoundByPathsUpTo255Characters) {
  LoadCatalog(catalog, {Volume("V:", 0, testing::NestedFolders("V:", "ABCDEFGH", 20))});
  const std::string deepest = "V:" + [] {
    std::string levels;
    for (int level = 0; level < 20; ++level) levels += "\\ABCDEFGH";
    return levels;
  }();
  ASSERT_EQ(deepest.size(), 182u);
  const CatalogEntry* folder = FindFolder(catalog, deepest);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->CommentText(), deepest);
  EXPECT_EQ(folder->Child()->Name.View(), "FILE020.TXT");
  // Each level's directory opens the folder of the level below.
  const CatalogEntry* dir = FindFolder(catalog, "V:\\ABCDEFGH")->Child()->Next();
  EXPECT_EQ(FindFolder(catalog, FolderPathOf(*dir))->Child()->Name.View(), "FILE002.TXT");

  // A folder path of exactly 255 characters, and a directory inside it whose path is longer.
  const std::string base = "V:\\" + std::string(252, 'D');
  ASSERT_EQ(base.size(), 255u);
  LoadCatalog(catalog, {Volume("V:", 0, {Folder(base, {Dir("SUB")}), Folder(base + "\\SUB", {})})});
  CatalogEntry* longest = catalog.CatalogRoot->Child()->Child();
  EXPECT_EQ(FindFolder(catalog, base), longest);
  const std::string sub = FolderPathOf(*longest->Child());
  EXPECT_EQ(sub, base + "\\SUB");
  // Cut to 255 the path would name the parent folder (and its cut comment the second folder):
  // neither is the directory's contents.
  EXPECT_EQ(FindFolder(catalog, sub), nullptr);
}

}  // namespace
}  // namespace catprint
