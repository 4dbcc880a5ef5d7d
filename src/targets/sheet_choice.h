// The label-sheet options both programs take (--sheet NAME, --fit, --first-label N, --offset
// DX,DY, --outlines; --sheets [PATTERN] and --label-size WxH to list them), turned into the
// rendering printer's sheet layout, with the messages of what went wrong.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "render/render.h"
#include "sheets/sheet_library.h"

namespace catprint::targets {

struct SheetOptions {
  std::optional<std::string> sheet;  // the name as given
  std::string sheet_origin;          // "FILE:LINE" when a settings file named it
  bool fit = false;
  std::optional<int> first_label;
  std::optional<std::pair<double, double>> offset;  // points
  bool outlines = false;
};

// What choosing the sheet came to: the message of a usage error (exit status 2) when there is
// one, and the lines to say on standard error either way (a template file skipped).
struct SheetChoice {
  std::string error;
  std::vector<std::string> notes;
};

// Fills the layout from the options, looking the sheet up in the machine's library (read only
// when a sheet is named). An unknown sheet offers the nearest names; without glabels-data the
// message names the package to install.
SheetChoice ApplySheetOptions(const SheetOptions& options, render::SheetLayout& layout);

// --sheets [PATTERN] [--label-size WxH]: one line a sheet on standard output. The exit status:
// 0 some were listed, 1 none matched (or none are installed, which notes says).
int ListSheets(const std::optional<std::string>& pattern,
               const std::optional<std::pair<double, double>>& label_size,
               std::vector<std::string>& notes);

// "0.1,-0.05" (inches), "2,-1mm", "2mm,0.1in": each figure may carry mm or in; a unit on the
// second alone is the unit of both. Points; none when it is no offset.
std::optional<std::pair<double, double>> ParseOffset(std::string_view text);

}  // namespace catprint::targets
