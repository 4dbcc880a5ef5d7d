#include "platform/screen.h"

#include <algorithm>

#include "formats/cp437.h"
#include "platform/memory.h"

namespace catprint::platform {

void Screen::Reset() {
  cells_.fill(Cell{});
  rich_.fill(RichCell{});
  any_rich_ = false;
  win_x1_ = 1, win_y1_ = 1, win_x2_ = kCols, win_y2_ = kRows;
  cursor_col_ = 1, cursor_row_ = 1;
  current_attr_ = 0x07;
  cursor_shape_ = CursorShape{};
  Touched();
}

void Screen::Touched() {
  ++generation_;
}

void Screen::ClearRich(int from, int count) {
  if (any_rich_) std::fill_n(rich_.begin() + from, count, RichCell{});
}

void Screen::FastWrite(int col, int row, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > kRows) return;
  const int first = std::max(col, 1);
  const int last = std::min<int>(kCols, col + static_cast<int>(text.size()) - 1);
  if (last >= first) ClearRich(Index(first, row), last - first + 1);
  for (char c : text) {
    if (col > kCols) break;
    if (col >= 1) cells_[Index(col, row)] = Cell{static_cast<std::uint8_t>(c), attr};
    ++col;
  }
  Touched();
}

void Screen::WriteRich(int col, int row, char32_t code, std::uint8_t marks, std::uint8_t attr) {
  if (!OnScreen(col, row)) return;
  const std::optional<std::uint8_t> own = formats::UnicodeToCp437(code);
  cells_[Index(col, row)] = Cell{own.value_or(static_cast<std::uint8_t>('?')), attr};
  rich_[Index(col, row)] = RichCell{code, marks};
  any_rich_ = true;
  Touched();
}

void Screen::CopyFrom(const Screen& other) {
  const std::uint64_t generation = generation_;
  *this = other;
  generation_ = generation;
  Touched();
}

void Screen::ChangeAttribute(int count, int col, int row, std::uint8_t attr) {
  if (row < 1 || row > kRows) return;
  for (int i = 0; i < count && col + i <= kCols; ++i) {
    if (col + i >= 1) cells_[Index(col + i, row)].attr = attr;
  }
  Touched();
}

void Screen::SetWindow(int x1, int y1, int x2, int y2) {
  win_x1_ = std::clamp(x1, 1, kCols);
  win_y1_ = std::clamp(y1, 1, kRows);
  win_x2_ = std::clamp(x2, win_x1_, kCols);
  win_y2_ = std::clamp(y2, win_y1_, kRows);
}

void Screen::ClearWindow() {
  for (int row = win_y1_; row <= win_y2_; ++row) {
    ClearRich(Index(win_x1_, row), win_x2_ - win_x1_ + 1);
    for (int col = win_x1_; col <= win_x2_; ++col) {
      cells_[Index(col, row)] = Cell{' ', current_attr_};
    }
  }
  cursor_col_ = win_x1_;
  cursor_row_ = win_y1_;
  Touched();
}

void Screen::GotoXY(int col, int row) {
  cursor_col_ = std::clamp(col, 1, kCols);
  cursor_row_ = std::clamp(row, 1, kRows);
}

void Screen::ClearToEol() {
  if (cursor_col_ <= win_x2_) ClearRich(Index(cursor_col_, cursor_row_), win_x2_ - cursor_col_ + 1);
  for (int col = cursor_col_; col <= win_x2_; ++col) {
    cells_[Index(col, cursor_row_)] = Cell{' ', current_attr_};
  }
  Touched();
}

void Screen::SetForeground(int fg) {
  const int blink = fg > 15 ? 0x80 : 0;
  current_attr_ = static_cast<std::uint8_t>((current_attr_ & 0x70) | (fg & 0x0F) | blink);
}

void Screen::SetBackground(int bg) {
  current_attr_ = static_cast<std::uint8_t>((current_attr_ & 0x8F) | ((bg & 0x07) << 4));
}

void Screen::WriteAtCursor(std::string_view text) {
  FastWrite(cursor_col_, cursor_row_, text, current_attr_);
  cursor_col_ = std::min<int>(kCols, cursor_col_ + static_cast<int>(text.size()));
}

std::uint8_t Screen::AttrUnderCursor() const {
  return At(cursor_col_, cursor_row_).attr;
}

bool Screen::SaveRect(int x1, int y1, int x2, int y2, SavedRect& saved) {
  x1 = std::clamp(x1, 1, kCols), x2 = std::clamp(x2, x1, kCols);
  y1 = std::clamp(y1, 1, kRows), y2 = std::clamp(y2, y1, kRows);
  const std::uint32_t cells = static_cast<std::uint32_t>((x2 - x1 + 1) * (y2 - y1 + 1));
  const std::uint32_t bytes = SavedRectBytes(cells);
  if (!TakeMemory(bytes)) return false;
  saved = SavedRect{x1, y1, x2, y2, {}, bytes};
  saved.cells.reserve(cells);
  for (int row = y1; row <= y2; ++row) {
    const auto first = cells_.begin() + Index(x1, row);
    saved.cells.insert(saved.cells.end(), first, first + (x2 - x1 + 1));
  }
  return true;
}

void Screen::RestoreRect(SavedRect& saved) {
  const int width = saved.x2 - saved.x1 + 1;
  auto source = saved.cells.begin();
  for (int row = saved.y1; row <= saved.y2 && source != saved.cells.end(); ++row) {
    std::copy(source, source + width, cells_.begin() + Index(saved.x1, row));
    ClearRich(Index(saved.x1, row), width);
    source += width;
  }
  GiveMemory(saved.charged);
  saved = SavedRect{};
  Touched();
}

std::string Screen::RowText(int row) const {
  std::string text(kCols, ' ');
  for (int col = 1; col <= kCols; ++col) {
    const std::uint8_t ch = At(col, row).ch;
    if (ch != 0) text[col - 1] = static_cast<char>(ch);  // code 0 shows as a blank
  }
  return text;
}

}  // namespace catprint::platform
