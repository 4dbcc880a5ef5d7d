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
#include "sheets/label_sheet.h"

namespace catprint::render {

inline constexpr double kPointsPerInch = 72;

struct SheetSize {
  double width = 0;   // points
  double height = 0;  // points
};

// Laser and ink-jet printers cannot print the outer 3 to 6 mm of a sheet.
inline constexpr double kDefaultMarginInches = 0.25;
inline constexpr double kMaxMarginInches = 2;

// How the forms meet the sheets. On the form's own paper each page is a sheet of its size. On
// a fixed paper each page is a sheet, the form's top left at the margin, a form too large to
// fit inside the margin on every side scaled down, keeping its shape, until it does; a form
// that lies there unscaled and leaves room around it gets cut marks at its corners, to be cut
// out (an insert, a label on plain paper). On a sheet of labels each form goes into the next
// label (sheets/label_sheet.h), on the sheet's own paper. What lies beyond the form is cut off.
struct SheetLayout {
  SheetLayout(std::optional<SheetSize> paper_size = std::nullopt,
              double margin_inches = kDefaultMarginInches)
      : paper(paper_size), margin(margin_inches) {}
  std::optional<SheetSize> paper;  // none: the form's own
  double margin;                   // inches, 0 to kMaxMarginInches; a form sheet has none
  std::optional<sheets::LabelSheet> labels;
  int first_label = 1;  // of the first sheet, 1-based
  // A form larger than its label is scaled down to it (else the job is refused before it
  // starts: FormFitsLayout).
  bool fit = false;
  // The labels' outlines are drawn on every sheet, for trials on plain paper.
  bool outlines = false;
  // Every sheet is a calibration page: the outlines, a cross at each label's centre, rulers.
  bool calibration = false;
  // Everything printed moves by it, points (a printer that puts the page off its place).
  double offset_x = 0;
  double offset_y = 0;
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

  // The page goes onto the current sheet or starts the next one.
  void AddPage(const escp::Page& page);
  // The sheets begun so far.
  int PageCount() const;
  // Writes the end of the file; the document takes no more pages. False when the sink refused
  // a write. A document without pages still gives a PDF, of one blank sheet, but callers have
  // no use for it.
  bool Finish();

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
};

// One page as a PNG file: white paper, black antialiased ink, in 8-bit grey. Each page is a
// sheet of its own; for sheets of labels see PngSheets.
std::string RenderPng(const escp::Page& page, const SheetLayout& sheet = {},
                      int dots_per_inch = 144);

// The pages of a job on sheets of labels as PNG files, a sheet at a time.
class PngSheets {
 public:
  explicit PngSheets(const SheetLayout& sheet, int dots_per_inch = 144);
  ~PngSheets();
  PngSheets(const PngSheets&) = delete;
  PngSheets& operator=(const PngSheets&) = delete;

  // The image of the sheet the page closed (the page went onto the next one); empty while the
  // page went onto the sheet in hand.
  std::string AddPage(const escp::Page& page);
  // The image of the last sheet; empty when no page came.
  std::string Finish();

 private:
  struct Canvas;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace catprint::render
