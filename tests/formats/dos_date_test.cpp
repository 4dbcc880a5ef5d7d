/*
 * Checks the 16-bit DOS date and time words, unpacking each sample and packing it back to the same
 * word.
 */
#include "formats/dos_date.h"

#include <gtest/gtest.h>

namespace catprint::formats {
namespace {

TEST(DosDateTest, DatesAtTheEndsOfTheRange) {
  struct Case {
    std::uint16_t word;
    DosDate date;
  };
  // The word holds the years since 1980 in 7 bits, the month in 4 and the day in 5. 0x5A3F is
  // 23103 = 45 * 512 + 1 * 32 + 31, which is 2025-01-31.
  const Case cases[] = {
      {0x0021, {.year = 1980, .month = 1, .day = 1}},
      {0xFF9F, {.year = 2107, .month = 12, .day = 31}},
      {0x5A3F, {.year = 2025, .month = 1, .day = 31}},
      {0x2C3D, {.year = 2002, .month = 1, .day = 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const DosDate date = UnpackDosDate(c.word);
    EXPECT_EQ(date.year, c.date.year);
    EXPECT_EQ(date.month, c.date.month);
    EXPECT_EQ(date.day, c.date.day);
    EXPECT_EQ(PackDosDate(c.date), c.word);
  }
  // A zero word names no day: month and day 0 of 1980, as the catalogue of a disk without dates
  // holds it.
  EXPECT_EQ(UnpackDosDate(0).year, 1980);
  EXPECT_EQ(UnpackDosDate(0).month, 0);
  EXPECT_EQ(UnpackDosDate(0).day, 0);
}

TEST(DosDateTest, TimesInTwoSecondSteps) {
  struct Case {
    std::uint16_t word;
    DosTime time;
  };
  // The word holds the hour in 5 bits, the minute in 6 and half the seconds in 5. 0x6A2F is 13 *
  // 2048 + 17 * 32 + 15, and 15 doubled gives 30 seconds.
  const Case cases[] = {
      {0x0000, {.hour = 0, .minute = 0, .second = 0}},
      {0xBF7D, {.hour = 23, .minute = 59, .second = 58}},
      {0x6A2F, {.hour = 13, .minute = 17, .second = 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const DosTime time = UnpackDosTime(c.word);
    EXPECT_EQ(time.hour, c.time.hour);
    EXPECT_EQ(time.minute, c.time.minute);
    EXPECT_EQ(time.second, c.time.second);
    EXPECT_EQ(PackDosTime(c.time), c.word);
  }
  // 59 halves to 29, which unpacks as 58.
  EXPECT_EQ(PackDosTime({.hour = 23, .minute = 59, .second = 59}), 0xBF7D) << "odd seconds drop";
}

}  // namespace
}  // namespace catprint::formats
