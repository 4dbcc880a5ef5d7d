// Pages made by hand for the renderer's tests, as the printer would leave them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "escp/page.h"
#include "escp/printer.h"
#include "formats/cp437.h"

namespace catprint::render::testing {

inline constexpr int kPica = 12;            // 1/120 inch: 10 characters an inch
inline constexpr int kSixthInch = 36;       // 1/216 inch: the usual line spacing
inline constexpr int kEighthInch = 27;      // the spacing box frames are printed at
inline constexpr int kLetterWidth = 1020;   // 8.5 inch
inline constexpr int kLetterLength = 2376;  // 11 inch

inline escp::Page BlankPage(int width = kLetterWidth, int length = kLetterLength) {
  escp::Page page;
  page.width = width;
  page.length = length;
  return page;
}

// The pages the printer makes of a stream, printed on the paper.
inline std::vector<escp::Page> Print(std::string_view stream, escp::Paper paper) {
  escp::Printer printer;
  printer.Job(stream, paper);
  return std::move(printer.pages);
}

// cp437 text in cells of one advance from x, on the line whose top is y.
inline void PutText(escp::Page& page, int x, int y, std::string_view cp437, std::uint16_t style = 0,
                    int advance = kPica) {
  for (char c : cp437) {
    page.glyphs.push_back({x, y, formats::Cp437Glyph(static_cast<std::uint8_t>(c)),
                           static_cast<std::int16_t>(advance), style});
    x += advance;
  }
}

// What a reader of the page sees for cp437 text, as UTF-8.
inline std::string Utf8Of(std::string_view cp437) {
  std::string out;
  for (char c : cp437) formats::AppendCp437Utf8(out, static_cast<std::uint8_t>(c));
  return out;
}

// Every code in every combination of style bits, on lines that overlap: 65,536 glyphs.
inline escp::Page EveryCodeInEveryStyle() {
  escp::Page page = BlankPage();
  for (int style = 0; style < 256; ++style) {
    const int advance = (style & escp::kDoubleWidth) != 0 ? 2 * kPica : kPica;
    for (int code = 0; code < 256; ++code) {
      page.glyphs.push_back({code % 64 * 16, style * 9 + code / 64 * 2,
                             formats::Cp437Glyph(static_cast<std::uint8_t>(code)),
                             static_cast<std::int16_t>(advance),
                             static_cast<std::uint16_t>(style)});
    }
  }
  return page;
}

// Glyphs that leave no mark: underlined text past every edge of a letter sheet and at the ends
// of the coordinates, and cells of no width.
inline escp::Page NothingOnThePaper() {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  constexpr int kMin = std::numeric_limits<std::int32_t>::min();
  escp::Page page = BlankPage();
  PutText(page, -500, -500, "lost", escp::kUnderline);
  PutText(page, kLetterWidth, 0, "lost", escp::kUnderline);
  PutText(page, 0, kLetterLength, "lost", escp::kUnderline);
  PutText(page, 100000, 100000, "lost", escp::kUnderline);
  PutText(page, kMax - 100, kMax - 100, "lost", escp::kUnderline);
  PutText(page, kMin, kMin, "lost", escp::kUnderline);
  PutText(page, 0, 0, "lost", escp::kUnderline, 0);
  PutText(page, 120, 0, "lost", escp::kUnderline, -12);
  return page;
}

}  // namespace catprint::render::testing
