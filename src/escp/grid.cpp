#include "escp/grid.h"

#include <algorithm>
#include <map>

#include "formats/utf8.h"

namespace catprint::escp {
namespace {

constexpr int kDefaultColumnWidth = kUnitsPerInchX / 10;  // 10 cpi
constexpr int kDefaultRowHeight = kUnitsPerInchY / 6;     // 1/6 inch

int DivideRounded(int value, int by) {
  return (value + by / 2) / by;
}

int DivideUp(int value, int by) {
  return (value + by - 1) / by;
}

int ColumnWidthOf(const Page& page) {
  int width = 0;
  for (const Glyph& glyph : page.glyphs) {
    const int cell = (glyph.style & kDoubleWidth) != 0 ? glyph.advance / 2 : glyph.advance;
    if (cell > 0 && (width == 0 || cell < width)) width = cell;
  }
  return width == 0 ? kDefaultColumnWidth : width;
}

// The print lines from the top.
std::vector<int> LinesOf(const Page& page) {
  std::vector<int> lines;
  lines.reserve(page.glyphs.size() / 16 + 1);
  for (const Glyph& glyph : page.glyphs) lines.push_back(glyph.y);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

// The spacing of the page's line feeds, else the step between its lines that comes most often.
int RowHeightOf(const Page& page, const std::vector<int>& lines) {
  if (page.line_spacing > 0) return std::max(1, DivideRounded(page.line_spacing, kFinePerUnitY));
  std::map<int, int> steps;
  for (std::size_t i = 1; i < lines.size(); ++i) ++steps[lines[i] - lines[i - 1]];
  int height = kDefaultRowHeight, seen = 0;
  for (const auto& [step, count] : steps) {
    if (count > seen) height = step, seen = count;
  }
  return height;
}

// Braille dot bits by their place in a cell: two across, four down.
constexpr std::uint8_t kBrailleDot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
constexpr char32_t kBrailleBlank = U'\u2800';

class GridBuilder {
 public:
  explicit GridBuilder(const Page& page) : page_(page) {}

  PageGrid Build() {
    grid_.column_width = ColumnWidthOf(page_);
    const std::vector<int> lines = LinesOf(page_);
    grid_.row_height = RowHeightOf(page_, lines);
    // Each line's row: the nearest, or one below the line above.
    std::vector<int> line_rows(lines.size());
    int rows = DivideUp(std::max(page_.length, 1), grid_.row_height);
    int columns = DivideUp(std::max(page_.width, 1), grid_.column_width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_rows[i] = DivideRounded(lines[i], grid_.row_height);
      if (i > 0) line_rows[i] = std::max(line_rows[i], line_rows[i - 1] + 1);
      rows = std::max(rows, line_rows[i] + 1);
    }
    for (const Glyph& glyph : page_.glyphs) {
      columns = std::max(columns, DivideRounded(glyph.x, grid_.column_width) + CellsOf(glyph));
    }
    grid_.columns = columns;
    grid_.rows = rows;
    grid_.cells.assign(static_cast<std::size_t>(columns) * rows, GridCell{});
    for (const BitImage& image : page_.images) AddImage(image);
    for (const Glyph& glyph : page_.glyphs) {
      const auto line = std::lower_bound(lines.begin(), lines.end(), glyph.y) - lines.begin();
      AddGlyph(glyph, line_rows[static_cast<std::size_t>(line)]);
    }
    for (int row = 0; row < rows; ++row) UnderlineWords(row);
    return std::move(grid_);
  }

 private:
  // The cells from the glyph's column to the one of its right edge, so the cells of a word of
  // wider characters join.
  int CellsOf(const Glyph& glyph) const {
    const int column = DivideRounded(glyph.x, grid_.column_width);
    return std::max(1, DivideRounded(glyph.x + glyph.advance, grid_.column_width) - column);
  }

  GridCell& CellAt(int column, int row) {
    return grid_.cells[static_cast<std::size_t>(row) * grid_.columns + column];
  }

  void AddGlyph(const Glyph& glyph, int row) {
    const int column = DivideRounded(glyph.x, grid_.column_width);
    const int cells = CellsOf(glyph);
    std::uint8_t marks = 0;
    if ((glyph.style & (kEmphasized | kDoubleStrike)) != 0) marks |= kGridBold;
    if ((glyph.style & kUnderline) != 0) marks |= kGridUnderline;
    GridCell& cell = CellAt(column, row);
    const bool holds_character = (cell.marks & kGridDots) == 0 && cell.code != U' ';
    if (glyph.code == U' ' || glyph.code == U'_') {
      // A blank adds its underline; an underscore underlines what it is printed over.
      if (holds_character) {
        cell.marks |= marks | (glyph.code == U'_' ? kGridUnderline : 0);
        return;
      }
    } else if (holds_character && cell.code == glyph.code) {
      cell.marks |= marks | kGridBold;
      return;
    } else if (holds_character && cell.code == U'_') {
      marks |= kGridUnderline;
    }
    if ((glyph.style & kDoubleWidth) != 0) marks |= kGridWide;
    if (glyph.advance > grid_.column_width) marks |= kGridHead;
    cell.code = glyph.code;
    cell.marks = marks;
    for (int k = 1; k < cells; ++k) {
      CellAt(column + k, row) = GridCell{U' ', static_cast<char32_t>(kGridTail)};
    }
  }

  // A run of underscores printed over text is its underline: the blanks between the words become
  // underlined blanks, so the words stand apart as on paper. A rule of underscores alone stays.
  void UnderlineWords(int row) {
    const auto underlined = [](const GridCell& cell) {
      return cell.code == U'_' || (cell.marks & kGridUnderline) != 0;
    };
    for (int column = 0; column < grid_.columns;) {
      if (!underlined(CellAt(column, row))) {
        ++column;
        continue;
      }
      const int start = column;
      bool over_text = false;
      for (; column < grid_.columns && underlined(CellAt(column, row)); ++column) {
        const char32_t code = CellAt(column, row).code;
        over_text = over_text || (code != U'_' && code != U' ');
      }
      if (!over_text) continue;
      for (int k = start; k < column; ++k) {
        GridCell& cell = CellAt(k, row);
        if (cell.code == U'_')
          cell = GridCell{U' ', static_cast<char32_t>(cell.marks | kGridUnderline)};
      }
    }
  }

  void AddDot(int fine_x, int fine_y) {
    const int cell_width = grid_.column_width * kFinePerUnitX;
    const int cell_height = grid_.row_height * kFinePerUnitY;
    const int column = fine_x / cell_width, row = fine_y / cell_height;
    if (fine_x < 0 || fine_y < 0 || column >= grid_.columns || row >= grid_.rows) return;
    GridCell& cell = CellAt(column, row);
    if (cell.marks == 0 && cell.code == U' ') cell = GridCell{kBrailleBlank, kGridDots};
    const int across = (fine_x % cell_width) * 2 / cell_width;
    const int down = (fine_y % cell_height) * 4 / cell_height;
    cell.code = cell.code | kBrailleDot[down][across];
  }

  // Reads the image a byte at a time: most bytes of a picture are blank.
  void AddImage(const BitImage& image) {
    const std::uint8_t* dots = page_.dots.data() + image.offset;
    if (image.by_rows) {
      for (int row = 0; row < image.rows; ++row) {
        const std::uint8_t* bytes = dots + std::size_t{image.stride} * row;
        for (std::uint32_t byte = 0; byte < image.stride; ++byte) {
          if (bytes[byte] == 0) continue;
          for (int bit = 0; bit < 8; ++bit) {
            const std::uint32_t column = byte * 8 + bit;
            if (column < image.columns && (bytes[byte] & (0x80 >> bit)) != 0) {
              AddDot(image.x + static_cast<int>(column * image.column_pitch),
                     image.y + row * image.row_pitch);
            }
          }
        }
      }
      return;
    }
    const std::uint32_t per_column = (image.rows + 7) / 8;
    for (std::uint32_t column = 0; column < image.columns; ++column) {
      for (std::uint32_t byte = 0; byte < per_column; ++byte) {
        const std::uint8_t bits = dots[column * per_column + byte];
        if (bits == 0) continue;
        for (int bit = 0; bit < 8; ++bit) {
          const int row = static_cast<int>(byte * 8) + bit;
          if (row < image.rows && (bits & (0x80 >> bit)) != 0) {
            AddDot(image.x + static_cast<int>(column * image.column_pitch),
                   image.y + row * image.row_pitch);
          }
        }
      }
    }
  }

  const Page& page_;
  PageGrid grid_;
};

}  // namespace

PageGrid BuildGrid(const Page& page) {
  return GridBuilder(page).Build();
}

std::string GridText(const PageGrid& grid) {
  std::string text;
  for (int row = 0; row < grid.rows; ++row) {
    const std::size_t line_start = text.size();
    std::size_t line_end = line_start;  // after the last character that is not a blank
    int owed_blanks = 0;                // the further cells of the wide characters just written
    for (int column = 0; column < grid.columns; ++column) {
      const GridCell& cell = grid.At(column, row);
      if ((cell.marks & kGridTail) != 0) {
        ++owed_blanks;
        continue;
      }
      if ((cell.marks & kGridHead) == 0) {
        text.append(static_cast<std::size_t>(owed_blanks), ' ');
        owed_blanks = 0;
      }
      formats::AppendUtf8(text, cell.code);
      if (cell.code != U' ') line_end = text.size();
    }
    text.resize(line_end);
    text += '\n';
  }
  return text;
}

std::string GridPage(const Page& page, int number) {
  return (number > 1 ? "\f" : "") + GridText(BuildGrid(page));
}

}  // namespace catprint::escp
