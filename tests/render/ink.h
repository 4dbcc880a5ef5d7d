// The ink of a rendered page, pixel by pixel, for measuring where marks landed: decoded from our
// PNG, or from a PDF page as poppler's pdftoppm draws it.
#pragma once

#include <cairo.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

namespace catprint::render::testing {

// How dark each pixel is, 0 (paper) to 255 (full ink).
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<int> darkness;

  int At(int x, int y) const { return darkness[static_cast<std::size_t>(y) * width + x]; }
  bool Inked(int x, int y) const { return At(x, y) >= 128; }
  long Total() const {
    long total = 0;
    for (int d : darkness) total += d;
    return total;
  }
};

// The smallest box holding every pixel darker than half ink.
struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = -1;
  int bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

inline Box InkedBox(const Ink& ink) {
  Box box;
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (!ink.Inked(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

// Stretches of inked pixels as [first, end): along row y, or down column x.
using Runs = std::vector<std::pair<int, int>>;
inline Runs RunsOf(int length, auto inked) {
  Runs runs;
  for (int i = 0; i < length; ++i) {
    if (!inked(i)) continue;
    if (!runs.empty() && runs.back().second == i) {
      runs.back().second = i + 1;
    } else {
      runs.push_back({i, i + 1});
    }
  }
  return runs;
}
inline Runs RowRuns(const Ink& ink, int y) {
  return RunsOf(ink.width, [&](int x) { return ink.Inked(x, y); });
}
inline Runs ColumnRuns(const Ink& ink, int x) {
  return RunsOf(ink.height, [&](int y) { return ink.Inked(x, y); });
}
// Stretches of columns with any ink: one a glyph, for glyphs apart.
inline Runs InkedColumns(const Ink& ink) {
  return RunsOf(ink.width, [&](int x) {
    for (int y = 0; y < ink.height; ++y) {
      if (ink.Inked(x, y)) return true;
    }
    return false;
  });
}

struct PngReader {
  const std::string& bytes;
  std::size_t at = 0;
};

inline cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  PngReader& reader = *static_cast<PngReader*>(closure);
  if (reader.bytes.size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.bytes.data() + reader.at, length);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

// An empty Ink when the bytes are no PNG.
inline Ink DecodePng(const std::string& png) {
  PngReader reader{png};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  Ink ink;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* rgb =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                   cairo_image_surface_get_height(image));
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(rgb);
    ink.width = cairo_image_surface_get_width(rgb);
    ink.height = cairo_image_surface_get_height(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    const int stride = cairo_image_surface_get_stride(rgb);
    for (int y = 0; y < ink.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < ink.width; ++x) ink.darkness.push_back(255 - (row[x] & 0xFF));
    }
    cairo_surface_destroy(rgb);
  }
  cairo_surface_destroy(image);
  return ink;
}

// The first page of a PDF file as pdftoppm draws it in grey; empty when it cannot.
inline Ink RenderPdfPage(const std::string& pdf, int dots_per_inch) {
  const catprint::testing::ScratchDir dir("render_ppm");
  const std::string out = dir.PathOf("page");
  const std::string command = "pdftoppm -gray -singlefile -r " + std::to_string(dots_per_inch) +
                              " '" + pdf + "' '" + out + "' 2>/dev/null";
  Ink ink;
  if (std::system(command.c_str()) != 0) return ink;
  const std::string pgm = catprint::testing::FileText(out + ".pgm");
  int width = 0;
  int height = 0;
  int max = 0;
  int header = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &max, &header) != 3 ||
      max != 255 ||
      pgm.size() < static_cast<std::size_t>(header + 1) + std::size_t(width) * height) {
    return ink;
  }
  ink.width = width;
  ink.height = height;
  const auto* pixels = reinterpret_cast<const unsigned char*>(pgm.data() + header + 1);
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
    ink.darkness.push_back(255 - pixels[i]);
  }
  return ink;
}

}  // namespace catprint::render::testing
