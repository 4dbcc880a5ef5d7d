#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/exports.h"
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

class WritersTest : public testing::Session {
 protected:
  // A volume whose names and comments hold what each format must escape, and one that is empty.
  WritersTest() {
    testing::TestEntry games = Volume(
        "A&B:", 1000,
        {Folder("A&B:", {File("X,Y.TXT", 12, "say \"hi\", <now>\nthen", DosDate(1991, 5, 14)),
                         Dir("D<1>", DosDate(1991, 2, 1)), File("Z.ARC", 30)}),
         Folder("A&B:\\D<1>", {File("\x82T\xE1.DOC", -1, "tab\there")}),
         Folder("A&B:\\Z.ARC", {File("M.EXE", 5)})});
    games.date = DosDate(1992, 3, 7);
    games.comment = "box 1";
    LoadCatalog(catalog_, {games, Volume("E:", -1, {})});
  }

  std::string Exported(ExportFormat format) {
    testing::StringSink sink;
    EXPECT_TRUE(WriteExport(format, *catalog_.CatalogRoot, "my<cat>.cat", sink));
    return sink.text;
  }

  Catalog catalog_;
};

TEST_F(WritersTest, CsvQuotesWhatNeedsIt) {
  EXPECT_EQ(Exported(ExportFormat::kCsv),
            "volume,path,name,kind,size,date,attributes,comment\r\n"
            "A&B:,A&B:,A&B:,volume,1000,1992-03-07,8,box 1\r\n"
            "A&B:,\"A&B:\\X,Y.TXT\",\"X,Y.TXT\",file,12,1991-05-14,32,"
            "\"say \"\"hi\"\", <now>\nthen\"\r\n"
            "A&B:,A&B:\\D<1>,D<1>,folder,,1991-02-01,16,\r\n"
            "A&B:,A&B:\\D<1>\\éTß.DOC,éTß.DOC,file,,1990-03-07,32,tab\there\r\n"
            "A&B:,A&B:\\Z.ARC,Z.ARC,archive,30,1990-03-07,32,\r\n"
            "A&B:,A&B:\\Z.ARC\\M.EXE,M.EXE,member,5,1990-03-07,32,\r\n"
            "E:,E:,E:,volume,,,8,\r\n");
}

TEST_F(WritersTest, JsonNestsEveryFolderAndEscapesItsStrings) {
  EXPECT_EQ(
      Exported(ExportFormat::kJson),
      "{\"catalog\":\"my<cat>.cat\",\"volumes\":[\n"
      "{\"name\":\"A&B:\",\"free\":1000,\"date\":\"1992-03-07\",\"comment\":\"box 1\","
      "\"entries\":[\n"
      "{\"name\":\"X,Y.TXT\",\"path\":\"A&B:\\\\X,Y.TXT\",\"kind\":\"file\",\"size\":12,"
      "\"date\":\"1991-05-14\",\"comment\":\"say \\\"hi\\\", <now>\\nthen\",\"entries\":[]},\n"
      "{\"name\":\"D<1>\",\"path\":\"A&B:\\\\D<1>\",\"kind\":\"folder\",\"size\":null,"
      "\"date\":\"1991-02-01\",\"comment\":\"\",\"entries\":[\n"
      "{\"name\":\"éTß.DOC\",\"path\":\"A&B:\\\\D<1>\\\\éTß.DOC\",\"kind\":\"file\","
      "\"size\":null,\"date\":\"1990-03-07\",\"comment\":\"tab\\there\",\"entries\":[]}]},\n"
      "{\"name\":\"Z.ARC\",\"path\":\"A&B:\\\\Z.ARC\",\"kind\":\"archive\",\"size\":30,"
      "\"date\":\"1990-03-07\",\"comment\":\"\",\"entries\":[\n"
      "{\"name\":\"M.EXE\",\"path\":\"A&B:\\\\Z.ARC\\\\M.EXE\",\"kind\":\"member\","
      "\"size\":5,\"date\":\"1990-03-07\",\"comment\":\"\",\"entries\":[]}]}]},\n"
      "{\"name\":\"E:\",\"free\":null,\"date\":null,\"comment\":\"\",\"entries\":[]}\n"
      "]}\n");
}

TEST_F(WritersTest, TextIsATreeWithSizesAndDates) {
  EXPECT_EQ(Exported(ExportFormat::kText),
            "A&B:  (1000 bytes free, 1992-03-07)  box 1\n"
            "├── [        12  1991-05-14]  X,Y.TXT  say \"hi\", <now>◙then\n"
            "├── [            1991-02-01]  D<1>\\\n"
            "│   └── [            1990-03-07]  éTß.DOC  tab○here\n"
            "└── [        30  1990-03-07]  Z.ARC\n"
            "    └── [         5  1990-03-07]  M.EXE\n"
            "\n"
            "E:\n"
            "\n"
            "2 volumes, 1 folder, 2 files, 1 archive, 1 member\n");
}

TEST_F(WritersTest, HtmlEscapesEveryTextAndFoldsEachFolder) {
  const std::string html = Exported(ExportFormat::kHtml);
  for (const char* part : {
           "<title>my&lt;cat&gt;.cat</title>",
           "<h2>A&amp;B: <span class=\"free\">1000 bytes free</span></h2>",
           "<td class=\"name\">X,Y.TXT</td><td class=\"size\">12</td><td class=\"date\">"
           "1991-05-14</td><td class=\"comment\">say &quot;hi&quot;, &lt;now&gt;◙then</td>",
           "<tr class=\"folder\"><td class=\"name\">D&lt;1&gt;</td><td class=\"size\"></td>",
           "<tr class=\"contents\"><td colspan=\"4\"><details open><summary>D&lt;1&gt;: 1 "
           "entry</summary>",
           "<tr class=\"member\"><td class=\"name\">M.EXE</td>",
           "<h2>E:</h2>\n<p class=\"about\">No entries.</p>",
           "2 volumes, 5 entries",
           // The index: each volume a link to its section, its files (an archive's members
           // lie inside it) and their bytes, and the totals.
           "<tr><td><a href=\"#v1\">A&amp;B:</a></td><td class=\"size\">3</td><td "
           "class=\"size\">42</td></tr>",
           "<tr><td><a href=\"#v2\">E:</a></td><td class=\"size\">0</td><td "
           "class=\"size\">0</td></tr>",
           "<tfoot><tr><td>2 volumes</td><td class=\"size\">3</td><td class=\"size\">42</td>",
           "<section class=\"volume\" id=\"v1\">\n<h2>A&amp;B:",
           "<section class=\"volume\" id=\"v2\">\n<h2>E:",
       }) {
    EXPECT_NE(html.find(part), std::string::npos) << part;
  }
  // The one script is the page's own, after every text of the catalogue.
  EXPECT_EQ(html.find("<script"), html.rfind("<script"));
  EXPECT_GT(html.find("<script"), html.find("No entries."));
}

// A folder with more than 50 entries below it, at every depth, starts closed; one with 50 or
// fewer open.
TEST_F(WritersTest, HtmlClosesTheFoldersOfManyEntries) {
  std::vector<testing::TestEntry> fifty, deeper;
  for (int i = 0; i < 50; ++i) fifty.push_back(File("F" + std::to_string(i), i));
  for (int i = 0; i < 49; ++i) deeper.push_back(File("G" + std::to_string(i), i));
  LoadCatalog(
      catalog_,
      {Volume("A:", 0,
              {Folder("A:", {Dir("FIFTY"), Dir("MORE")}), Folder("A:\\FIFTY", fifty),
               Folder("A:\\MORE", {Dir("SUB"), File("X", 1)}), Folder("A:\\MORE\\SUB", deeper)})});
  const std::string html = Exported(ExportFormat::kHtml);
  EXPECT_NE(html.find("<details open><summary>FIFTY: 50 entries"), std::string::npos);
  EXPECT_NE(html.find("<details><summary>MORE: 2 entries"), std::string::npos);
  EXPECT_NE(html.find("<details open><summary>SUB: 49 entries"), std::string::npos);
}

// Fails every write after the first.
struct FullSink : OutputSink {
  bool Write(std::string_view bytes) override {
    ++writes;
    return writes == 1 && bytes.size() > 0;
  }
  int writes = 0;
};

TEST_F(WritersTest, AFailedWriteOrAStopEndsTheExportAfterThatVolume) {
  std::vector<testing::TestEntry> volumes;
  for (int v = 0; v < 20; ++v) {
    std::vector<testing::TestEntry> files;
    for (int f = 0; f < 400; ++f) files.push_back(File("FILE" + std::to_string(f), f));
    const std::string name = "V" + std::to_string(v) + ":";
    volumes.push_back(Volume(name, 0, {Folder(name, files)}));
  }
  LoadCatalog(catalog_, volumes);
  for (const ExportFormat format :
       {ExportFormat::kCsv, ExportFormat::kJson, ExportFormat::kHtml, ExportFormat::kText}) {
    FullSink full;
    int volumes_done = 0;
    EXPECT_FALSE(WriteExport(format, *catalog_.CatalogRoot, "x.cat", full, [&](int done, int all) {
      volumes_done = done;
      EXPECT_EQ(all, 20);
      return true;
    }));
    EXPECT_EQ(full.writes, 2);
    EXPECT_LT(volumes_done, 20);

    testing::StringSink sink;
    EXPECT_FALSE(WriteExport(format, *catalog_.CatalogRoot, "x.cat", sink, [&](int done, int) {
      volumes_done = done;
      return done < 3;
    }));
    EXPECT_EQ(volumes_done, 3);
    // The HTML page's index names every volume before the first.
    const std::string before = format == ExportFormat::kHtml ? "<h2>" : "";
    EXPECT_NE(sink.text.find(before + "V2:"), std::string::npos);
    EXPECT_EQ(sink.text.find(before + "V3:"), std::string::npos);
  }
}

}  // namespace
}  // namespace catprint
