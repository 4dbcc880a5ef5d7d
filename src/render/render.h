// Printed pages as a reader sees them: a PDF of a whole job, or one page as a PNG image. The
// text stays text in the PDF, so it can be searched and copied; both are bytes in memory, for the
// caller to write where it likes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "escp/page.h"

namespace catprint::render {

// The sheet a page is drawn on: the form itself, or a fixed paper with the form at its top left
// (what lies beyond the paper is cut off).
enum class PaperSize { kForm, kA4, kLetter };

// "form", "a4" or "letter", in any case; none for anything else.
std::optional<PaperSize> ParsePaperSize(std::string_view text);

// A PDF built page by page; each page is the size of its own sheet, so a form's pages may differ.
class PdfDocument {
 public:
  explicit PdfDocument(PaperSize paper = PaperSize::kForm);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void AddPage(const escp::Page& page);
  int PageCount() const;
  // The whole file; the document takes no more pages. A document without pages still gives a
  // PDF, of one blank sheet, but callers have no use for it.
  std::string Finish();

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  PaperSize paper_;
  int page_count_ = 0;
};

// One page as a PNG file: white paper, black antialiased ink.
std::string RenderPng(const escp::Page& page, PaperSize paper = PaperSize::kForm,
                      int dots_per_inch = 144);

}  // namespace catprint::render
