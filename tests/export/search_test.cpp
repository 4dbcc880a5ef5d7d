#include "export/search.h"

#include <gtest/gtest.h>

#include <string>

#include "support/catalog_builder.h"
#include "support/session.h"
#include "support/string_sink.h"

namespace catprint {
namespace {

using testing::Dir;
using testing::DosDate;
using testing::File;
using testing::Folder;
using testing::LoadCatalog;
using testing::Volume;

class SearchTest : public testing::Session {
 protected:
  SearchTest() {
    TestEntry games = Volume(
        "GAMES:", 123904,
        {Folder("GAMES:", {File("README.TXT", 2211, "What is on this disk", DosDate(1991, 5, 14)),
                           Dir("DOOM"), File("CARDS.ARC", 88311, "Card games")}),
         Folder("GAMES:\\DOOM", {File("doom.exe", 318022, "the GAME")}),
         Folder("GAMES:\\CARDS.ARC", {File("POKER.EXE", 61002)}),
         Folder("GAMES:\\LOST", {File("GAMES.TXT", 1, "games, too")})});
    games.comment = "Games box";
    LoadCatalog(catalog_,
                {games, Volume("CAF\x90:", 500, {Folder("CAF\x90:", {File("CAF\x82.TXT", 7)})}),
                 Volume("EMPTY:", -1, {})});
  }

  static FindQuery Query(std::string pattern, std::optional<std::string> comment = {},
                         std::optional<double> free_bytes = {}) {
    return {std::move(pattern), std::move(comment), free_bytes};
  }

  std::string Found(const FindQuery& query, std::string_view prefix = {}) {
    testing::StringSink sink;
    const FindResult result = FindEntries(*catalog_.CatalogRoot, query, prefix, sink);
    EXPECT_FALSE(result.write_failed);
    std::size_t lines = 0;
    for (const char c : sink.text) lines += c == '\n';
    EXPECT_EQ(result.matches, lines);
    return sink.text;
  }
  using TestEntry = testing::TestEntry;
  Catalog catalog_;
};

TEST_F(SearchTest, AMatchIsItsPathSizeDateAndComment) {
  EXPECT_EQ(Found(Query("readme.txt")),
            "GAMES:\\README.TXT\t2211\t1991-05-14\tWhat is on this disk\n");
  EXPECT_EQ(Found(Query("doom")), "GAMES:\\DOOM\t\t1990-03-07\t\n");
  EXPECT_EQ(Found(Query("games:")), "GAMES:\t123904\t\tGames box\n");
  EXPECT_EQ(Found(Query("*.exe"), "one.cat\t"),
            "one.cat\tGAMES:\\DOOM\\doom.exe\t318022\t1990-03-07\tthe GAME\n"
            "one.cat\tGAMES:\\CARDS.ARC\\POKER.EXE\t61002\t1990-03-07\t\n");
}

// The first field of each line.
std::string Paths(const std::string& found) {
  std::string paths;
  for (std::size_t at = 0; at < found.size(); at = found.find('\n', at) + 1) {
    if (!paths.empty()) paths += ' ';
    paths += found.substr(at, found.find('\t', at) - at);
  }
  return paths;
}

TEST_F(SearchTest, PatternsAreTheFindCommandsInAnyCase) {
  const struct {
    const char* pattern;
    const char* paths;
  } cases[] = {
      {"*",
       "GAMES: GAMES:\\README.TXT GAMES:\\DOOM GAMES:\\DOOM\\doom.exe GAMES:\\CARDS.ARC "
       "GAMES:\\CARDS.ARC\\POKER.EXE GAMES:\\LOST GAMES:\\LOST\\GAMES.TXT CAFÉ: "
       "CAFÉ:\\CAFé.TXT EMPTY:"},
      {"DOOM*", "GAMES:\\DOOM GAMES:\\DOOM\\doom.exe"},
      {"d?om.EXE", "GAMES:\\DOOM\\doom.exe"},
      {"*A", ""},                         // the star takes the first A and never gives it back
      {"caf\u00e9*", "CAFÉ:\\CAFé.TXT"},  // typed in UTF-8; é is no letter a to z
      {"CAF\u00c9:", "CAFÉ:"},
      {"\u20ac*", ""},  // no catalogue can hold a euro sign
  };
  for (const auto& c : cases) EXPECT_EQ(Paths(Found(Query(c.pattern))), c.paths) << c.pattern;
}

TEST_F(SearchTest, CommentsAndFreeSpaceNarrowTheMatches) {
  EXPECT_EQ(Found(Query("*", "GAME")),
            "GAMES:\t123904\t\tGames box\n"
            "GAMES:\\DOOM\\doom.exe\t318022\t1990-03-07\tthe GAME\n"
            "GAMES:\\CARDS.ARC\t88311\t1990-03-07\tCard games\n"
            "GAMES:\\LOST\\GAMES.TXT\t1\t1990-03-07\tgames, too\n");
  // A folder outside the tree has its path for a comment, which the search does not read.
  EXPECT_EQ(Found(Query("LOST", "LOST")), "");
  EXPECT_EQ(Found(Query("*.TXT", "games")), "GAMES:\\LOST\\GAMES.TXT\t1\t1990-03-07\tgames, too\n");
  EXPECT_EQ(Found(Query("*", "")), "");  // an empty text is held by no comment
  EXPECT_EQ(Found(Query("*", {}, 500)), "GAMES:\t123904\t\tGames box\nCAFÉ:\t500\t\t\n");
  EXPECT_EQ(Found(Query("*", {}, 500.5)), "GAMES:\t123904\t\tGames box\n");
  EXPECT_EQ(Found(Query("C*", "box", 0)), "");
  EXPECT_EQ(Found(Query("G*", "box", 0)), "GAMES:\t123904\t\tGames box\n");
}

TEST(SearchRangesTest, SizesAndDatesAreRangesWithEitherEndOpen) {
  const auto size = [](const char* text) -> std::string {
    const auto range = ParseSizeRange(text);
    if (!range) return "none";
    return (range->min ? std::to_string(static_cast<long long>(*range->min)) : "") + ".." +
           (range->max ? std::to_string(static_cast<long long>(*range->max)) : "");
  };
  EXPECT_EQ(size("10..20"), "10..20");
  EXPECT_EQ(size("1K.."), "1024..");
  EXPECT_EQ(size("..2m"), "..2097152");
  EXPECT_EQ(size("1G..4G"), "1073741824..4294967296");
  for (const char* bad : {"", "..", "10", "-1..", "1.5K..", "1T..", "K..", "1..2..3", " 1..2"}) {
    EXPECT_EQ(size(bad), "none") << bad;
  }
  const auto date = [](const char* text) -> std::string {
    const auto range = ParseDateRange(text);
    if (!range) return "none";
    return (range->first ? std::to_string(*range->first) : "") + ".." +
           (range->last ? std::to_string(*range->last) : "");
  };
  EXPECT_EQ(date("1991-05-14.."), std::to_string(DosDate(1991, 5, 14)) + "..");
  EXPECT_EQ(date("..2000-02-29"), ".." + std::to_string(DosDate(2000, 2, 29)));
  // Before 1980 is open; after 2107 nothing is dated, before 1980 neither.
  EXPECT_EQ(date("1970-01-01..2107-12-31"), ".." + std::to_string(DosDate(2107, 12, 31)));
  EXPECT_EQ(date("2200-01-01.."), "65535..");
  EXPECT_EQ(date("..1979-12-31"), "..0");
  for (const char* bad : {"1991-02-29..", "1991-5-14..", "..1991-05-32", "1991-05-14", "x..y"}) {
    EXPECT_EQ(date(bad), "none") << bad;
  }
}

TEST_F(SearchTest, SizeAndDateRangesNarrowTheFilesArchivesAndMembers) {
  FindQuery query = Query("*");
  query.size = SizeRange{61002, 88311};
  // Neither a volume (its size is free space) nor a folder is sized.
  EXPECT_EQ(Paths(Found(query)), "GAMES:\\CARDS.ARC GAMES:\\CARDS.ARC\\POKER.EXE");
  query.size = SizeRange{{}, 7};
  EXPECT_EQ(Paths(Found(query)), "GAMES:\\LOST\\GAMES.TXT CAFÉ:\\CAFé.TXT");
  query = Query("*.TXT");
  query.date = DateRange{DosDate(1991, 1, 1), {}};
  EXPECT_EQ(Paths(Found(query)), "GAMES:\\README.TXT");
  query.date = DateRange{{}, DosDate(1990, 3, 7)};
  EXPECT_EQ(Paths(Found(query)), "GAMES:\\LOST\\GAMES.TXT CAFÉ:\\CAFé.TXT");
  query = Query("*", "game");
  query.date = DateRange{DosDate(1990, 3, 7), DosDate(1990, 3, 7)};
  query.size = SizeRange{2, {}};
  EXPECT_EQ(Paths(Found(query)), "GAMES:\\DOOM\\doom.exe GAMES:\\CARDS.ARC");
}

}  // namespace
}  // namespace catprint
