#include <gtest/gtest.h>

#include "settings/program_settings.h"
#include "settings/settings.h"

namespace catprint {
namespace {

struct FormCase {
  const char* name;
  bool pica, elite, condensed, double_wide;
  int lpi;
  int width_inches, width_quarters, length_inches, length_quarters;
  int chars_per_line, lines_per_form;
};

class FormMetrics : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormMetrics, DerivesLineAndFormLengths) {
  const FormCase& c = GetParam();
  SettingsRecord settings = DefaultSettings();
  settings.Pica = c.pica;
  settings.Elite = c.elite;
  settings.Condensed = c.condensed;
  settings.DoubleWide = c.double_wide;
  settings.Lpi6 = c.lpi == 6;
  settings.Lpi8 = c.lpi == 8;
  settings.Lpi12 = c.lpi == 12;
  settings.FormWidthInches = static_cast<std::int16_t>(c.width_inches);
  settings.FormWidthQuarters = static_cast<std::int16_t>(c.width_quarters);
  settings.FormLengthInches = static_cast<std::int16_t>(c.length_inches);
  settings.FormLengthQuarters = static_cast<std::int16_t>(c.length_quarters);
  ComputeFormMetrics(settings);
  EXPECT_EQ(settings.CharsPerLine(), c.chars_per_line) << c.name;
  EXPECT_EQ(settings.LinesPerForm(), c.lines_per_form) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormMetrics,
    ::testing::Values(
        FormCase{"defaults", true, false, false, false, 6, 3, 2, 1, 0, 35, 6},
        FormCase{"elite condensed double", false, true, true, true, 8, 8, 2, 11, 0, 85, 88},
        FormCase{"pica wide", true, false, false, false, 6, 13, 2, 1, 1, 135, 7},
        FormCase{"elite", false, true, false, false, 12, 8, 2, 1, 0, 102, 12},
        FormCase{"quarters truncated alone", true, false, false, false, 6, 3, 3, 1, 0, 37, 6},
        FormCase{"condensed pica", true, false, true, false, 6, 1, 0, 1, 0, 17, 6},
        FormCase{"zero form", true, false, false, false, 6, 0, 0, 0, 0, 0, 0},
        FormCase{"negative inches", true, false, false, false, 6, -2, 0, -1, 0, -20, -6}));

TEST(SettingsDefaults, MaskInstanceIsSeparate) {
  MaskSettings.IncludeMasks[1] = "*.BAK";
  MaskSettings.UseIncludeMasks = true;
  EXPECT_EQ(Settings.IncludeMasks[1], "*.COM");
  EXPECT_FALSE(Settings.UseIncludeMasks);
  EXPECT_EQ(Settings.PrinterCodes[20].Text(), std::string("\x1b"
                                                          "C\0\x01",
                                                          4));
  EXPECT_EQ(Settings.Selected[kOptDate], ' ');
  Settings = DefaultSettings();
  MaskSettings = DefaultSettings();
}

}  // namespace
}  // namespace catprint
