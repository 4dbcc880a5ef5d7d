// The pages of a print run kept for the preview: each page as its character grid (escp/grid.h),
// never as a picture, made as it leaves the printer. A printer port that prints into them takes
// the same bytes as the real printer, through the same interpreter as catprint-render, and
// sends nothing anywhere.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "escp/grid.h"
#include "platform/printer_port.h"
#include "sheets/label_sheet.h"
#include "targets/rendering_port.h"

namespace catprint::preview {

struct PreviewPages {
  std::vector<escp::PageGrid> grids;
  // The size of each page's form, 1/120 and 1/216 inch.
  std::vector<escp::Paper> forms;
  bool complete = false;  // the run has ended: no more pages come
  // The sheet of labels the forms go onto (--sheet), from label first_label of the first.
  std::optional<sheets::LabelSheet> labels;
  int first_label = 1;
};

// The rendering of the program's printer (its pins, its sheet of labels), which its preview
// prints with: set by main() once the options are read.
void UseProgramRendering(const targets::RenderSettings& settings);
const targets::RenderSettings& ProgramRendering();

// "9 labels on 1 Letter sheet, Avery 5196": where that many forms go on the sheets of labels.
std::string SheetsText(const sheets::LabelSheet& sheet, int first_label, std::size_t forms);

// A printer whose pages become grids in pages, up to the page limit of settings.
std::unique_ptr<targets::RenderingPort> MakePreviewPrinter(PreviewPages& pages,
                                                           const targets::RenderSettings& settings);

// "form 8 1/2 x 11 in": the form in inches and quarters, else in hundredths.
std::string FormText(const escp::Paper& form);

}  // namespace catprint::preview
