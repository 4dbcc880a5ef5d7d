// The 80 x 25 text screen: a grid of code-page-437 cells with attributes, a cursor, a working
// window and current colours. Both the terminal and the headless console show this same grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace catprint::platform {

// A zero-filled cell is a blank on black: code 0 has a blank glyph.
struct Cell {
  std::uint8_t ch = 0;
  std::uint8_t attr = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell>);

// What a cell shows past its code-page-437 character: the page preview shows a printed page's
// characters as printed (any Unicode character, braille dots for pictures) with the terminal's
// own bold and underline. A cell written any other way has none.
enum CellMark : std::uint8_t {
  kMarkBold = 1 << 0,
  kMarkUnderline = 1 << 1,
  kMarkWide = 1 << 2,     // a character two cells wide: it covers the next cell too
  kMarkCovered = 1 << 3,  // the second cell of the wide character before it
};

struct RichCell {
  char32_t code = 0;  // 0: the cell's code-page-437 character
  std::uint8_t marks = 0;
  friend bool operator==(const RichCell&, const RichCell&) = default;
};

struct CursorShape {
  bool hidden = false;
  std::uint8_t start_line = 6;
  std::uint8_t end_line = 7;
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

// A rectangle copied off the screen; owns its cells and the memory budget they took.
struct SavedRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<Cell> cells;
  std::uint32_t charged = 0;
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  Screen() { Reset(); }
  void Reset();

  // Writes text from column, row in attr straight into the cells; the cursor does not move.
  // Text past column 80 is dropped.
  void FastWrite(int col, int row, std::string_view text, std::uint8_t attr);
  // Writes one character of any kind at column, row; the cell's own character becomes the
  // nearest code-page-437 one (for the screen's text), or '?'.
  void WriteRich(int col, int row, char32_t code, std::uint8_t marks, std::uint8_t attr);
  const RichCell& RichAt(int col, int row) const { return rich_[Index(col, row)]; }
  // Takes the cells, the cursor and the colours of another screen, as a change of this one.
  void CopyFrom(const Screen& other);
  // Recolours count cells from column, row (stops at the end of the row).
  void ChangeAttribute(int count, int col, int row, std::uint8_t attr);

  void SetWindow(int x1, int y1, int x2, int y2);
  // Blanks the window in the current colours; the cursor goes to its top-left corner.
  void ClearWindow();
  // Positions are absolute screen columns and rows, counted from 1.
  void GotoXY(int col, int row);
  int WhereX() const { return cursor_col_; }
  int WhereY() const { return cursor_row_; }
  // Blanks from the cursor to the right edge of the window in the current colours.
  void ClearToEol();
  // A foreground above 15 blinks (16 + colour, as the PC services take it).
  void SetForeground(int fg);
  void SetBackground(int bg);
  std::uint8_t CurrentAttr() const { return current_attr_; }
  void SetCurrentAttr(std::uint8_t attr) { current_attr_ = attr; }
  // Writes text at the cursor in the current colours and moves the cursor past it.
  void WriteAtCursor(std::string_view text);

  void SetCursorShape(CursorShape shape) { cursor_shape_ = shape; }
  CursorShape GetCursorShape() const { return cursor_shape_; }
  std::uint8_t AttrUnderCursor() const;

  // Copies the rectangle into saved, taking its size from the memory budget; false (and nothing
  // taken) when memory is short.
  bool SaveRect(int x1, int y1, int x2, int y2, SavedRect& saved);
  // Puts the cells back and gives their memory back.
  void RestoreRect(SavedRect& saved);

  const Cell& At(int col, int row) const { return cells_[Index(col, row)]; }
  // The characters of one row as they stand (80 bytes; code 0, the zero fill, as a blank).
  std::string RowText(int row) const;
  // Bumped by every change, so a display can tell whether it has anything new to show.
  std::uint64_t Generation() const { return generation_; }

 private:
  static int Index(int col, int row) { return (row - 1) * kCols + (col - 1); }
  static bool OnScreen(int col, int row) {
    return col >= 1 && col <= kCols && row >= 1 && row <= kRows;
  }
  void Touched();
  void ClearRich(int from, int count);

  std::array<Cell, kCols * kRows> cells_{};
  std::array<RichCell, kCols * kRows> rich_{};
  bool any_rich_ = false;  // spares clearing the rich cells when none was written
  int win_x1_ = 1, win_y1_ = 1, win_x2_ = kCols, win_y2_ = kRows;
  int cursor_col_ = 1, cursor_row_ = 1;
  std::uint8_t current_attr_ = 0x07;
  CursorShape cursor_shape_{};
  std::uint64_t generation_ = 0;
};

}  // namespace catprint::platform
