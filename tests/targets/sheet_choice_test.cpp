// The sheet options as both programs read them: the offset in its units, the paper by name.
#include <gtest/gtest.h>

#include "targets/paper_choice.h"
#include "targets/sheet_choice.h"

namespace catprint::targets {
namespace {

TEST(ParseOffset, InchesOrMillimetres) {
  constexpr double mm = 72 / 25.4;
  const struct {
    const char* text;
    std::optional<std::pair<double, double>> points;
  } cases[] = {
      {"0.1,-0.05", std::pair{7.2, -3.6}},
      {"1,-2mm", std::pair{mm, -2 * mm}},
      {"2mm,0.1in", std::pair{2 * mm, 7.2}},
      {"0.5in,1", std::pair{36.0, 72.0}},
      {"0,0", std::pair{0.0, 0.0}},
      {"1", std::nullopt},
      {"1;2", std::nullopt},
      {"1cm,2", std::nullopt},
      {",1", std::nullopt},
      {"1,", std::nullopt},
      {"1e9,0", std::nullopt},
      {"nan,0", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto offset = ParseOffset(c.text);
    ASSERT_EQ(offset.has_value(), c.points.has_value()) << c.text;
    if (offset) {
      EXPECT_NEAR(offset->first, c.points->first, 1e-9) << c.text;
      EXPECT_NEAR(offset->second, c.points->second, 1e-9) << c.text;
    }
  }
}

TEST(ParsePaper, FormOrAnyPaperLibpaperKnows) {
  EXPECT_FALSE(ParsePaper("FORM")->sheet);
  const struct {
    const char* name;
    double width, height;
  } cases[] = {{"a4", 595.276, 841.89},
               {"Letter", 612, 792},
               {"LEGAL", 612, 1008},
               {"a5", 419.528, 595.276}};
  for (const auto& c : cases) {
    const auto paper = ParsePaper(c.name);
    ASSERT_TRUE(paper && paper->sheet) << c.name;
    EXPECT_NEAR(paper->sheet->width, c.width, 0.5) << c.name;
    EXPECT_NEAR(paper->sheet->height, c.height, 0.5) << c.name;
  }
  for (const char* bad : {"", "a13", "a4 ", "forms"}) EXPECT_FALSE(ParsePaper(bad)) << bad;
}

}  // namespace
}  // namespace catprint::targets
