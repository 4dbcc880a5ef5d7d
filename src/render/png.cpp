#include "render/render.h"

#include <algorithm>
#include <cmath>

#include "render/glyph_painter.h"
#include "render/paper_size.h"
#include "render/string_sink.h"

namespace catprint::render {
namespace {

// The largest image cairo makes; a longer sheet is cut off at it.
constexpr int kMaxPixels = 32767;

int Pixels(double points, int dots_per_inch) {
  const double pixels = std::ceil(points * dots_per_inch / kPointsPerInch);
  return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(kMaxPixels)));
}

}  // namespace

std::string RenderPng(const escp::Page& page, PaperSize paper, int dots_per_inch) {
  dots_per_inch = std::max(dots_per_inch, 1);
  const SheetSize sheet = SheetOf(page, paper);
  cairo_surface_t* surface = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, Pixels(sheet.width, dots_per_inch), Pixels(sheet.height, dots_per_inch));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  GlyphPainter(dots_per_inch).Paint(cr, page);
  cairo_destroy(cr);
  std::string bytes;
  cairo_surface_write_to_png_stream(surface, AppendToString, &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

}  // namespace catprint::render
