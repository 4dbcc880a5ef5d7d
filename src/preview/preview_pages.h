// The pages of a print run kept for the preview: each page as its character grid (escp/grid.h),
// never as a picture, made as it leaves the printer. A printer port that prints into them takes
// the same bytes as the real printer, through the same interpreter as catprint-render, and
// sends nothing anywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "escp/grid.h"
#include "platform/printer_port.h"
#include "targets/rendering_port.h"

namespace catprint::preview {

struct PreviewPages {
  std::vector<escp::PageGrid> grids;
  // The size of each page's form, 1/120 and 1/216 inch.
  std::vector<escp::Paper> forms;
  bool complete = false;  // the run has ended: no more pages come
};

// A printer whose pages become grids in pages, up to the page limit of settings.
std::unique_ptr<targets::RenderingPort> MakePreviewPrinter(PreviewPages& pages,
                                                           const targets::RenderSettings& settings);

// "form 8 1/2 x 11 in": the form in inches and quarters, else in hundredths.
std::string FormText(const escp::Paper& form);

}  // namespace catprint::preview
