#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "escp/printer.h"
#include "render/dot_rows.h"
#include "render/ink.h"
#include "render/page_text.h"
#include "render/render.h"
#include "support/papers.h"

namespace catprint::render {
namespace {

using escp::Esc;
using testing::BlankPage;
using testing::Box;
using testing::Ink;
using testing::InkedBox;
using testing::kEighthInch;
using testing::kLetterLength;
using testing::kLetterWidth;
using testing::kPica;
using testing::PutText;

Ink Decode(const std::string& png) {
  return testing::DecodePng(png);
}

Ink Text(std::string_view cp437, std::uint16_t style, int advance = kPica) {
  escp::Page page = BlankPage(kLetterWidth, 216);
  PutText(page, kPica, 36, cp437, style, advance);
  return Decode(RenderPng(page));
}

// The only page of a stream on a small form, at 720 dots an inch unless told.
Ink Printed(const std::string& stream, const SheetLayout& sheet = {},
            int dots_per_inch = testing::kDotsPerInch) {
  const std::vector<escp::Page> pages = testing::Print(stream, testing::kSmallForm);
  if (pages.size() != 1) {
    ADD_FAILURE() << pages.size() << " pages";
    return {};
  }
  return Decode(RenderPng(pages[0], sheet, dots_per_inch));
}

TEST(RenderPng, TheImageIsTheSheetAtTheResolution) {
  struct Case {
    std::optional<SheetSize> paper;
    escp::Page page;
    int dots_per_inch;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {std::nullopt, BlankPage(), 144, 1224, 1584},
      {std::nullopt, BlankPage(420, 216), 100, 350, 100},
      {catprint::testing::kA4Paper, BlankPage(420, 216), 72, 596, 842},
      {catprint::testing::kLetterPaper, BlankPage(0, 0), 100, 850, 1100},
      {std::nullopt, BlankPage(0, -216), 144, 2, 1},
  };
  for (const Case& c : cases) {
    const Ink ink = Decode(RenderPng(c.page, c.paper, c.dots_per_inch));
    EXPECT_EQ(ink.width, c.width) << c.page.width << " at " << c.dots_per_inch;
    EXPECT_EQ(ink.height, c.height) << c.page.length << " at " << c.dots_per_inch;
    EXPECT_EQ(ink.Total(), 0);
  }
}

TEST(RenderPng, BoldTextCarriesMoreInk) {
  constexpr std::string_view kText = "The quick brown fox 0123456789";
  const long plain = Text(kText, 0).Total();
  ASSERT_GT(plain, 0);
  const long emphasized = Text(kText, escp::kEmphasized).Total();
  EXPECT_GT(emphasized, plain * 5 / 4);
  EXPECT_GT(Text(kText, escp::kDoubleStrike).Total(), plain * 5 / 4);
  EXPECT_GT(Text(kText, escp::kEmphasized | escp::kDoubleStrike).Total(), emphasized);
}

TEST(RenderPng, DoubleWidthIsTwiceAsWideAndAsHigh) {
  constexpr std::string_view kText = "WIDE TITLE";
  const Box normal = InkedBox(Text(kText, 0));
  const Box wide = InkedBox(Text(kText, escp::kDoubleWidth, 2 * kPica));
  EXPECT_NEAR(static_cast<double>(wide.Width()) / normal.Width(), 2.0, 0.1);
  EXPECT_EQ(wide.Height(), normal.Height());
}

TEST(RenderPng, ScriptsAreTwoThirdsHighAtTheTopOrBottomOfTheCell) {
  const Box normal = InkedBox(Text("HHHH", 0));
  const Box super = InkedBox(Text("HHHH", escp::kSuperscript));
  const Box sub = InkedBox(Text("HHHH", escp::kSubscript));
  EXPECT_NEAR(static_cast<double>(super.Height()) / normal.Height(), 2.0 / 3, 0.1);
  EXPECT_EQ(sub.Height(), super.Height());
  EXPECT_LT(super.bottom, normal.bottom);
  EXPECT_GT(sub.top, normal.top);
  EXPECT_GT(sub.bottom, super.bottom);
}

// The row from..to-1 with the most ink between left and right: a horizontal rule.
int DarkestRow(const Ink& ink, int from, int to, int left, int right) {
  int darkest = from;
  long most = -1;
  for (int y = from; y < to; ++y) {
    long sum = 0;
    for (int x = left; x <= right; ++x) sum += ink.At(x, y);
    if (sum > most) {
      most = sum;
      darkest = y;
    }
  }
  return darkest;
}

int DarkestColumn(const Ink& ink, int from, int to, int top, int bottom) {
  int darkest = from;
  long most = -1;
  for (int x = from; x < to; ++x) {
    long sum = 0;
    for (int y = top; y <= bottom; ++y) sum += ink.At(x, y);
    if (sum > most) {
      most = sum;
      darkest = x;
    }
  }
  return darkest;
}

// A frame printed at 1/8 inch line spacing has no gaps: its top rule runs unbroken from corner
// to corner and its sides from the top rule to the bottom one.
TEST(RenderPng, BoxLinesJoinCellToCell) {
  escp::Page page = BlankPage(escp::kUnitsPerInchX, escp::kUnitsPerInchY);
  const std::string_view frame[] = {"┌──────┐"_cp437, "│      │"_cp437, "│      │"_cp437,
                                    "└──────┘"_cp437};
  for (int line = 0; line < 4; ++line) PutText(page, 0, line * kEighthInch, frame[line]);
  constexpr int kDotsPerInch = 288;
  const Ink ink = Decode(RenderPng(page, SheetLayout(), kDotsPerInch));
  const Box box = InkedBox(ink);
  ASSERT_GT(box.Width(), 0);
  const int cell = kPica * kDotsPerInch / escp::kUnitsPerInchX;
  const int top = DarkestRow(ink, box.top, box.top + cell, box.left, box.right);
  const int bottom = DarkestRow(ink, box.bottom + 1 - cell, box.bottom + 1, box.left, box.right);
  const int left = DarkestColumn(ink, box.left, box.left + cell, box.top, box.bottom);
  const int right = DarkestColumn(ink, box.right + 1 - cell, box.right + 1, box.top, box.bottom);
  for (int x = left; x <= right; ++x) {
    ASSERT_GE(ink.At(x, top), 128) << "gap in the top rule at x " << x;
    ASSERT_GE(ink.At(x, bottom), 128) << "gap in the bottom rule at x " << x;
  }
  for (int y = top; y <= bottom; ++y) {
    ASSERT_GE(ink.At(left, y), 128) << "gap in the left side at y " << y;
    ASSERT_GE(ink.At(right, y), 128) << "gap in the right side at y " << y;
  }
}

TEST(RenderPng, DegeneratePagesStillMakeAnImage) {
  EXPECT_GT(Decode(RenderPng(testing::EveryCodeInEveryStyle(), SheetLayout(), 36)).Total(), 0);
  const Ink nothing = Decode(RenderPng(testing::NothingOnThePaper(), SheetLayout(), 36));
  EXPECT_EQ(nothing.width, 306);
  EXPECT_EQ(nothing.Total(), 0);
  // No larger than the largest PDF page, 200 inches each way.
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  escp::Page huge = BlankPage(kMax, kMax);
  PutText(huge, 0, 0, "a long form");
  const Ink ink = Decode(RenderPng(huge, SheetLayout(), 10));
  EXPECT_EQ(ink.width, 2000);
  EXPECT_EQ(ink.height, 2000);
  EXPECT_GT(ink.Total(), 0);
}

TEST(RenderPng, BitImageDotsLieWhereTheHeadPutThem) {
  for (const testing::DotRow& row : testing::DotRows()) {
    const Ink ink = Printed(row.stream);
    const int middle = row.top + row.height / 2;
    const testing::Runs across = testing::RowRuns(ink, middle);
    ASSERT_EQ(across.size(), 2u) << row.name;
    EXPECT_EQ(across[0], std::make_pair(0, row.dot_width)) << row.name;
    EXPECT_EQ(across[1], std::make_pair(10 * row.pitch, 10 * row.pitch + row.dot_width))
        << row.name;
    EXPECT_EQ(testing::ColumnRuns(ink, 1), (testing::Runs{{row.top, row.top + row.height}}))
        << row.name;
    EXPECT_EQ(InkedBox(ink).bottom, row.top + row.height - 1) << row.name << ": nothing else";
  }
}

TEST(RenderPng, OverlappingDotsMakeOneMark) {
  // Ten dots side by side: apart at 60 an inch, one bar at 240 (nine steps of 3/720 and a dot).
  const Ink single = Printed(Esc({'K', 10, 0}) + std::string(10, '\x80'));
  const testing::Runs apart = testing::RowRuns(single, 5);
  ASSERT_EQ(apart.size(), 10u);
  EXPECT_EQ(apart[1], std::make_pair(12, 22)) << "a gap of 2/720 inch between the dots";
  const Ink quadruple = Printed(Esc({'Z', 10, 0}) + std::string(10, '\x80'));
  EXPECT_EQ(testing::RowRuns(quadruple, 5), (testing::Runs{{0, 37}}));

  // A column of all nine pins, and bands a line of 8/72 inch apart: one unbroken stroke.
  const Ink column = Printed(Esc({'3', 24}) + Esc({'^', 0, 1, 0}) + "\xFF\x80\r\n" +
                             Esc({'^', 0, 1, 0}) + "\xFF\x80");
  EXPECT_EQ(testing::ColumnRuns(column, 5), (testing::Runs{{0, 80 + 90}}));
}

TEST(RenderPng, DoubleHeightAndCharacterSpaceMoveTheGlyphs) {
  // At 720 dots an inch a pica cell is 72 pixels; 12/120 inch more space makes 144.
  const std::vector<testing::Runs> glyphs = {
      testing::InkedColumns(Printed("HHH")),
      testing::InkedColumns(Printed(Esc({' ', 12}) + "HHH")),
  };
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    ASSERT_EQ(glyphs[i].size(), 3u) << i;
    const int step = i == 0 ? 72 : 144;
    EXPECT_EQ(glyphs[i][1].first - glyphs[i][0].first, step) << i;
    EXPECT_EQ(glyphs[i][2].first - glyphs[i][0].first, 2 * step) << i;
  }
  const Box normal = InkedBox(Printed("H"));
  const Box tall = InkedBox(Printed(Esc({'w', 1}) + "H"));
  EXPECT_NEAR(static_cast<double>(tall.Height()) / normal.Height(), 2.0, 0.05);
  EXPECT_EQ(tall.Width(), normal.Width());
  EXPECT_NEAR(tall.top, 2 * normal.top, 2) << "it grows down from the top of the line";
}

TEST(RenderPng, FixedPaperKeepsTheFormInsideTheMargin) {
  // A 1-inch form fits an A4 sheet: it moves an eighth of an inch right and down, unscaled (a
  // margin too narrow for cut marks).
  const std::string stream = "\n  X";
  const Box on_form = InkedBox(Printed(stream, {}, 144));
  const Box on_a4 = InkedBox(Printed(stream, SheetLayout(catprint::testing::kA4Paper, 0.125), 144));
  EXPECT_EQ(on_a4.left - on_form.left, 18);
  EXPECT_EQ(on_a4.top - on_form.top, 18);
  EXPECT_EQ(on_a4.Width(), on_form.Width());
  const Box no_margin = InkedBox(Printed(stream, SheetLayout(catprint::testing::kA4Paper, 0), 144));
  EXPECT_EQ(no_margin.left, on_form.left);
  EXPECT_EQ(no_margin.top, on_form.top);
  // With the room of a quarter inch, the form to be cut out gets marks at its corners, beyond
  // its edges: the ink reaches past the form's corner on the sheet (36 pixels in).
  const Box marked = InkedBox(Printed(stream, SheetLayout(catprint::testing::kA4Paper), 144));
  EXPECT_LT(marked.left, 36 - 4);
  EXPECT_LT(marked.top, 36 - 4);
}

}  // namespace
}  // namespace catprint::render
