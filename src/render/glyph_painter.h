// Draws a page's glyphs on a cairo surface as cairo text, a run of one style on one line at a
// time. The painter keeps the scaled fonts it makes, so one painter serves all the pages drawn
// at one resolution and scale.
#pragma once

#include <cairo.h>

#include <array>
#include <map>
#include <unordered_map>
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

  // In black, the form's top left at (left, top) in device units, the form scaled by scale.
  void Paint(cairo_t* cr, const escp::Page& page, double left, double top, double scale);

 private:
  struct Font {
    cairo_scaled_font_t* scaled = nullptr;
    double baseline = 0;  // below the top of the line, device units
    // Glyph of each code, kUnknown until first asked: the first 256 in a table, the rest in a map.
    std::array<unsigned long, 256> low;
    std::unordered_map<char32_t, unsigned long> high;
  };
  static constexpr unsigned long kUnknown = ~0UL;

  void SetScale(double scale);
  Font& FontFor(std::uint16_t style, std::int16_t advance);
  unsigned long IndexOf(Font& font, char32_t code);
  void DrawRun(cairo_t* cr, Font& font);
  void DrawUnderlines(cairo_t* cr, const escp::Page& page);

  double units_per_inch_;
  double scale_ = 0;
  double x_scale_ = 0;  // device units per 1/120 inch
  double y_scale_ = 0;  // device units per 1/216 inch
  double left_ = 0;
  double top_ = 0;
  // By advance and the style bits that choose the face and size.
  std::map<std::uint32_t, Font> fonts_;
  std::vector<cairo_glyph_t> run_;
};

}  // namespace catprint::render
