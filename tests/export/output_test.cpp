#include "export/output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "support/catalog_builder.h"

namespace catprint {
namespace {

using testing::DosDate;

TEST(OutputFieldsTest, DatesAreDaysThatExist) {
  const struct {
    std::uint16_t date;
    const char* text;
  } cases[] = {
      {DosDate(1991, 5, 14), "1991-05-14"},
      {DosDate(1980, 1, 1), "1980-01-01"},
      {DosDate(2107, 12, 31), "2107-12-31"},
      {DosDate(1992, 2, 29), "1992-02-29"},  // a leap year
      {DosDate(2000, 2, 29), "2000-02-29"},  // so is 2000
      {DosDate(2100, 2, 29), ""},            // 2100 is not
      {DosDate(1991, 2, 29), ""},
      {DosDate(1991, 4, 31), ""},
      {0, ""},
      {DosDate(1991, 0, 10), ""},
      {DosDate(1991, 13, 10), ""},
      {DosDate(1991, 6, 0), ""},
      {0xFFFF, ""},  // month 15, day 31
  };
  for (const auto& c : cases) {
    std::string text;
    AppendDate(text, c.date);
    EXPECT_EQ(text, c.text) << "date word " << c.date;
    EXPECT_EQ(IsDate(c.date), !text.empty());
  }
}

TEST(OutputFieldsTest, UnixTimesComeFromTheDosDateAndTheTimeBesideIt) {
  const char* const zone = std::getenv("TZ");
  const std::string saved = zone != nullptr ? zone : "";
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  UnixTimes times;
  const std::uint16_t may14 = DosDate(1991, 5, 14);
  EXPECT_EQ(times.Of(may14, "13:45:10  "), 674179200 + 13 * 3600 + 45 * 60 + 10);
  EXPECT_EQ(times.Of(may14, "13:45:12  "), 674179200 + 13 * 3600 + 45 * 60 + 12);
  // No time, or text that is none, is midnight; a date that names no day has no time at all.
  for (const char* no_time : {"", "          ", "25:00:00  ", "1x:00:00  ", "12-00-00"}) {
    EXPECT_EQ(times.Of(may14, no_time), 674179200) << no_time;
  }
  EXPECT_EQ(times.Of(DosDate(1991, 2, 30), "12:00:00  "), std::nullopt);
  EXPECT_EQ(times.Of(0, ""), std::nullopt);
  // A day with a change of daylight saving time is 23 hours long: its times are the library's.
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  UnixTimes central;
  const std::uint16_t march31 = DosDate(1991, 3, 31);
  EXPECT_EQ(central.Of(march31, "12:00:00  "), 670413600);  // 10:00 UTC
  EXPECT_EQ(central.Of(march31, "01:00:00  "), 670377600);  // 00:00 UTC, before the change
  EXPECT_EQ(central.Of(DosDate(1991, 4, 1), "12:00:00  "), 670500000);
  if (zone != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(OutputFieldsTest, SizesAreWholeNumbersAndMinusOneIsNone) {
  const struct {
    double size;
    const char* text;
  } cases[] = {
      {-1, ""},
      {0, "0"},
      {2211, "2211"},
      {1.5, "2"},
      {-2, "-2"},
      {4294967296.0, "4294967296"},
      {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    std::string text;
    AppendSize(text, c.size);
    EXPECT_EQ(text, c.text) << c.size;
  }
}

TEST(OutputTextTest, CodePage437BecomesUtf8) {
  std::string text;
  const EscapeTable plain;
  EXPECT_FALSE(AppendText(text, "CAF\x90 \x82t\xE1 \xC9\xCD\xBB\xFF", plain));
  EXPECT_EQ(text, "CAFÉ étß ╔═╗\u00A0");
}

TEST(OutputTextTest, ControlCodesStayOrBecomeTheScreensPictures) {
  std::string kept, shown;
  AppendText(kept, std::string("a\tb\nc\x01\x7F\0", 8), EscapeTable());
  AppendText(shown, std::string("a\tb\nc\x01\x7F\0", 8),
             EscapeTable(EscapeTable::Controls::kShown));
  EXPECT_EQ(kept, std::string("a\tb\nc\x01\x7F\0", 8));
  EXPECT_EQ(shown, "a○b◙c☺⌂ ");
}

TEST(OutputTextTest, EscapesReplaceTheirBytesAndSaySo) {
  const EscapeTable table = EscapeTable().Escaping('&', "&amp;").Escaping('<', "&lt;");
  std::string text;
  EXPECT_TRUE(AppendText(text, "<A&B>\x82", table));
  EXPECT_EQ(text, "&lt;A&amp;B>é");
}

TEST(OutputTextTest, Utf8TextStaysValid) {
  std::string text;
  AppendUtf8Text(text, "dir/é<\xFF.cat", EscapeTable().Escaping('<', "&lt;"));
  EXPECT_EQ(text, "dir/é&lt;\uFFFD.cat");
}

struct FailingSink : OutputSink {
  bool Write(std::string_view bytes) override {
    written += bytes;
    return written.size() < OutputBuffer::kPieceBytes;
  }
  std::string written;
};

TEST(OutputBufferTest, PassesWholePiecesAndStopsAfterAFailure) {
  FailingSink sink;
  OutputBuffer out(sink);
  out.Text().assign(OutputBuffer::kPieceBytes - 1, 'x');
  out.Pass();
  EXPECT_TRUE(sink.written.empty());
  out.Text() += "yz";
  out.Pass();
  EXPECT_EQ(sink.written.size(), OutputBuffer::kPieceBytes + 1);
  EXPECT_TRUE(out.Failed());
  out.Text() += "more";
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(sink.written.size(), OutputBuffer::kPieceBytes + 1);
}

}  // namespace
}  // namespace catprint
