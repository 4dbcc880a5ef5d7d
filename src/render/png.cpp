#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <vector>

#include "render/page_painter.h"
#include "render/paper_size.h"
#include "render/render.h"
#include "render/sheet_marks.h"

namespace catprint::render {
namespace {

// The largest image cairo makes; a longer sheet is cut off at it.
constexpr int kMaxPixels = 32767;

int Pixels(double points, int dots_per_inch) {
  const double pixels = std::ceil(points * dots_per_inch / kPointsPerInch);
  return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(kMaxPixels)));
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void Flush(png_structp) {}

// The ink of an A8 surface as a grey PNG, written for speed: a page is mostly white paper,
// which zlib's fastest level packs as tightly as its slower ones. Nothing in here may need a
// destructor: libpng leaves by longjmp on an error (which only a failed allocation can cause).
bool WriteGreyPng(cairo_surface_t* ink, std::string& out, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int width = cairo_image_surface_get_width(ink);
  const int height = cairo_image_surface_get_height(ink);
  const int stride = cairo_image_surface_get_stride(ink);
  const unsigned char* data = cairo_image_surface_get_data(ink);
  png_set_write_fn(png, &out, AppendToString, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const unsigned char* alpha = data + static_cast<std::size_t>(stride) * y;
    for (int x = 0; x < width; ++x) row[x] = static_cast<png_byte>(255 - alpha[x]);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The ink of a sheet, as coverage: white paper is no ink.
cairo_surface_t* InkSurface(SheetSize sheet, int dots_per_inch) {
  return cairo_image_surface_create(CAIRO_FORMAT_A8, Pixels(sheet.width, dots_per_inch),
                                    Pixels(sheet.height, dots_per_inch));
}

std::string PngOf(cairo_surface_t* ink) {
  cairo_surface_flush(ink);
  std::string bytes;
  std::vector<png_byte> row(static_cast<std::size_t>(cairo_image_surface_get_width(ink)));
  if (!WriteGreyPng(ink, bytes, row)) bytes.clear();
  return bytes;
}

}  // namespace

std::string RenderPng(const escp::Page& page, const SheetLayout& sheet, int dots_per_inch) {
  dots_per_inch = std::max(dots_per_inch, 1);
  const Placement placement = PlacementOf(page, sheet);
  cairo_surface_t* ink = InkSurface(placement.sheet, dots_per_inch);
  cairo_t* cr = cairo_create(ink);
  PagePainter(dots_per_inch, DotDrawing::kShape).Paint(cr, page, placement);
  PaintCutMarks(cr, placement, dots_per_inch / kPointsPerInch);
  cairo_destroy(cr);
  std::string bytes = PngOf(ink);
  cairo_surface_destroy(ink);
  return bytes;
}

struct PngSheets::Canvas {
  Canvas(const SheetLayout& layout, int dpi)
      : sheet(layout), filler(sheet), dots_per_inch(dpi), painter(dpi, DotDrawing::kShape) {}
  ~Canvas() { Close(); }
  // The image of the sheet in hand, which goes; empty when there is none.
  std::string Close() {
    if (ink == nullptr) return {};
    cairo_destroy(cr);
    std::string bytes = PngOf(ink);
    cairo_surface_destroy(ink);
    ink = nullptr;
    cr = nullptr;
    return bytes;
  }
  SheetLayout sheet;
  SheetFiller filler;
  int dots_per_inch;
  PagePainter painter;
  cairo_surface_t* ink = nullptr;
  cairo_t* cr = nullptr;
};

PngSheets::PngSheets(const SheetLayout& sheet, int dots_per_inch)
    : canvas_(std::make_unique<Canvas>(sheet, std::max(dots_per_inch, 1))) {}

PngSheets::~PngSheets() = default;

std::string PngSheets::AddPage(const escp::Page& page) {
  Canvas& c = *canvas_;
  const SheetFiller::Step step = c.filler.Next(page);
  std::string closed;
  if (step.new_sheet || c.ink == nullptr) {
    closed = c.Close();
    const SheetSize paper =
        c.sheet.labels ? SheetSize{c.sheet.labels->paper_width, c.sheet.labels->paper_height}
                       : step.at->sheet;
    c.ink = InkSurface(paper, c.dots_per_inch);
    c.cr = cairo_create(c.ink);
    PaintSheetMarks(c.cr, c.sheet, c.dots_per_inch / kPointsPerInch);
  }
  if (step.at) {
    c.painter.Paint(c.cr, page, *step.at);
    PaintCutMarks(c.cr, *step.at, c.dots_per_inch / kPointsPerInch);
  }
  return closed;
}

std::string PngSheets::Finish() {
  return canvas_->Close();
}

}  // namespace catprint::render
