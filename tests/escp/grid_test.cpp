#include "escp/grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escp/printer.h"

namespace catprint::escp {
namespace {

// The page's lines, and the marks of one cell.
std::vector<std::string> Lines(const PageGrid& grid) {
  std::vector<std::string> lines;
  const std::string text = GridText(grid);
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

PageGrid GridOf(const std::string& bytes, const Paper& paper = kLetter) {
  Printer printer;
  printer.Job(bytes, paper);
  EXPECT_EQ(printer.pages.size(), 1u);
  return BuildGrid(printer.pages.at(0));
}

TEST(EscpGrid, PicaPageKeepsColumnsAndLines) {
  const PageGrid grid = GridOf("Disk 1\r\n\r\n" + Esc({'E'}) + "Bold" + Esc({'F'}) + " " +
                               Esc({'-', 1}) + "under" + Esc({'-', 0}) + "\tTab\r\n" +
                               "\x0e"
                               "WIDE\r\n" +
                               "abc\rab_\r\n" + "\f");
  EXPECT_EQ(grid.columns, 85);  // 8 1/2 inches at 10 cpi
  EXPECT_EQ(grid.rows, 66);     // 11 inches at 6 lines an inch
  const std::vector<std::string> lines = Lines(grid);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], "Disk 1");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Bold under      Tab");
  EXPECT_EQ(lines[3], "WIDE");  // the word whole, its width in blanks after it
  EXPECT_EQ(lines[4], "abc");
  EXPECT_EQ(grid.At(0, 2).marks, kGridBold);
  EXPECT_EQ(grid.At(4, 2).marks, 0u);
  EXPECT_EQ(grid.At(5, 2).marks, kGridUnderline);
  EXPECT_EQ(grid.At(0, 3).marks, kGridWide | kGridHead);
  EXPECT_EQ(grid.At(1, 3).marks, kGridTail);
  EXPECT_EQ(grid.At(2, 3).code, U'I');
  EXPECT_EQ(grid.At(0, 4).marks, kGridBold);       // a printed over a
  EXPECT_EQ(grid.At(2, 4).marks, kGridUnderline);  // _ printed over c
  EXPECT_EQ(grid.At(2, 4).code, U'c');
}

TEST(EscpGrid, UnderscoresOverWordsUnderlineThem) {
  // The listing's heading: words, then a rule of underscores over them and past them. A rule over
  // nothing stays a rule.
  const PageGrid grid = GridOf(" AB  C\r" + std::string(8, '_') + "\r\n" + "___ x\r\n");
  const std::vector<std::string> lines = Lines(grid);
  EXPECT_EQ(lines[0], " AB  C");
  EXPECT_EQ(lines[1], "___ x");
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(grid.At(column, 0).marks, kGridUnderline) << column;
  }
  EXPECT_EQ(grid.At(8, 0).marks, 0u);
}

TEST(EscpGrid, WideWordIsFollowedByItsBlanks) {
  const std::vector<std::string> lines =
      Lines(GridOf("\x0e"
                   "AB\x14"
                   "cd\r\n"));
  EXPECT_EQ(lines[0], "AB  cd");
}

TEST(EscpGrid, CondensedPageHasANarrowerColumn) {
  // A pica title over condensed text: the page's columns are the condensed ones.
  const PageGrid grid = GridOf(
      "Title\r\n\x0f"
      "0123456789\r\n" +
      std::string(137, 'x') + "\r\n");
  EXPECT_EQ(grid.column_width, 7);
  EXPECT_EQ(grid.columns, 146);  // 1020 / 7 rounded up
  const std::vector<std::string> lines = Lines(grid);
  EXPECT_EQ(lines[0], "Title");  // pica letters cover 12/7 columns each: the word stays whole
  EXPECT_EQ(grid.At(2, 0).code, U'i');  // in the column nearest its place
  EXPECT_EQ(lines[1], "0123456789");
  EXPECT_EQ(lines[2], std::string(137, 'x'));
}

TEST(EscpGrid, RowsFollowTheLineSpacing) {
  // 1/8 inch lines, then a feed of 5/216 inch: the lines that would share a row take the next.
  const PageGrid grid =
      GridOf(Esc({'0'}) + "a\r\nb\r\n\r\nc\r\nd\r" + Esc({'J', 5}) + "e\r\nf\r\n");
  EXPECT_EQ(grid.row_height, 27);
  EXPECT_EQ(grid.rows, 88);
  const std::vector<std::string> lines = Lines(grid);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"a", "b", "", "c", "d", "e"}));
  EXPECT_EQ(lines[6], "f");
}

TEST(EscpGrid, BitImagesAreBrailleDots) {
  // Eight columns of 60 dots an inch (each 12 fine units apart): a cell of 72 fine units is six
  // columns, two braille dots across of three columns each. The top pin is the 1/72 inch row.
  const PageGrid grid =
      GridOf("ab" + Esc({'K', 8, 0}) + Bytes({0x80, 0, 0, 0xFF, 0, 0, 0x01, 0}) + "\r\n");
  EXPECT_EQ(Lines(grid)[0], "ab\u2839\u2804");
  EXPECT_EQ(grid.At(2, 0).marks, kGridDots);
  // The image ends in the next cell: the one after is blank.
  EXPECT_EQ(grid.At(4, 0).code, U' ');
}

TEST(EscpGrid, EmptyPageIsItsFormOfBlanks) {
  Page page;
  page.width = 420;
  page.length = 216;
  const PageGrid grid = BuildGrid(page);
  EXPECT_EQ(grid.columns, 35);
  EXPECT_EQ(grid.rows, 6);
  EXPECT_EQ(GridText(grid), std::string(6, '\n'));
}

}  // namespace
}  // namespace catprint::escp
