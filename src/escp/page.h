// What the printer puts on paper: pages of placed glyphs with their style, in the printer's own
// integer units, so that nothing drifts however long the run. Renderers only read these.
#pragma once

#include <cstdint>
#include <vector>

namespace catprint::escp {

// Horizontal positions and widths in 1/120 inch, vertical ones in 1/216 inch.
inline constexpr int kUnitsPerInchX = 120;
inline constexpr int kUnitsPerInchY = 216;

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
};

struct Glyph {
  std::int32_t x = 0;        // left edge of the character cell, from the paper's left edge
  std::int32_t y = 0;        // top of the print line, from the top of the page
  std::int16_t advance = 0;  // width of the character cell (the pitch, doubled for double width)
  std::uint8_t code = 0;     // code page 437
  std::uint16_t style = 0;   // Style bits
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// One sheet of the form: its size and what was printed on it, in the order it was printed
// (an overprinted cell holds two glyphs).
struct Page {
  std::int32_t width = 0;   // 1/120 inch
  std::int32_t length = 0;  // 1/216 inch
  std::vector<Glyph> glyphs;
};

// The paper a job is printed on: the form size in printer units.
struct Paper {
  std::int32_t width = 0;   // 1/120 inch
  std::int32_t length = 0;  // 1/216 inch
};

}  // namespace catprint::escp
