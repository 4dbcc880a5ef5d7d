#include "text/text.h"

#include "formats/cp437.h"

#include <gtest/gtest.h>

namespace catprint {
namespace {

TEST(Text, PaddingAndUpperCase) {
  EXPECT_EQ(UpperCase("abcéz9"_cp437), "ABCéZ9"_cp437);
  EXPECT_EQ(PadRight("AB", 4), "AB  ");
  EXPECT_EQ(PadRight("ABCDEF", 3), "ABC");
  EXPECT_EQ(PadLeft("7", 3), "  7");
  EXPECT_EQ(PadLeft("1234", 3), "1234");
  EXPECT_EQ(WholeNumber(-1), "-1");
  EXPECT_EQ(WholeNumber(1234567.4), "1234567");
  EXPECT_EQ(WholeNumber(2.5), "3");
  EXPECT_EQ(WholeNumber(-0.4), "0");
  EXPECT_EQ(WholeNumber(-0.0), "0");
  EXPECT_EQ(WholeNumber(-2.5), "-3");
  // Beyond what a double holds exactly, and past 64 bits: the digits of the double itself.
  EXPECT_EQ(WholeNumber(9007199254740993.0), "9007199254740992");
  EXPECT_EQ(WholeNumber(9223372036854775807.0), "9223372036854775808");
  EXPECT_EQ(WholeNumber(-9223372036854775808.0), "-9223372036854775808");
  EXPECT_EQ(WholeNumber(1e20), "100000000000000000000");
  EXPECT_EQ(WholeNumber(1e300).size(), 301u);
}

TEST(ParseFreeSpace, Cases) {
  struct Case {
    const char* text;
    bool valid;
    double value;
  };
  const Case cases[] = {
      {"1000", true, 1000}, {"  1000", true, 1000}, {"+5", true, 5},     {"-5", true, -5},
      {"1.5", true, 1.5},   {"5.", true, 5},        {".5", true, 0.5},   {"1E3", true, 1000},
      {"1e-2", true, 0.01}, {"2E+3", true, 2000},   {"", false, 0},      {"   ", false, 0},
      {"12x", false, 0},    {"1000 ", false, 0},    {".", false, 0},     {"-", false, 0},
      {"1E", false, 0},     {"E3", false, 0},       {"1.2.3", false, 0}, {"1,5", false, 0},
      {"\x1b", false, 0},   {"--5", false, 0},      {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseFreeSpace(c.text, value), c.valid) << '"' << c.text << '"';
    if (c.valid) {
      EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace catprint
