#include "app/find_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/load_catalogue.h"
#include "catalog/entry_list.h"
#include "platform/keys.h"
#include "screens/find.h"
#include "settings/program_settings.h"
#include "support/catalog_builder.h"
#include "support/scratch_dir.h"
#include "support/session.h"
#include "support/string_sink.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::DosDate;
using testing::File;
using testing::Folder;
using testing::TestEntry;
using testing::Volume;

TestEntry Commented(TestEntry entry, std::string comment) {
  entry.comment = std::move(comment);
  return entry;
}

class FindCommandTest : public testing::Session {
 protected:
  FindCommandTest() : dir_("find-command") {
    testing::PutFile(
        dir_.PathOf("ONE.CAT"),
        testing::CatalogFileText(
            {Commented(Volume("GAMES:", 123904,
                              {Folder("GAMES:", {File("README.TXT", 2211, "What is on it"),
                                                 Commented(Dir("DOOM"), "The whole game"),
                                                 File("CARDS.ARC", 88311, "Card GAMES")}),
                               Folder("GAMES:\\DOOM", {File("DOOM.EXE", 318022), Dir("SAVE")}),
                               Folder("GAMES:\\DOOM\\SAVE", {File("SAVE0.DSG", 64210)}),
                               Folder("GAMES:\\CARDS.ARC", {File("POKER.EXE", 61002)})}),
                       "Games box"),
             Volume("WORK:", 30720,
                    {Folder("WORK:", {File("LETTER.DOC", 1200, "for the games club"),
                                      File("EDIT.EXE", 4000)})})}));
    testing::PutFile(
        dir_.PathOf("TWO.CAT"),
        testing::CatalogFileText(
            {Volume("TOOLS:", 512000,
                    {Folder("TOOLS:", {Dir("UTIL"), File("README.DOC", 10, "read me")}),
                     Folder("TOOLS:\\UTIL", {File("ZIP.ARC", 120512), File("LIST.EXE", 2710)}),
                     Folder("TOOLS:\\UTIL\\ZIP.ARC", {File("PKZIP.EXE", 42166, "games? no")})})}));
  }

  std::vector<std::string> Catalogues() const {
    return {dir_.PathOf("ONE.CAT"), dir_.PathOf("TWO.CAT")};
  }

  // The paths --find prints for the query over both catalogues, with its exit status.
  std::vector<std::string> FoundPaths(const FindQuery& query, int expected_status) {
    testing::StringSink out;
    EXPECT_EQ(RunFind({query, Catalogues()}, out), expected_status);
    std::vector<std::string> paths;
    for (std::size_t at = 0; at < out.text.size(); at = out.text.find('\n', at) + 1) {
      const std::size_t path_at = out.text.find('\t', at) + 1;  // after the catalogue's name
      paths.push_back(out.text.substr(path_at, out.text.find('\t', path_at) - path_at));
    }
    return paths;
  }

  // The view screen's Find in every window it can open, the volume list and each folder
  // below it: the search given by keys from the first item, then N until it finds no more.
  std::vector<std::string> ViewFindPaths(std::string_view keys) {
    std::vector<std::string> paths;
    for (const std::string& name : Catalogues()) {
      EXPECT_FALSE(LoadCatalogue(catalog_, name).failure);
      SearchWindow(catalog_.CatalogRoot, keys, paths);
    }
    return paths;
  }

  void SearchWindow(const CatalogEntry* parent, std::string_view keys,
                    std::vector<std::string>& paths) {
    EntryList* list =
        BuildEntryList(parent, CountVisibleChildren(parent, MaskSettings), MaskSettings);
    // The search ends with the not-found message, which waits for Esc.
    console.Keys(keys);
    console.Keys({key::kEsc});
    std::vector<int> matches;
    for (int at = FindPrompt(find_, *list, 0); at > 0;) {
      matches.push_back(at);
      const int next = FindNext(find_, *list, static_cast<std::int16_t>(at), find_.LastFindMode);
      if (next == at) break;
      at = next;
    }
    // The windows in the order a reader opens them: each entry, then its folder.
    for (int i = 1; i <= list->Count; ++i) {
      const CatalogEntry& item = *list->Item(i);
      if (std::find(matches.begin(), matches.end(), i) != matches.end()) {
        paths.push_back(FolderPathOf(item));
      }
      if (OpensFolder(item) || parent == catalog_.CatalogRoot) {
        if (const CatalogEntry* folder = FindFolder(catalog_, FolderPathOf(item))) {
          SearchWindow(folder, keys, paths);
        }
      }
    }
    FreeEntryList(list);
  }

  testing::ScratchDir dir_;
  Catalog catalog_;
  FindState find_;
};

TEST_F(FindCommandTest, FindsWhatTheViewScreensFindFindsInEveryWindow) {
  const struct {
    FindQuery query;
    const char* keys;  // the same search on the view screen
  } cases[] = {
      {{"*.EXE", {}, {}}, "F*.EXE\r"},           {{"*E*", {}, {}}, "F*E*\r"},
      {{"README.???", {}, {}}, "FREADME.???\r"}, {{"*", "games", {}}, "Cgames\r"},
      {{"*", {}, 100000}, "S100000\r"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> view = ViewFindPaths(c.keys);
    EXPECT_FALSE(view.empty()) << c.keys;
    EXPECT_EQ(FoundPaths(c.query, kFindMatched), view) << c.keys;
  }
}

TEST_F(FindCommandTest, SaysWhichCatalogueEachMatchIsIn) {
  testing::StringSink out;
  EXPECT_EQ(RunFind({{"*ZIP*", {}, {}}, Catalogues()}, out), kFindMatched);
  const std::string two = dir_.PathOf("TWO.CAT");
  EXPECT_EQ(out.text, two + "\tTOOLS:\\UTIL\\ZIP.ARC\t120512\t1990-03-07\t\n" + two +
                          "\tTOOLS:\\UTIL\\ZIP.ARC\\PKZIP.EXE\t42166\t1990-03-07\tgames? no\n");
  out.text.clear();
  EXPECT_EQ(RunFind({{"*ZIP*", {}, {}}, {two}}, out), kFindMatched);
  EXPECT_EQ(out.text.substr(0, out.text.find('\t')), "TOOLS:\\UTIL\\ZIP.ARC");
}

// A tab, a line feed or bytes that are no UTF-8 in a catalogue's name never break a line.
TEST_F(FindCommandTest, ACataloguesNameStartsItsLinesInUtf8WithoutControlCodes) {
  const std::string odd = dir_.PathOf("T\tW\nO\xff\xc3\xa9.CAT");
  std::filesystem::copy_file(dir_.PathOf("TWO.CAT"), odd);
  testing::StringSink out;
  EXPECT_EQ(RunFind({{"PKZIP.EXE", {}, {}}, {dir_.PathOf("TWO.CAT"), odd}}, out), kFindMatched);
  const std::string shown = dir_.PathOf("T\u25cbW\u25d9O\ufffd\u00e9.CAT");
  EXPECT_EQ(out.text.substr(out.text.find('\n') + 1),
            shown + "\tTOOLS:\\UTIL\\ZIP.ARC\\PKZIP.EXE\t42166\t1990-03-07\tgames? no\n");
}

TEST_F(FindCommandTest, NothingFoundAndUnreadableCataloguesHaveTheirStatus) {
  EXPECT_TRUE(FoundPaths({"NOSUCH.*", {}, {}}, kFindNothing).empty());
  EXPECT_TRUE(FoundPaths({"*", {}, 1e12}, kFindNothing).empty());

  // The others are still searched.
  ::testing::internal::CaptureStderr();
  testing::StringSink out;
  const std::string missing = dir_.PathOf("NONE.CAT");
  EXPECT_EQ(RunFind({{"*.DOC", {}, {}}, {missing, dir_.PathOf("TWO.CAT")}}, out), kFindFailed);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "catprint: cannot read the catalogue " + missing + ": File not found\n");
  EXPECT_NE(out.text.find("TOOLS:\\README.DOC"), std::string::npos);
}

}  // namespace
}  // namespace catprint
