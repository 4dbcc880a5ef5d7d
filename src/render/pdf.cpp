#include <cairo-pdf.h>

#include "render/page_painter.h"
#include "render/paper_size.h"
#include "render/render.h"
#include "render/sheet_marks.h"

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
  explicit Surface(const SheetLayout& layout, ByteSink to)
      : sheet(layout), sink(std::move(to)), filler(sheet) {}
  SheetLayout sheet;
  ByteSink sink;
  SheetFiller filler;
  int sheets = 0;
  bool sheet_open = false;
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
  Surface& s = *surface_;
  const SheetFiller::Step step = s.filler.Next(page);
  if (step.new_sheet) {
    if (s.sheet_open) cairo_show_page(s.cr);
    const SheetSize sheet =
        s.sheet.labels ? SheetSize{s.sheet.labels->paper_width, s.sheet.labels->paper_height}
                       : step.at->sheet;
    cairo_pdf_surface_set_size(s.surface, sheet.width, sheet.height);
    PaintSheetMarks(s.cr, s.sheet, 1);
    s.sheet_open = true;
    ++s.sheets;
  }
  if (!step.at) return;
  s.painter.Paint(s.cr, page, *step.at);
  PaintCutMarks(s.cr, *step.at, 1);
}

int PdfDocument::PageCount() const {
  return surface_->sheets;
}

bool PdfDocument::Finish() {
  if (surface_->sheet_open) cairo_show_page(surface_->cr);
  surface_->sheet_open = false;
  cairo_surface_finish(surface_->surface);
  return cairo_surface_status(surface_->surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace catprint::render
