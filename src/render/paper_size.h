// The size of the sheet each page is drawn on.
#pragma once

#include "escp/page.h"
#include "render/render.h"

namespace catprint::render {

inline constexpr double kPointsPerInch = 72;

struct SheetSize {
  double width = 0;   // points
  double height = 0;  // points
};

// A form sheet is the page itself, at least one printer unit each way so that a page the
// stream left without a size still makes a sheet, and at most 200 inches, the largest page
// PDF readers take.
SheetSize SheetOf(const escp::Page& page, PaperSize paper);

}  // namespace catprint::render
