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

}  // namespace
}  // namespace catprint
