// Draws a whole page on a cairo surface: its bit images and its glyphs, in black, on the form's
// place on its sheet.
#pragma once

#include <cairo.h>

#include "escp/page.h"
#include "render/glyph_painter.h"
#include "render/paper_size.h"

namespace catprint::render {

// How bit images are drawn: a PDF holds each as one 1-bit image mask, at 1/720 inch across and
// one pixel a row down, for its reader to scale; an image of pixels fills the dots as one shape
// each, the overlapping dots joined, so their edges fall exactly where the head put them at any
// resolution.
enum class DotDrawing { kMask, kShape };

class PagePainter {
 public:
  // Device units are points for a PDF, pixels for an image.
  PagePainter(double device_units_per_inch, DotDrawing dots);

  // What lies beyond the form is cut off.
  void Paint(cairo_t* cr, const escp::Page& page, const Placement& at);

 private:
  double units_per_inch_;
  DotDrawing dots_;
  GlyphPainter glyphs_;
};

}  // namespace catprint::render
