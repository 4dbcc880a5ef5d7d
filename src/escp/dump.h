// Printed pages as text, for tests to compare exactly and for reading a run by eye.
//
//   page 1 1020x2376
//   0 0 12 - |Disk 1 files|
//   36 120 24 BW |TITLE|
//   image 360 720 3x8 pitch 12x30 dot 10: 5 dots 6c1a02f3
//
// A page starts with its number and its size (width in 1/120 inch, length in 1/216 inch). Each
// further line is a run of glyphs: y, x of the first cell, the cell width, the styles, and the
// text in UTF-8 between bars. A run is glyphs printed one after another on the same line with
// the same cell and styles, each at or right of the end of the one before by whole cells; the
// blank cells between them show as spaces. Runs are sorted by y, and in print order on a line,
// so an overprint is a run of its own. Styles are "-" for none, else in this order:
// B emphasized, D double strike, I italic, U underline, ^ superscript, _ subscript,
// W double width, C condensed, H double height.
//
// The bit images follow, in print order: y and x of the top left in 1/2160 and 1/720 inch,
// columns x rows, the distance of the columns and of the rows (1/720 and 1/2160 inch), the
// width of a dot (1/720 inch), how many dots are inked, and a hash of which.
#pragma once

#include <span>
#include <string>

#include "escp/page.h"

namespace catprint::escp {

std::string DumpPage(const Page& page, int number);
// The pages numbered from 1.
std::string DumpPages(std::span<const Page> pages);

}  // namespace catprint::escp
