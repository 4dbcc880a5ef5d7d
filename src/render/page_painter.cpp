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

// The dots of one row that touch or overlap, as one span each, in fine units from the image's
// left edge: handed to add(first, end).
template <typename AddSpan>
void ForEachSpan(const escp::Page& page, const escp::BitImage& image, int row, AddSpan add) {
  int first = 0;
  int end = -1;  // no span yet
  for (std::uint32_t column = 0; column < image.columns; ++column) {
    if (!escp::HasDot(page.dots, image, column, row)) continue;
    const int left = static_cast<int>(column * image.column_pitch);
    if (end >= left) {
      end = left + image.dot_width;
      continue;
    }
    if (end >= 0) add(first, end);
    first = left;
    end = left + image.dot_width;
  }
  if (end >= 0) add(first, end);
}

// The image as a 1-bit mask at 1/720 inch across and one pixel a row down: each dot its own
// width, the dots that overlap one mark.
cairo_surface_t* BitImageMask(const escp::Page& page, const escp::BitImage& image) {
  const int width = static_cast<int>((image.columns - 1) * image.column_pitch + image.dot_width);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, image.rows);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int row = 0; row < image.rows; ++row) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(data + std::size_t(stride) * row);
    ForEachSpan(page, image, row,
                [&](int first, int end) { SetPixels(pixels, first, end - first); });
  }
  cairo_surface_mark_dirty(mask);
  return mask;
}

void MaskImage(cairo_t* cr, const escp::Page& page, const escp::BitImage& image) {
  cairo_surface_t* mask = BitImageMask(page, image);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_scale(cr, 1, image.row_pitch);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(mask);
}

void FillImage(cairo_t* cr, const escp::Page& page, const escp::BitImage& image) {
  for (int row = 0; row < image.rows; ++row) {
    ForEachSpan(page, image, row, [&](int first, int end) {
      cairo_rectangle(cr, first, row * image.row_pitch, end - first, image.row_pitch);
    });
  }
  cairo_fill(cr);
}

}  // namespace

PagePainter::PagePainter(double device_units_per_inch, DotDrawing dots)
    : units_per_inch_(device_units_per_inch), dots_(dots), glyphs_(device_units_per_inch) {}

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
  // Each image in its own fine units: 1/720 inch across, 1/2160 inch down from its top left.
  for (const escp::BitImage& image : page.images) {
    cairo_save(cr);
    cairo_translate(cr, left + image.x * fine_x, top + image.y * fine_y);
    cairo_scale(cr, fine_x, fine_y);
    if (dots_ == DotDrawing::kMask) {
      MaskImage(cr, page, image);
    } else {
      FillImage(cr, page, image);
    }
    cairo_restore(cr);
  }
  glyphs_.Paint(cr, page, left, top, at.scale);
  cairo_restore(cr);
}

}  // namespace catprint::render
