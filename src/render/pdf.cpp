#include <cairo-pdf.h>

#include "render/page_painter.h"
#include "render/paper_size.h"
#include "render/render.h"

namespace catprint::render {
namespace {

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  const ByteSink& sink = *static_cast<const ByteSink*>(closure);
  return sink(std::string_view(reinterpret_cast<const char*>(data), length))
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

struct PdfDocument::Surface {
  explicit Surface(const SheetLayout& layout, ByteSink to) : sheet(layout), sink(std::move(to)) {}
  SheetLayout sheet;
  ByteSink sink;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PagePainter painter{kPointsPerInch, DotDrawing::kMask};
};

PdfDocument::PdfDocument(const SheetLayout& sheet, ByteSink sink)
    : surface_(std::make_unique<Surface>(sheet, std::move(sink))) {
  // Each page sets its own size; this is the size of a document without pages.
  surface_->surface = cairo_pdf_surface_create_for_stream(WriteToSink, &surface_->sink, 612, 792);
  surface_->cr = cairo_create(surface_->surface);
}

PdfDocument::~PdfDocument() {
  cairo_destroy(surface_->cr);
  cairo_surface_destroy(surface_->surface);
}

void PdfDocument::AddPage(const escp::Page& page) {
  const Placement placement = PlacementOf(page, surface_->sheet);
  cairo_pdf_surface_set_size(surface_->surface, placement.sheet.width, placement.sheet.height);
  surface_->painter.Paint(surface_->cr, page, placement);
  cairo_show_page(surface_->cr);
  ++page_count_;
}

int PdfDocument::PageCount() const {
  return page_count_;
}

bool PdfDocument::Finish() {
  cairo_surface_finish(surface_->surface);
  return cairo_surface_status(surface_->surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace catprint::render
