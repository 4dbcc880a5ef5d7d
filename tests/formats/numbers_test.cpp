/*
 * Checks the parsers that turn one token into a 32-bit integer or a real number, and that refuse
 * it unless the whole token fits.
 */
#include "formats/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace catprint::formats {
namespace {

TEST(ParseNumber, IntegerTokens) {
  struct Case {
    const char* token;
    bool hex;
    bool valid;
    std::int32_t value;
  };
  // Hex needs both the flag and a $, with a sign allowed before it. $FFFFFFFF fills all 32 bits
  // and so reads as -1. Nine significant digits are too many, but leading zeros do not count:
  // $000000001B is 27.
  const Case cases[] = {
      {"0", false, true, 0},
      {"+17", false, true, 17},
      {"-2147483648", false, true, INT32_MIN},
      {"2147483647", false, true, INT32_MAX},
      {"2147483648", false, false, 0},
      {"-2147483649", false, false, 0},
      {"12a", false, false, 0},
      {"-", false, false, 0},
      {"$1F", false, false, 0},
      {"$1F", true, true, 31},
      {"-$10", true, true, -16},
      {"$FFFFFFFF", true, true, -1},
      {"$", true, false, 0},
      {"$123456789", true, false, 0},
      {"$000000001B", true, true, 27},
      {"-000000000000012", false, true, -12},
      {"1.5", false, false, 0},
      {"$G", true, false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t value = 0;
    EXPECT_EQ(ParseInteger(c.token, c.hex, value), c.valid) << c.token;
    // The value is compared only after a success; what a refused token leaves in it is not fixed
    // here.
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.token;
    }
  }
}

TEST(ParseNumber, RealTokens) {
  struct Case {
    const char* token;
    bool valid;
    double value;
  };
  // A number too large is refused, while one too small becomes 0. Words such as inf and the 0x
  // form are refused, though strtod takes them.
  const Case cases[] = {
      {"512", true, 512},      {"-1", true, -1},    {"+2.5", true, 2.5}, {"1e3", true, 1000},
      {"1.5E-2", true, 0.015}, {".5", true, 0.5},   {"7.", true, 7},     {"1e", false, 0},
      {"e3", false, 0},        {"inf", false, 0},   {"nan", false, 0},   {"0x10", false, 0},
      {"1..2", false, 0},      {"1e999", false, 0}, {"1e-999", true, 0}, {"--1", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so an expected 0, as for 1e-999, must really have been
    // stored.
    double value = -99;
    EXPECT_EQ(ParseReal(c.token, value), c.valid) << c.token;
    if (c.valid) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.token;
    }
  }
}

}  // namespace
}  // namespace catprint::formats
