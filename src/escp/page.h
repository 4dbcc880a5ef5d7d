// What the printer puts on paper: pages of placed glyphs with their style and the bit images
// printed on them, in the printer's own integer units, so that nothing drifts however long the
// run. Renderers only read these.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace catprint::escp {

// Horizontal positions and widths of glyphs in 1/120 inch, vertical ones in 1/216 inch.
inline constexpr int kUnitsPerInchX = 120;
inline constexpr int kUnitsPerInchY = 216;
// Bit images lie on a finer grid that holds every density exactly: 1/720 inch across (dots 60
// to 360 an inch), 1/2160 inch down (the 9-pin head's 1/72 inch, the 24-pin head's 1/180, raster
// rows of 1/360 and 1/720, paper feeds of 1/216).
inline constexpr int kFineUnitsPerInchX = 720;
inline constexpr int kFineUnitsPerInchY = 2160;
inline constexpr int kFinePerUnitX = kFineUnitsPerInchX / kUnitsPerInchX;  // 6
inline constexpr int kFinePerUnitY = kFineUnitsPerInchY / kUnitsPerInchY;  // 10

// Style bits of a glyph.
enum Style : std::uint16_t {
  kEmphasized = 1 << 0,
  kDoubleStrike = 1 << 1,
  kItalic = 1 << 2,
  kUnderline = 1 << 3,
  kSuperscript = 1 << 4,
  kSubscript = 1 << 5,
  kDoubleWidth = 1 << 6,
  kCondensed = 1 << 7,
  kDoubleHeight = 1 << 8,  // twice as tall, downwards from the top of the line
};

struct Glyph {
  std::int32_t x = 0;        // left edge of the character cell, from the paper's left edge
  std::int32_t y = 0;        // top of the print line, from the top of the page
  char32_t code = 0;         // the character printed, as Unicode
  std::int16_t advance = 0;  // width of the character cell (the pitch, doubled for double width)
  std::uint16_t style = 0;   // Style bits
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The dots one graphics command printed, as the stream sent them: one bit a dot, set for ink.
// Every dot is as tall as the rows are apart; it is dot_width wide, which is more than the
// columns are apart where a head's dots overlap (a 9-pin dot is 1/72 inch across, whatever the
// density).
struct BitImage {
  std::int32_t x = 0;  // left edge of the first column, 1/720 inch from the paper's left edge
  std::int32_t y = 0;  // top of the first row, 1/2160 inch from the top of the page
  std::uint32_t columns = 0;
  std::uint16_t rows = 0;
  std::uint16_t column_pitch = 1;  // 1/720 inch
  std::uint16_t row_pitch = 1;     // 1/2160 inch
  std::uint16_t dot_width = 1;     // 1/720 inch
  // By columns (a head's graphics): (rows + 7) / 8 bytes a column, its top dot in the high bit
  // of the first byte. By rows (raster graphics): `stride` bytes a row, its first dot in the
  // high bit of the first byte.
  bool by_rows = false;
  std::uint32_t stride = 0;  // by rows: bytes a row (the row may hold dots past the last column)
  std::uint32_t offset = 0;  // of the first byte in Page::dots
  friend bool operator==(const BitImage&, const BitImage&) = default;
};

// One sheet of the form: its size and what was printed on it, in the order it was printed
// (an overprinted cell holds two glyphs).
struct Page {
  std::int32_t width = 0;   // 1/120 inch
  std::int32_t length = 0;  // 1/216 inch
  std::vector<Glyph> glyphs;
  std::vector<BitImage> images;
  std::vector<std::uint8_t> dots;  // the bytes of every image, one after another
  // The step of the page's last line feed, 1/2160 inch; 0 when none fed it.
  std::int32_t line_spacing = 0;

  bool Marked() const { return !glyphs.empty() || !images.empty(); }
};

// Whether the image has a dot at (column, row); both must lie inside the image.
inline bool HasDot(std::span<const std::uint8_t> dots, const BitImage& image, std::uint32_t column,
                   int row) {
  const std::size_t at =
      image.by_rows ? image.offset + std::size_t{image.stride} * row + column / 8
                    : image.offset + std::size_t{column} * ((image.rows + 7) / 8) + row / 8;
  const int bit = image.by_rows ? static_cast<int>(column % 8) : row % 8;
  return (dots[at] & (0x80 >> bit)) != 0;
}

// The paper a job is printed on: the form size in printer units.
struct Paper {
  std::int32_t width = 0;   // 1/120 inch
  std::int32_t length = 0;  // 1/216 inch
};

}  // namespace catprint::escp
