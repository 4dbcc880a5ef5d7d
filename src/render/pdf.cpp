#include "render/render.h"

#include <cairo-pdf.h>

#include "render/glyph_painter.h"
#include "render/paper_size.h"
#include "render/string_sink.h"

namespace catprint::render {

struct PdfDocument::Surface {
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  GlyphPainter painter{kPointsPerInch};
};

PdfDocument::PdfDocument(PaperSize paper) : surface_(std::make_unique<Surface>()), paper_(paper) {
  const SheetSize sheet = SheetOf({}, paper);
  surface_->surface = cairo_pdf_surface_create_for_stream(AppendToString, &surface_->bytes,
                                                          sheet.width, sheet.height);
  surface_->cr = cairo_create(surface_->surface);
}

PdfDocument::~PdfDocument() {
  cairo_destroy(surface_->cr);
  cairo_surface_destroy(surface_->surface);
}

void PdfDocument::AddPage(const escp::Page& page) {
  const SheetSize sheet = SheetOf(page, paper_);
  cairo_pdf_surface_set_size(surface_->surface, sheet.width, sheet.height);
  surface_->painter.Paint(surface_->cr, page);
  cairo_show_page(surface_->cr);
  ++page_count_;
}

int PdfDocument::PageCount() const {
  return page_count_;
}

std::string PdfDocument::Finish() {
  cairo_surface_finish(surface_->surface);
  return std::move(surface_->bytes);
}

}  // namespace catprint::render
