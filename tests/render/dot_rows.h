// Bit images of known geometry for the renderers' tests: two dots of one pin, ten columns
// apart, in every density the printer draws. Drawn at 720 dots an inch, a pixel across is
// 1/720 inch (one fine unit) and a pixel down is 1/720 inch (three fine units), so every dot
// lands on whole pixels.
#pragma once

#include <string>
#include <vector>

#include "escp/page.h"
#include "escp/printer.h"

namespace catprint::render::testing {

inline constexpr int kDotsPerInch = 720;
// A form of 1 × 1/2 inch: 720 × 360 pixels.
inline constexpr escp::Paper kSmallForm{120, 108};

struct DotRow {
  std::string name;
  std::string stream;
  int pitch;      // pixels from one column to the next
  int dot_width;  // pixels
  int top;        // of the dots, pixels
  int height;     // pixels
};

// Columns 0 and 10 of a command of `bytes` bytes a column, the dot in byte `at` (mask bit).
inline std::string TwoDots(std::string command, int bytes, int at, int bit) {
  for (int column = 0; column < 11; ++column) {
    for (int b = 0; b < bytes; ++b) {
      command += static_cast<char>((column == 0 || column == 10) && b == at ? bit : 0);
    }
  }
  return command;
}

inline std::vector<DotRow> DotRows() {
  using escp::Esc;
  std::vector<DotRow> rows = {
      {"ESC K", TwoDots(Esc({'K', 11, 0}), 1, 0, 0x80), 12, 10, 0, 10},
      {"ESC L", TwoDots(Esc({'L', 11, 0}), 1, 0, 0x80), 6, 10, 0, 10},
      {"ESC Y", TwoDots(Esc({'Y', 11, 0}), 1, 0, 0x80), 6, 10, 0, 10},
      {"ESC Z", TwoDots(Esc({'Z', 11, 0}), 1, 0, 0x80), 3, 10, 0, 10},
      {"ESC * 4", TwoDots(Esc({'*', 4, 11, 0}), 1, 0, 0x80), 9, 10, 0, 10},
      {"ESC * 5", TwoDots(Esc({'*', 5, 11, 0}), 1, 0, 0x80), 10, 10, 0, 10},
      {"ESC * 6", TwoDots(Esc({'*', 6, 11, 0}), 1, 0, 0x80), 8, 10, 0, 10},
      {"ESC * 7", TwoDots(Esc({'*', 7, 11, 0}), 1, 0, 0x01), 5, 10, 70, 10},   // pin 8
      {"ESC ^ 0", TwoDots(Esc({'^', 0, 11, 0}), 2, 1, 0x80), 12, 10, 80, 10},  // pin 9
      {"ESC * 32", TwoDots(Esc({'*', 32, 11, 0}), 3, 0, 0x80), 12, 6, 0, 4},
      {"ESC * 39", TwoDots(Esc({'*', 39, 11, 0}), 3, 2, 0x01), 4, 6, 92, 4},  // pin 24
      {"ESC * 40", TwoDots(Esc({'*', 40, 11, 0}), 3, 0, 0x80), 2, 6, 0, 4},
  };
  // Raster: 11 dots at 360 an inch in one row of 2 bytes, the dots as wide as they are apart.
  rows.push_back(
      {"ESC .", Esc({'.', 0, 10, 10, 1, 11, 0}) + escp::Bytes({0x80, 0x20}), 2, 2, 0, 2});
  return rows;
}

}  // namespace catprint::render::testing
