// Where each page lies on its sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "escp/page.h"
#include "render/render.h"

namespace catprint::render {

// The sheet, and the form on it: its top left and how much it is scaled.
struct Placement {
  SheetSize sheet;
  double left = 0;  // points
  double top = 0;   // points
  double scale = 1;
  SheetSize form;  // the form's size on the sheet, scaled, points
  // The form is to be cut out of a plain sheet: marks at its corners.
  bool cut_marks = false;
};

// The size of a page's form in points: at least one printer unit each way, so that a page the
// stream left without a size still makes a sheet, and at most 200 inches, the largest page PDF
// readers take.
SheetSize FormOf(const escp::Page& page);

// Where a page goes when each page is a sheet (the form's own paper or a fixed one).
Placement PlacementOf(const escp::Page& page, const SheetLayout& layout);

// The forms of a job one after another: on a sheet of labels each into the next label, a new
// sheet when one is full; else each page a sheet of its own.
class SheetFiller {
 public:
  explicit SheetFiller(const SheetLayout& layout) : layout_(layout) {}
  struct Step {
    bool new_sheet = true;              // the page starts a sheet (the one before, if any, is done)
    std::optional<Placement> at;        // none: a form that fits no label, not drawn
    std::optional<sheets::Area> label;  // on a sheet of labels: the label, offset applied
  };
  Step Next(const escp::Page& page);

 private:
  const SheetLayout& layout_;
  std::int64_t forms_ = 0;
  std::int64_t sheet_ = -1;
};

// Whether a form of width × height points goes into the layout's labels; a refusal naming both
// sizes when it does not. Always true without labels.
bool FormFitsLayout(const SheetLayout& layout, SheetSize form, std::string& refusal);
// When the offset puts what is printed (the labels, or the form on a fixed sheet) past the
// paper's edge, a warning that says by how much; empty when all stays on the paper.
std::string OffsetWarning(const SheetLayout& layout, SheetSize form);

// The margin of a fixed sheet in inches, 0 to kMaxMarginInches ("0.25").
std::optional<double> ParseMargin(std::string_view text);

}  // namespace catprint::render
