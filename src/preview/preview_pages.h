// The pages of a print run kept for the preview: each page as its character grid (escp/grid.h),
// never as a picture, made as it leaves the printer. A printer port that prints into them takes
// the same bytes as the real printer, through the same interpreter as catprint-render, and
// sends nothing anywhere. It keeps those bytes too, as the jobs came, so that one page can be
// made again and drawn as a picture (the pager's P): the run's bytes cost as much memory as the
// printer file would take on disk, a picture only while it is shown.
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

// A job of the run: its form and the bytes the printer took.
struct PrintedJob {
  platform::FormSize form;
  std::string bytes;
};

struct PreviewPages {
  std::vector<escp::PageGrid> grids;
  // The size of each page's form, 1/120 and 1/216 inch.
  std::vector<escp::Paper> forms;
  bool complete = false;  // the run has ended: no more pages come
  // The sheet of labels the forms go onto (--sheet), from label first_label of the first.
  std::optional<sheets::LabelSheet> labels;
  int first_label = 1;
  // What the pages were made of, and how.
  std::vector<PrintedJob> jobs;
  targets::RenderSettings rendering;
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

// Page index (from 0) made again from the jobs, as the printer made it; none when the jobs do
// not come that far.
std::optional<escp::Page> PageAgain(const PreviewPages& pages, std::size_t index);

// "form 8 1/2 x 11 in": the form in inches and quarters, else in hundredths.
std::string FormText(const escp::Paper& form);

}  // namespace catprint::preview
