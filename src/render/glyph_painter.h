// Draws a page's glyphs on a cairo surface as cairo text, a run of one style on one line at a
// time. The painter keeps the scaled fonts it makes, so one painter serves all the pages drawn
// at one resolution.
#pragma once

#include <cairo.h>

#include <array>
#include <map>
#include <vector>

#include "escp/page.h"

namespace catprint::render {

class GlyphPainter {
 public:
  // Device units are points for a PDF, pixels for an image; the context's matrix stays the
  // identity, so the fonts made for one page fit the next.
  explicit GlyphPainter(double device_units_per_inch);
  ~GlyphPainter();
  GlyphPainter(const GlyphPainter&) = delete;
  GlyphPainter& operator=(const GlyphPainter&) = delete;

  // In black, the form's top left at the device origin.
  void Paint(cairo_t* cr, const escp::Page& page);

 private:
  struct Font {
    cairo_scaled_font_t* scaled = nullptr;
    double baseline = 0;                   // below the top of the line, device units
    std::array<unsigned long, 256> index;  // glyph of each code, kUnknown until first asked
  };
  static constexpr unsigned long kUnknown = ~0UL;

  Font& FontFor(std::uint16_t style, std::int16_t advance);
  unsigned long IndexOf(Font& font, std::uint8_t code);
  void DrawRun(cairo_t* cr, Font& font);
  void DrawUnderlines(cairo_t* cr, const escp::Page& page);

  double x_scale_;  // device units per 1/120 inch
  double y_scale_;  // device units per 1/216 inch
  // By advance and the style bits that choose the face and size.
  std::map<std::uint32_t, Font> fonts_;
  std::vector<cairo_glyph_t> run_;
};

}  // namespace catprint::render
