// Where each page lies on its sheet.
#pragma once

#include <optional>
#include <string_view>

#include "escp/page.h"
#include "render/render.h"

namespace catprint::render {

inline constexpr double kPointsPerInch = 72;

struct SheetSize {
  double width = 0;   // points
  double height = 0;  // points
};

// The sheet, and the form on it: its top left and how much it is scaled.
struct Placement {
  SheetSize sheet;
  double left = 0;  // points
  double top = 0;   // points
  double scale = 1;
  SheetSize form;  // the form's size on the sheet, scaled, points
};

// A form sheet is the page itself, at least one printer unit each way so that a page the
// stream left without a size still makes a sheet, and at most 200 inches, the largest page
// PDF readers take.
Placement PlacementOf(const escp::Page& page, const SheetLayout& layout);

// The margin of a fixed sheet in inches, 0 to kMaxMarginInches ("0.25").
std::optional<double> ParseMargin(std::string_view text);

}  // namespace catprint::render
