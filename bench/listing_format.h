// The listing the print benchmarks print: name, size, date and a 40-column comment in one
// column of 80 characters, 66 lines to the form on 8 1/2 × 11 inch paper, page headers on,
// every volume.
#pragma once

#include "settings/program_settings.h"

namespace catprint::bench {

inline void UseListingFormat() {
  Settings = DefaultSettings();
  // The widths also hold the line (80 characters), the columns (1) and the form (66 lines).
  Settings.StartCol = {0, 1, 15, 23, 32, 0, 0, 0};
  Settings.Width = {0, 13, 7, 8, 40, 80, 1, 66};
  Settings.Selected = {' ', '*', '*', '*', '*', '*', '*', '*'};
  Settings.PageHeader = true;
  Settings.FormWidthInches = 8;
  Settings.FormWidthQuarters = 2;
  Settings.FormLengthInches = 11;
  Settings.FormLengthQuarters = 0;
}

}  // namespace catprint::bench
