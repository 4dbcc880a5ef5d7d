// Where the forms of a job go on sheets of labels: the label of each form and its sheet, from a
// first free label; the form's place on its label (the markup margin, --fit, round and CD
// labels) and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "sheets/label_sheet.h"

namespace catprint::sheets {
namespace {

// Two grids: 2 x 2 labels, then one across the foot of the sheet.
LabelSheet TwoGrids() {
  LabelSheet sheet;
  sheet.brand = "Test";
  sheet.part = "Grids";
  sheet.paper_width = 612;
  sheet.paper_height = 792;
  sheet.label_width = 200;
  sheet.label_height = 100;
  sheet.markup_margin = 6;
  sheet.grids = {{2, 2, 10, 20, 300, 150}, {1, 1, 10, 600, 0, 0}};
  return sheet;
}

TEST(PlaceOfForm, FillsEachSheetFromTheFirstFreeLabel) {
  const LabelSheet sheet = TwoGrids();
  ASSERT_EQ(sheet.LabelsPerSheet(), 5);
  const struct {
    std::int64_t form;
    int first;
    LabelPlace place;
  } cases[] = {{0, 1, {0, 0}}, {4, 1, {0, 4}},  {5, 1, {1, 0}}, {0, 5, {0, 4}},
               {1, 5, {1, 0}}, {11, 3, {2, 3}}, {0, 9, {0, 4}}};
  for (const auto& c : cases) {
    const LabelPlace place = PlaceOfForm(sheet, c.form, c.first);
    EXPECT_EQ(place.sheet, c.place.sheet) << c.form << " from " << c.first;
    EXPECT_EQ(place.label, c.place.label) << c.form << " from " << c.first;
  }
  EXPECT_EQ(SheetsForForms(sheet, 0, 1), 0);
  EXPECT_EQ(SheetsForForms(sheet, 5, 1), 1);
  EXPECT_EQ(SheetsForForms(sheet, 2, 5), 2);
  const Area second = LabelArea(sheet, 1), third = LabelArea(sheet, 2), foot = LabelArea(sheet, 4);
  EXPECT_EQ(second.left, 310);
  EXPECT_EQ(second.top, 20);
  EXPECT_EQ(third.left, 10);
  EXPECT_EQ(third.top, 170);
  EXPECT_EQ(foot.top, 600);
}

TEST(PlaceFormOnLabel, InsetByTheMarginWhereTheFormLeavesRoom) {
  const LabelSheet sheet = TwoGrids();
  std::string refusal;
  const struct {
    double width, height;
    double left, top;
  } cases[] = {{150, 50, 6, 6}, {200, 100, 0, 0}, {197, 90, 3, 6}};
  for (const auto& c : cases) {
    const auto at = PlaceFormOnLabel(sheet, c.width, c.height, false, refusal);
    ASSERT_TRUE(at) << c.width << "x" << c.height;
    EXPECT_EQ(at->left, c.left) << c.width;
    EXPECT_EQ(at->top, c.top) << c.height;
    EXPECT_EQ(at->scale, 1);
  }
  EXPECT_FALSE(PlaceFormOnLabel(sheet, 288, 108, false, refusal));
  EXPECT_EQ(refusal,
            "the form (4 x 1.5 in) is larger than the labels of Test Grids (2.778 x 1.389 in): "
            "--fit scales it down");
  const auto fitted = PlaceFormOnLabel(sheet, 288, 108, true, refusal);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(fitted->left, 6);
  EXPECT_NEAR(fitted->scale, (200 - 12) / 288.0, 1e-12) << "the width decides, inside the margin";
}

TEST(PlaceFormOnLabel, RoundAndCdLabelsTakeTheLargestSquare) {
  LabelSheet round = TwoGrids();
  round.shape = LabelShape::kRound;
  round.label_width = round.label_height = 144;  // 2 inches across
  round.radius = 72;
  round.markup_margin = 0;
  const auto area = PrintableArea(round);
  ASSERT_TRUE(area);
  EXPECT_NEAR(area->width, 144 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(area->left, (144 - area->width) / 2, 1e-9);
  std::string refusal;
  EXPECT_TRUE(PlaceFormOnLabel(round, 100, 100, false, refusal));
  EXPECT_FALSE(PlaceFormOnLabel(round, 110, 50, false, refusal));
  EXPECT_NE(refusal.find("larger than the largest square on the labels of Test Grids"),
            std::string::npos);
  LabelSheet cd = round;
  cd.shape = LabelShape::kCd;
  cd.label_width = cd.label_height = 117 * kPointsPerMm;
  cd.radius = cd.label_width / 2;
  cd.hole_radius = 20.5 * kPointsPerMm;
  const auto above = PrintableArea(cd);
  ASSERT_TRUE(above);
  // Its lower edge on the hole's top, its upper corners on the disc's edge.
  const double r = cd.label_width / 2;
  EXPECT_NEAR(above->top + above->height, r - cd.hole_radius, 1e-9);
  EXPECT_NEAR(std::hypot(above->width / 2, r - above->top), r, 1e-9);
  // Cut to a business card's width (Neato HandiCD-R: a 3-inch disc 2.375 inches wide), the
  // square is the disc's own, not one of a disc as narrow as the card.
  LabelSheet card = cd;
  card.radius = 108;
  card.label_width = 171;
  card.label_height = 216;
  card.hole_radius = 58;
  const auto on_card = PrintableArea(card);
  ASSERT_TRUE(on_card);
  EXPECT_NEAR(std::hypot(on_card->width / 2, 108 - on_card->top), 108, 1e-9);
  EXPECT_NEAR(on_card->left, (171 - on_card->width) / 2, 1e-9);
  EXPECT_GT(on_card->width, 47);
  // An oval's square has its corners on the edge: 2 x 1 inches hold one of 2/sqrt(5) inches.
  LabelSheet oval = round;
  oval.shape = LabelShape::kEllipse;
  oval.label_height = 72;
  const auto in_oval = PrintableArea(oval);
  ASSERT_TRUE(in_oval);
  EXPECT_NEAR(in_oval->width, 144 / std::sqrt(5.0), 1e-9);
  EXPECT_NEAR(in_oval->top, (72 - in_oval->height) / 2, 1e-9);
  cd.hole_radius = r;  // all hole
  EXPECT_FALSE(PrintableArea(cd));
  EXPECT_FALSE(PlaceFormOnLabel(cd, 10, 10, true, refusal));
  EXPECT_EQ(refusal, "the labels of Test Grids hold no square to print a form in");
}

}  // namespace
}  // namespace catprint::sheets
