// Printed pages as a reader sees them: a PDF of a whole job, or one page as a PNG image. The
// text stays text in the PDF, so it can be searched and copied; the bit images are one image
// mask each. The PDF goes to the caller's sink as it is made, page by page; a PNG is bytes in
// memory, for the caller to write where it likes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "escp/page.h"

namespace catprint::render {

// The sheet a page is drawn on: the form itself, or a fixed paper.
enum class PaperSize { kForm, kA4, kLetter };

// "form", "a4" or "letter", in any case; none for anything else.
std::optional<PaperSize> ParsePaperSize(std::string_view text);

// Laser and ink-jet printers cannot print the outer 3 to 6 mm of a sheet.
inline constexpr double kDefaultMarginInches = 0.25;
inline constexpr double kMaxMarginInches = 2;

// How the form meets the sheet. On a fixed paper the form's top left sits at the margin, and a
// form too large to fit inside the margin on every side is scaled down, keeping its shape, until
// it does. What lies beyond the form is cut off.
struct SheetLayout {
  SheetLayout(PaperSize paper_size = PaperSize::kForm, double margin_inches = kDefaultMarginInches)
      : paper(paper_size), margin(margin_inches) {}
  PaperSize paper;
  double margin;  // inches, 0 to kMaxMarginInches; a form sheet has none
};

// Takes the next bytes of a file; false when they cannot be written (the document then stops).
using ByteSink = std::function<bool(std::string_view)>;

// A PDF built page by page and written as it goes; each page is the size of its own sheet, so a
// form's pages may differ.
class PdfDocument {
 public:
  PdfDocument(const SheetLayout& sheet, ByteSink sink);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void AddPage(const escp::Page& page);
  int PageCount() const;
  // Writes the end of the file; the document takes no more pages. False when the sink refused
  // a write. A document without pages still gives a PDF, of one blank sheet, but callers have
  // no use for it.
  bool Finish();

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
  int page_count_ = 0;
};

// One page as a PNG file: white paper, black antialiased ink, in 8-bit grey.
std::string RenderPng(const escp::Page& page, const SheetLayout& sheet = {},
                      int dots_per_inch = 144);

}  // namespace catprint::render
