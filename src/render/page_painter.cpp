#include "render/page_painter.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace catprint::render {
namespace {

// Sets count pixels of an A1 row from the first; cairo packs them into 32-bit words, the first
// pixel in the low bit on a little-endian machine and in the high bit on a big-endian one.
void SetPixels(std::uint32_t* row, int first, int count) {
  for (int x = first, end = first + count; x < end;) {
    const int bit = x % 32;
    const int n = std::min(32 - bit, end - x);
    const std::uint32_t ones = n == 32 ? ~0u : (1u << n) - 1;
    row[x / 32] |=
        std::endian::native == std::endian::little ? ones << bit : ones << (32 - bit - n);
    x += n;
  }
}

}  // namespace

cairo_surface_t* BitImageMask(const escp::Page& page, const escp::BitImage& image) {
  const int width = static_cast<int>((image.columns - 1) * image.column_pitch + image.dot_width);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, image.rows);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int row = 0; row < image.rows; ++row) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(data + std::size_t(stride) * row);
    for (std::uint32_t column = 0; column < image.columns; ++column) {
      if (escp::HasDot(page.dots, image, column, row)) {
        SetPixels(pixels, static_cast<int>(column * image.column_pitch), image.dot_width);
      }
    }
  }
  cairo_surface_mark_dirty(mask);
  return mask;
}

PagePainter::PagePainter(double device_units_per_inch, cairo_filter_t image_filter)
    : units_per_inch_(device_units_per_inch),
      image_filter_(image_filter),
      glyphs_(device_units_per_inch) {}

void PagePainter::Paint(cairo_t* cr, const escp::Page& page, const Placement& at) {
  const double device = units_per_inch_ / kPointsPerInch;
  const double left = at.left * device;
  const double top = at.top * device;
  cairo_save(cr);
  cairo_rectangle(cr, left, top, at.form.width * device, at.form.height * device);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const double fine_x = units_per_inch_ * at.scale / escp::kFineUnitsPerInchX;
  const double fine_y = units_per_inch_ * at.scale / escp::kFineUnitsPerInchY;
  for (const escp::BitImage& image : page.images) {
    cairo_surface_t* mask = BitImageMask(page, image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, image_filter_);
    cairo_save(cr);
    cairo_translate(cr, left + image.x * fine_x, top + image.y * fine_y);
    cairo_scale(cr, fine_x, image.row_pitch * fine_y);
    cairo_mask(cr, pattern);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
  }
  glyphs_.Paint(cr, page, left, top, at.scale);
  cairo_restore(cr);
}

}  // namespace catprint::render
