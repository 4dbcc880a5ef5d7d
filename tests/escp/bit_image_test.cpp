// Bit images as the printer lays them on the page: where each command puts its dots, how far
// apart and how large they are, where the carriage ends, and which bytes are dots at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escp/dump.h"
#include "escp/printer.h"

namespace catprint::escp {
namespace {

// The one image of the only page a stream prints.
BitImage OnlyImage(const Printer& printer) {
  if (printer.pages.size() != 1 || printer.pages[0].images.size() != 1) {
    ADD_FAILURE() << "not one page with one image: " << DumpPages(printer.pages);
    return {};
  }
  return printer.pages[0].images[0];
}

// The x of the last glyph: where the carriage stopped after the image, in glyph units.
int LastGlyphX(const Printer& printer) {
  const std::vector<Glyph>& glyphs = printer.pages.at(0).glyphs;
  return glyphs.empty() ? -1 : glyphs.back().x;
}

TEST(EscpBitImage, EachDensityPlacesItsColumnsAndDotsExactly) {
  const std::string three_columns = Bytes({0x80, 0x01, 0xFF});
  const std::string three_wide = Bytes({0x80, 0, 0, 0, 0, 0x01, 0xFF, 0xFF, 0xFF});
  const struct {
    std::string command;
    std::string data;
    int column_pitch;  // 1/720 inch: 720 / dots an inch
    int rows;
    int row_pitch;  // 1/2160 inch
    int dot_width;  // 1/720 inch
  } cases[] = {
      {Esc({'K', 3, 0}), three_columns, 12, 8, 30, 10},  // 60 an inch, 9-pin dots 1/72 inch
      {Esc({'L', 3, 0}), three_columns, 6, 8, 30, 10},   // 120
      {Esc({'Y', 3, 0}), three_columns, 6, 8, 30, 10},   // 120, fast
      {Esc({'Z', 3, 0}), three_columns, 3, 8, 30, 10},   // 240
      {Esc({'*', 0, 3, 0}), three_columns, 12, 8, 30, 10},
      {Esc({'*', 1, 3, 0}), three_columns, 6, 8, 30, 10},
      {Esc({'*', 2, 3, 0}), three_columns, 6, 8, 30, 10},
      {Esc({'*', 3, 3, 0}), three_columns, 3, 8, 30, 10},
      {Esc({'*', 4, 3, 0}), three_columns, 9, 8, 30, 10},   // 80: the CRT screen
      {Esc({'*', 5, 3, 0}), three_columns, 10, 8, 30, 10},  // 72: the plotter
      {Esc({'*', 6, 3, 0}), three_columns, 8, 8, 30, 10},   // 90
      {Esc({'*', 7, 3, 0}), three_columns, 5, 8, 30, 10},   // 144
      {Esc({'^', 0, 3, 0}), Bytes({0x80, 0x80, 0, 0, 0xFF, 0x80}), 12, 9, 30, 10},
      {Esc({'^', 1, 3, 0}), Bytes({0x80, 0x80, 0, 0, 0xFF, 0x80}), 6, 9, 30, 10},
      // 24 pins 1/180 inch apart, three bytes a column, dots about 1/120 inch.
      {Esc({'*', 32, 3, 0}), three_wide, 12, 24, 12, 6},
      {Esc({'*', 33, 3, 0}), three_wide, 6, 24, 12, 6},
      {Esc({'*', 38, 3, 0}), three_wide, 8, 24, 12, 6},
      {Esc({'*', 39, 3, 0}), three_wide, 4, 24, 12, 6},
      {Esc({'*', 40, 3, 0}), three_wide, 2, 24, 12, 6},
      // ESC ? gives a letter another mode, a 24-dot one too (then three bytes a column).
      {Esc({'?', 'K', 3}) + Esc({'K', 3, 0}), three_columns, 3, 8, 30, 10},
      {Esc({'?', 'Z', 0}) + Esc({'Z', 3, 0}), three_columns, 12, 8, 30, 10},
      {Esc({'?', 'L', 39}) + Esc({'L', 3, 0}), three_wide, 4, 24, 12, 6},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job("AB" + c.command + c.data + "C");
    const BitImage image = OnlyImage(printer);
    EXPECT_EQ(image.x, 2 * 72) << c.command;  // right of "AB" in pica
    EXPECT_EQ(image.y, 0) << c.command;
    EXPECT_EQ(image.columns, 3u) << c.command;
    EXPECT_EQ(image.column_pitch, c.column_pitch) << c.command;
    EXPECT_EQ(image.rows, c.rows) << c.command;
    EXPECT_EQ(image.row_pitch, c.row_pitch) << c.command;
    EXPECT_EQ(image.dot_width, c.dot_width) << c.command;
    EXPECT_FALSE(image.by_rows) << c.command;
    // The dots are the bytes as sent: the top pin in the high bit of a column's first byte.
    const Page& page = printer.pages[0];
    EXPECT_EQ(std::string(page.dots.begin(), page.dots.end()), c.data) << c.command;
    EXPECT_TRUE(HasDot(page.dots, image, 0, 0)) << c.command;
    EXPECT_FALSE(HasDot(page.dots, image, 0, 1)) << c.command;
    EXPECT_FALSE(HasDot(page.dots, image, 1, 0)) << c.command;
    EXPECT_TRUE(HasDot(page.dots, image, 2, c.rows - 1)) << c.command;
    EXPECT_EQ(LastGlyphX(printer), (2 * 72 + 3 * c.column_pitch) / kFinePerUnitX) << c.command;
  }
  Printer reset;
  reset.Job(Esc({'?', 'K', 3}) + Esc({'@'}) + Esc({'K', 1, 0}) + "\x01");
  EXPECT_EQ(OnlyImage(reset).column_pitch, 12) << "ESC @ gives ESC K its own mode again";
}

TEST(EscpBitImage, ImagesSideBySideJoinWithoutAGap) {
  // 80 dots an inch is 9/720 inch a column: 5 columns end between two glyph units.
  Printer printer;
  printer.Job(Esc({'*', 4, 5, 0}) + std::string(5, '\xFF') + Esc({'*', 4, 5, 0}) +
              std::string(5, '\xFF') + "A");
  const std::vector<BitImage>& images = printer.pages.at(0).images;
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].x, 0);
  EXPECT_EQ(images[1].x, 45);
  EXPECT_EQ(printer.pages[0].glyphs.at(0).x, 90 / kFinePerUnitX);

  // Bands a line apart at 24/216 inch: 8 dots of 1/72 inch each, the next band right below.
  Printer bands;
  bands.Job(Esc({'3', 24}) + Esc({'K', 1, 0}) + "\xFF\r\n" + Esc({'K', 1, 0}) + "\xFF");
  const std::vector<BitImage>& rows = bands.pages.at(0).images;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].y, rows[0].y + rows[0].rows * rows[0].row_pitch);
}

TEST(EscpBitImage, ColumnsPastTheRightMarginAreReadAndDropped) {
  // A right margin of 10 pica columns: 1 inch, 60 columns of single density.
  Printer printer;
  printer.Job(Esc({'Q', 10}) + Esc({'K', 200, 0}) + std::string(200, '\x81') + "B");
  const BitImage image = OnlyImage(printer);
  EXPECT_EQ(image.columns, 60u);
  EXPECT_EQ(printer.pages[0].dots.size(), 60u);
  const Glyph& b = printer.pages[0].glyphs.at(0);
  EXPECT_EQ(b.code, U'B') << "the data is not text";
  EXPECT_EQ(b.x, 0) << "the carriage stopped at the margin: B wraps";
  EXPECT_EQ(b.y, 36);

  Printer at_margin;
  at_margin.Job(Esc({'Q', 1}) + "A" + Esc({'K', 2, 0}) + "\xFF\xFF" + "B");
  EXPECT_TRUE(at_margin.pages.at(0).images.empty()) << DumpPages(at_margin.pages);
}

TEST(EscpBitImage, OnlyInkedDotsMakeAMark) {
  const struct {
    std::string stream;
    bool marked;
  } cases[] = {
      {Esc({'K', 4, 0}) + Bytes({0, 0, 0, 0}), false},
      {Esc({'K', 4, 0}) + Bytes({0, 0, 0, 1}), true},
      {Esc({'^', 0, 2, 0}) + Bytes({0, 0x7F, 0, 0x7F}), false},  // the second byte has pin 9 only
      {Esc({'^', 0, 2, 0}) + Bytes({0, 0, 0, 0x80}), true},
      {Esc({'*', 39, 1, 0}) + Bytes({0, 0, 1}), true},
      {Esc({'.', 0, 10, 10, 2, 4, 0}) + Bytes({0x0F, 0x0F}), false},  // past its 4 columns
      {Esc({'.', 0, 10, 10, 2, 4, 0}) + Bytes({0x0F, 0x10}), true},
  };
  for (const auto& c : cases) {
    Printer printer;
    EXPECT_EQ(printer.Job(c.stream), c.marked) << DumpPages(printer.pages);
    EXPECT_EQ(printer.pages.size(), c.marked ? 1u : 0u);
  }
}

TEST(EscpBitImage, RasterGraphicsPlainAndRunLengthCoded) {
  // 12 dots at 180 an inch (h = 20/3600 inch), 3 rows at 180 an inch: 2 bytes a row.
  const std::string rows = Bytes({0xFF, 0xF0, 0x00, 0x00, 0xA5, 0x50});
  Printer plain;
  plain.Job(Esc({'.', 0, 20, 20, 3, 12, 0}) + rows + "A");
  const BitImage image = OnlyImage(plain);
  EXPECT_TRUE(image.by_rows);
  EXPECT_EQ(image.columns, 12u);
  EXPECT_EQ(image.rows, 3);
  EXPECT_EQ(image.stride, 2u);
  EXPECT_EQ(image.column_pitch, 4);
  EXPECT_EQ(image.row_pitch, 12);
  EXPECT_EQ(image.dot_width, 4);
  EXPECT_TRUE(HasDot(plain.pages[0].dots, image, 11, 0));
  EXPECT_FALSE(HasDot(plain.pages[0].dots, image, 0, 1));
  EXPECT_TRUE(HasDot(plain.pages[0].dots, image, 0, 2));
  EXPECT_FALSE(HasDot(plain.pages[0].dots, image, 1, 2));
  EXPECT_EQ(LastGlyphX(plain), 48 / kFinePerUnitX);

  // The same rows run-length coded: a literal of two, a repeat of two zeros, a literal of two.
  // The command ends with the run that fills the rows; the A after it is text again.
  Printer coded;
  coded.Job(Esc({'.', 1, 20, 20, 3, 12, 0}) + Bytes({1, 0xFF, 0xF0, 0xFF, 0x00, 1, 0xA5, 0x50}) +
            "A");
  EXPECT_EQ(DumpPages(coded.pages), DumpPages(plain.pages));

  // A run may run past the image: its bytes still belong to the command.
  Printer overrun;
  overrun.Job(Esc({'.', 1, 20, 20, 1, 16, 0}) + Bytes({0xF0, 0x55}) + "A");
  EXPECT_EQ(std::string(overrun.pages.at(0).dots.begin(), overrun.pages.at(0).dots.end()),
            "\x55\x55");
  EXPECT_EQ(overrun.pages[0].glyphs.at(0).code, U'A');
}

TEST(EscpBitImage, RasterDensitiesOffTheGridAreReadAndNotDrawn) {
  for (const std::string& command : {
           Esc({'.', 0, 7, 10, 1, 8, 0}) + "\xFF",  // 7/3600 inch is no fine unit
           Esc({'.', 0, 10, 0, 1, 8, 0}) + "\xFF",
           Esc({'.', 3, 10, 10, 1, 8, 0}) + "\xFF",  // delta-row coding: plain length
       }) {
    Printer printer;
    printer.Job("A" + command + "B");
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_TRUE(printer.pages[0].images.empty()) << command;
    EXPECT_EQ(printer.pages[0].glyphs.at(1).x, 12) << "nothing moved: " << command;
  }
}

TEST(EscpBitImage, AnImageCutShortByTheEndOfTheJobIsDropped) {
  Printer printer;
  EXPECT_TRUE(printer.Job("A" + Esc({'K', 10, 0}) + "\xFF\xFF"));
  ASSERT_EQ(printer.pages.size(), 1u);
  EXPECT_TRUE(printer.pages[0].images.empty());
  EXPECT_TRUE(printer.pages[0].dots.empty());
}

// A 9-pin image cut short by the end of the stream keeps the columns that came; the last one
// as far as its bytes did.
TEST(EscpBitImage, ANinePinImageCutShortIsDrawnAsFarAsItCame) {
  Printer printer;
  EXPECT_TRUE(printer.Job(Esc({'^', 0, 10, 0}) + Bytes({0xFF, 0x80, 0xFF})));
  ASSERT_EQ(printer.pages.size(), 1u);
  ASSERT_EQ(printer.pages[0].images.size(), 1u);
  const BitImage& image = printer.pages[0].images[0];
  EXPECT_EQ(image.columns, 2u);
  EXPECT_TRUE(HasDot(printer.pages[0].dots, image, 1, 0));
  EXPECT_FALSE(HasDot(printer.pages[0].dots, image, 1, 8)) << "the byte that did not come";
  Printer nothing_came;
  EXPECT_FALSE(nothing_came.Job(Esc({'^', 0, 10, 0})));
}

// Bands of 24-pin graphics fed by ESC J 24 join on a 24-pin printer (24/180 inch, the band's
// height) and overlap on a 9-pin one (24/216).
TEST(EscpBitImage, TwentyFourPinBandsJoinWithTheTwentyFourPinFeed) {
  const std::string band = Esc({'*', 39, 2, 0}) + std::string(6, '\xFF') + "\r" + Esc({'J', 24});
  for (const auto& [pins, gap] : {std::pair{Pins::k24, 0}, std::pair{Pins::k9, -48}}) {
    Printer printer(CodePage::k437, pins);
    printer.Job(band + band);
    ASSERT_EQ(printer.pages.size(), 1u);
    const auto& images = printer.pages[0].images;
    ASSERT_EQ(images.size(), 2u);
    const int band_end = images[0].y + images[0].rows * images[0].row_pitch;
    EXPECT_EQ(images[1].y - band_end, gap) << (pins == Pins::k24 ? 24 : 9);
  }
}

TEST(EscpBitImage, TheDumpShowsEachImageInOneLine) {
  Printer printer;
  printer.Job("\n" + Esc({'L', 3, 0}) + Bytes({0x80, 0, 0x01}));
  EXPECT_EQ(DumpPages(printer.pages),
            "page 1 1020x2376\n"
            "image 360 0 3x8 pitch 6x30 dot 10: 2 dots 949ae52e\n");
}

}  // namespace
}  // namespace catprint::escp
