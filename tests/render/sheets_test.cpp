// Forms on sheets of labels, as pixels: each form in its label, a new sheet when one is full,
// the calibration page's outlines and crosses, the offset that moves them all, and cut marks
// at the corners of a form on plain paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "escp/page.h"
#include "ink.h"
#include "page_text.h"
#include "render/render.h"
#include "sheets/label_sheet.h"
#include "support/papers.h"

namespace catprint::render {
namespace {

using testing::DecodePng;
using testing::Ink;

constexpr int kDpi = 72;  // a pixel a point

// A thin line (half a point) leaves grey in one or two pixels: some ink next to the point.
bool LineNear(const Ink& ink, int x, int y) {
  int most = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) most = std::max(most, ink.At(x + dx, y + dy));
  }
  return most >= 60;
}

// Two 2 x 1 inch labels across, one inch in from the top left, half an inch apart.
sheets::LabelSheet TwoAcross() {
  sheets::LabelSheet sheet;
  sheet.brand = "Test";
  sheet.part = "Two";
  sheet.paper_width = 612;
  sheet.paper_height = 792;
  sheet.label_width = 144;
  sheet.label_height = 72;
  sheet.grids = {{2, 1, 72, 72, 180, 0}};
  return sheet;
}

// A form of 2 x 1 inches, inked all over.
escp::Page SolidForm() {
  escp::Page page = testing::BlankPage(240, 216);
  page.images.push_back({0, 0, 1440, 8, 1, 270, 1, false, 0, 0});
  page.dots.assign(1440, 0xFF);
  return page;
}

TEST(PngSheets, EachFormInTheNextLabelANewSheetWhenFull) {
  SheetLayout layout;
  layout.labels = TwoAcross();
  PngSheets sheets(layout, kDpi);
  EXPECT_EQ(sheets.AddPage(SolidForm()), "");
  EXPECT_EQ(sheets.AddPage(SolidForm()), "");
  const Ink full = DecodePng(sheets.AddPage(SolidForm()));  // the third starts the second sheet
  EXPECT_EQ(full.width, 612);
  EXPECT_EQ(full.height, 792);
  for (const auto& [x, y] : {std::pair{73, 73}, {214, 142}, {253, 73}, {394, 142}}) {
    EXPECT_TRUE(full.Inked(x, y)) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{71, 73}, {73, 145}, {220, 100}, {397, 100}}) {
    EXPECT_FALSE(full.Inked(x, y)) << x << "," << y;
  }
  const Ink second = DecodePng(sheets.Finish());
  EXPECT_TRUE(second.Inked(73, 73));
  EXPECT_FALSE(second.Inked(253, 73));
  EXPECT_EQ(sheets.Finish(), "") << "no sheet left";
}

TEST(PngSheets, CalibrationOutlinesCrossesAndTheOffset) {
  for (const double offset : {0.0, 9.0}) {
    SheetLayout layout;
    layout.labels = TwoAcross();
    layout.calibration = true;
    layout.offset_x = offset;
    layout.offset_y = -offset;
    PngSheets sheets(layout, kDpi);
    sheets.AddPage(testing::BlankPage(1, 1));
    const Ink ink = DecodePng(sheets.Finish());
    const int dx = static_cast<int>(offset);
    // The outline's left edge half way down, the cross at the centre, paper between.
    EXPECT_TRUE(LineNear(ink, 72 + dx, 90 - dx)) << offset;
    EXPECT_TRUE(LineNear(ink, 144 + dx, 108 - dx)) << offset;
    EXPECT_FALSE(LineNear(ink, 110 + dx, 90 - dx)) << offset;
    EXPECT_TRUE(LineNear(ink, 324 + dx, 108 - dx)) << "the second label's cross, " << offset;
    EXPECT_FALSE(LineNear(ink, 72 - 9 + dx, 90 - dx)) << "nothing where the offset moved from";
  }
}

// A CD label cut to a card's width: the disc's arcs above and below, straight edges at the cut,
// no oval inside the card.
TEST(PngSheets, ACutCdIsItsDiscCutStraight) {
  SheetLayout layout;
  layout.labels = TwoAcross();
  layout.labels->shape = sheets::LabelShape::kCd;
  layout.labels->radius = 108;
  layout.labels->label_width = 171;
  layout.labels->label_height = 216;
  layout.labels->hole_radius = 58;
  layout.labels->grids = {{1, 1, 72, 72, 0, 0}};
  layout.outlines = true;
  PngSheets sheets(layout, kDpi);
  sheets.AddPage(testing::BlankPage(1, 1));
  const Ink ink = DecodePng(sheets.Finish());
  const int cx = 72 + 171 / 2, cy = 72 + 108;
  EXPECT_TRUE(LineNear(ink, cx, 72)) << "the disc's top";
  EXPECT_TRUE(LineNear(ink, 72, cy)) << "the cut edge";
  EXPECT_TRUE(LineNear(ink, 72 + 171, cy + 40)) << "the other cut edge";
  EXPECT_TRUE(LineNear(ink, cx, cy - 58)) << "the hole";
  // Where an oval of the card's size would pass, between the cut and the hole.
  EXPECT_FALSE(LineNear(ink, 72 + 14, cy - 60)) << "an oval";
}

TEST(RenderPng, AFormToCutOutOfPlainPaperHasCutMarks) {
  escp::Page form = SolidForm();
  const Ink ink = DecodePng(RenderPng(form, SheetLayout(catprint::testing::kLetterPaper), kDpi));
  // The form at the quarter-inch margin; beyond each corner, along its edges, the marks.
  EXPECT_TRUE(ink.Inked(19, 19));
  EXPECT_FALSE(ink.Inked(17, 17)) << "the corner itself stays clear";
  EXPECT_TRUE(LineNear(ink, 18, 10)) << "above the top left corner";
  EXPECT_TRUE(LineNear(ink, 10, 18)) << "left of it";
  EXPECT_TRUE(LineNear(ink, 18 + 144, 100)) << "below the bottom right";
  // With a margin too narrow for the marks, none.
  const Ink narrow =
      DecodePng(RenderPng(form, SheetLayout(catprint::testing::kLetterPaper, 0.1), kDpi));
  EXPECT_FALSE(LineNear(narrow, 7, 2));
  EXPECT_TRUE(narrow.Inked(8, 8));
}

}  // namespace
}  // namespace catprint::render
