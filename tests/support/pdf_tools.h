// What poppler's tools read from a PDF: the page count and size (pdfinfo) and the text as it
// is laid out on the pages (pdftotext -layout). PDFs are checked by what they show, never byte
// for byte.
#pragma once

#include <string>
#include <vector>

namespace catprint::testing {

struct PdfInfo {
  int pages = 0;
  double width_pt = 0;  // of the first page
  double height_pt = 0;
};

// Why the PDF can't be read here ("pdfinfo is not installed (Debian package poppler-utils)");
// empty when it can. A test that reads PDFs skips on this:
//   if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
std::string PdfToolsMissing();

// Pages 0 when pdfinfo cannot read the file.
PdfInfo ReadPdfInfo(const std::string& path);
// The text of every page (pages end in a form feed); empty when pdftotext fails.
std::string PdfText(const std::string& path);
// The size of one page (1-based), as pdfinfo -f N -l N reports it.
PdfInfo ReadPdfPageInfo(const std::string& path, int page);

// A word as pdftotext -bbox finds it, with its box in points from its sheet's top left.
struct PdfWord {
  std::string text;
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
  double y_max = 0;
  int page = 1;
};
// Every word of the document, page after page; empty when pdftotext fails.
std::vector<PdfWord> PdfWordBoxes(const std::string& path);

}  // namespace catprint::testing
