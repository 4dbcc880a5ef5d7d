#include "screens/find.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory.h"
#include "support/catalog_builder.h"
#include "support/session.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::Volume;

class FindTest : public testing::Session {
 protected:
  ~FindTest() override {
    if (list_ != nullptr) FreeEntryList(list_);
  }

  // Lists the top folder of one volume: the files and directory below.
  const EntryList& Files() {
    LoadCatalog(catalog,
                {Volume("WORK:", 0,
                        {Folder("WORK:", {File("README", 1, "Read me first"),
                                          File("GAME.EXE", 2, "Games for the kids"), Dir("UTIL"),
                                          File("README.TXT", 3), File("EDIT.EXE", 4, "editor"),
                                          File("NOTE.DOC", 5, "more GAMES")})})});
    return Build(catalog.CatalogRoot->Child()->Child());
  }
  // Lists the volumes with their free space.
  const EntryList& Volumes() {
    LoadCatalog(catalog, {Volume("A:", 100, {}), Volume("B:", 7000, {}), Volume("C:", 20000, {})});
    return Build(catalog.CatalogRoot);
  }
  const EntryList& Build(const CatalogEntry* parent) {
    if (list_ != nullptr) FreeEntryList(list_);
    list_ = BuildEntryList(parent, CountVisibleChildren(parent, masks), masks);
    return *list_;
  }

  Catalog catalog;
  SettingsRecord masks = DefaultSettings();
  FindState find;
  EntryList* list_ = nullptr;
};

TEST_F(FindTest, NextBeforeAnySearchDoesNothing) {
  const EntryList& list = Files();
  const std::string before = Dump();
  EXPECT_EQ(FindNext(find, list, 3, find.LastFindMode), 3);
  EXPECT_EQ(Dump(), before);
}

TEST_F(FindTest, FilenamePatternThenNextThenNotFound) {
  const EntryList& list = Files();
  console.Keys("f*.exe\r");
  const auto first = FindPrompt(find, list, 4);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(find.SearchString, "*.EXE");
  EXPECT_EQ(find.LastFindMode, 'F');
  EXPECT_EQ(PromptRow(23), "searching filenames for: *.EXE");
  EXPECT_EQ(PromptRow(24), "");

  const auto second = FindNext(find, list, first, find.LastFindMode);
  EXPECT_EQ(second, 5);

  console.Keys({'x', 27});  // only Esc ends the message
  EXPECT_EQ(FindNext(find, list, second, find.LastFindMode), second);
  EXPECT_EQ(PromptRow(23), "*.EXE not found.");
  EXPECT_EQ(Row(24, 1, 53), std::string(53, ' '));
  EXPECT_EQ(PromptRow(24).substr(53), "press <ESC> to continue");
  EXPECT_EQ(console.ScriptLeft(), 0u);
}

// Positions past 32,767 are found, not lost to a 16-bit index.
TEST_F(FindTest, FindsTheLastOfAHundredThousandEntries) {
  platform::SetMemoryBudget(50'000'000);
  const EntryList& list = Build(testing::LoadHugeFolder(catalog, "BIG:", 100000));
  console.Keys("f100000.txt\r");
  EXPECT_EQ(FindPrompt(find, list, 1), 100000);
  find.SearchString = "*";
  EXPECT_EQ(FindNext(find, list, 99999, 'F'), 100000);
}

TEST_F(FindTest, APatternTypedInOneBurstArrivesWhole) {
  const EntryList& list = Files();
  console.Keys("f");
  console.Burst("*.exe\r");
  EXPECT_EQ(FindPrompt(find, list, 0), 2);
  EXPECT_EQ(find.SearchString, "*.EXE");
}

TEST_F(FindTest, NotFoundDiscardsKeysTypedAhead) {
  const EntryList& list = Files();
  find.SearchString = "*.ZIP";
  console.TypeAhead({27});
  console.Keys({27});
  EXPECT_EQ(FindNext(find, list, 0, 'F'), 0);
  EXPECT_EQ(console.ScriptLeft(), 0u);
}

TEST_F(FindTest, TypedPatternIsUpperCasedAndMatchesWholeNames) {
  const EntryList& list = Files();
  console.Keys("Freadme\r");
  EXPECT_EQ(FindPrompt(find, list, 0), 1);
  console.Keys({27});
  EXPECT_EQ(FindNext(find, list, 1, 'F'), 1);  // README.TXT is no match for README
  EXPECT_EQ(PromptRow(23), "README not found.");
}

TEST_F(FindTest, CommentSearchIgnoresLetterCase) {
  const EntryList& list = Files();
  console.Keys("cgames\r");
  EXPECT_EQ(FindPrompt(find, list, 0), 2);
  EXPECT_EQ(PromptRow(23), "searching comments for: GAMES");
  EXPECT_EQ(FindNext(find, list, 2, 'C'), 6);  // items without a comment are passed over
  console.Keys({27});
  EXPECT_EQ(FindNext(find, list, 6, 'C'), 6);
  EXPECT_EQ(PromptRow(23), "GAMES not found.");
  // A filename search keeps the free-space state.
  EXPECT_EQ(find.FreeSpaceText, "");
}

TEST_F(FindTest, SizeSearchFindsVolumesWithMoreFree) {
  const EntryList& list = Volumes();
  console.Keys("s 1000\r");
  EXPECT_EQ(FindPrompt(find, list, 0), 2);
  EXPECT_EQ(find.FreeSpaceValue, 1000);
  EXPECT_EQ(find.SearchString, " 1000");
  EXPECT_EQ(PromptRow(23), "searching comments for:  1000");
  EXPECT_EQ(FindNext(find, list, 2, 'S'), 3);

  console.Keys({27});
  EXPECT_EQ(FindNext(find, list, 3, 'S'), 3);
  EXPECT_EQ(find.FreeSpaceText, "    1000");
  EXPECT_EQ(PromptRow(23), "Entry with greater than     1000 bytes free  not found.");
  EXPECT_EQ(PromptRow(24).substr(53), "press <ESC> to continue");
}

TEST_F(FindTest, SizeSearchNotFoundFromTheStart) {
  const EntryList& list = Volumes();
  console.Keys("S20000\r");
  console.Keys({27});
  EXPECT_EQ(FindPrompt(find, list, 2), 0);
  EXPECT_EQ(PromptRow(23), "Entry with greater than    20000 bytes free  not found.");
}

TEST_F(FindTest, SizeSearchLooksOnlyAtVolumesAndDirectories) {
  const EntryList& list = Files();
  console.Keys("S-2\r");
  EXPECT_EQ(FindPrompt(find, list, 0), 3);  // UTIL, size -1; the files are larger but not counted
}

TEST_F(FindTest, InvalidFreeSpaceEntry) {
  const EntryList& list = Volumes();
  console.Keys("S12x\r");
  console.Keys({'a', 13, 27});
  EXPECT_EQ(FindPrompt(find, list, 3), 0);
  EXPECT_EQ(PromptRow(23), "Invalid free space entry");
  EXPECT_EQ(Row(24, 1, 54), std::string(54, ' '));
  EXPECT_EQ(PromptRow(24).substr(54), "press <ESC> to continue");
  EXPECT_EQ(find.LastFindMode, 27);
  EXPECT_EQ(find.FreeSpaceValue, 0);
  EXPECT_EQ(console.ScriptLeft(), 0u);

  // Next-find then does nothing visible.
  EXPECT_EQ(FindNext(find, list, 2, find.LastFindMode), 2);
  EXPECT_EQ(PromptRow(23), "Invalid free space entry");

  console.Keys("S\r");  // an empty text is not a number either
  console.Keys({27});
  EXPECT_EQ(FindPrompt(find, list, 1), 0);
  EXPECT_EQ(PromptRow(23), "Invalid free space entry");
}

TEST_F(FindTest, EscAtTheKindPromptKeepsTheSelection) {
  const EntryList& list = Files();
  // Del (0, 83) is one key: its scan code is not taken for an S.
  console.Keys({'x', 0, 83, 27});
  EXPECT_EQ(FindPrompt(find, list, 4), 4);
  EXPECT_EQ(PromptRow(23), "search Filenames Comments or Size :");
  EXPECT_EQ(PromptRow(24), "");
  EXPECT_EQ(find.LastFindMode, 0);
}

TEST_F(FindTest, EscInTheEditorSearchesForTheEscCharacter) {
  const EntryList& list = Files();
  console.Keys({'F', 'A', 27, 27});
  EXPECT_EQ(FindPrompt(find, list, 3), 0);
  EXPECT_EQ(find.SearchString, "\x1b");
  EXPECT_EQ(PromptRow(23), "\x1b not found.");
}

}  // namespace
}  // namespace catprint
