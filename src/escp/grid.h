// A printed page as the grid of characters it was printed in: one cell a printer column, one row
// a print line. A person reads the layout exactly (the page preview draws it, catprint-render
// --to grid writes it), where a text extractor of the PDF has to guess the columns.
//
// - The columns are the narrowest pitch printed on the page (10 cpi gives 80 columns on an 8-inch
//   form, condensed 137), so every character has a cell of its own; a page with no text has
//   10 cpi columns. A glyph takes the column its left edge is nearest.
// - The rows are the page's line spacing: the step of its last line feed, else the step between
//   its print lines that comes most often (1/6 inch when there is none). Each print line takes the
//   row it is nearest, or the one after the line above it when two lines would share a row, so no
//   line is lost.
// - A character wider than a column (double width, or pica on a condensed page) covers the
//   cells its width takes; the first holds it.
// - Overprinting the same character makes it bold, an underscore underlines the character under
//   it; any other character printed over one takes its place. A run of underscores printed over
//   words underlines them and the blanks between them, so the words stand apart.
// - Bit images are braille dots, 2 across and 4 down a cell, in the cells no character holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "escp/page.h"

namespace catprint::escp {

enum GridMark : std::uint8_t {
  kGridBold = 1 << 0,       // emphasized, double strike or overprinted
  kGridUnderline = 1 << 1,  // underlined, or overprinted with an underscore
  kGridWide = 1 << 2,       // a double-width character
  kGridHead = 1 << 3,       // the first cell of a character wider than a column
  kGridTail = 1 << 4,       // a further cell that character covers
  kGridDots = 1 << 5,       // braille dots of a bit image
};

struct GridCell {
  char32_t code : 24 = U' ';
  char32_t marks : 8 = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};
static_assert(sizeof(GridCell) == 4);

struct PageGrid {
  int columns = 0;
  int rows = 0;
  int column_width = 12;        // 1/120 inch
  int row_height = 36;          // 1/216 inch
  std::vector<GridCell> cells;  // row by row

  const GridCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * columns + column];
  }
};

PageGrid BuildGrid(const Page& page);

// The grid as UTF-8 lines, each ended by a newline, without the blanks at their ends. A word of
// characters wider than a column keeps its letters together and is followed by the blanks of
// its width, so that the word is found as printed and what follows it stands in its column.
std::string GridText(const PageGrid& grid);

// Page number (from 1) as a file of grids holds it: a form feed before every page but the first.
std::string GridPage(const Page& page, int number);

}  // namespace catprint::escp
