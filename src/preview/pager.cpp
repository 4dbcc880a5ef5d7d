#include "preview/pager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint::preview {
namespace {

using platform::Screen;

constexpr int kAreaTop = 2;  // the page area: rows 2 to 24
constexpr int kAreaRows = Screen::kRows - 2;
constexpr int kSidewaysStep = 10;
constexpr int kWheelLines = 3;
// A letter-size page is 850 x 1100 pixels: more than the page area of a terminal shows.
constexpr int kPictureDotsPerInch = 100;

constexpr std::string_view kNoPicture =
    "The page cannot be drawn as a picture: it is shown as its characters.";

constexpr std::string_view kKeysLine =
    " \x18\x19 PgUp PgDn Home End move   + - page   \x1b\x1a sideways   P picture   Esc back";

// The full-width form of an ASCII character, which a terminal draws two cells wide.
char32_t FullWidth(char32_t code) {
  return code > U' ' && code < U'\x7f' ? code - U'!' + U'\uFF01' : code;
}

std::uint8_t MarksOf(const escp::GridCell& cell) {
  std::uint8_t marks = 0;
  if ((cell.marks & escp::kGridBold) != 0) marks |= platform::kMarkBold;
  if ((cell.marks & escp::kGridUnderline) != 0) marks |= platform::kMarkUnderline;
  return marks;
}

// A page row as it is shown, one cell a column: as the grid's text lays it out, the letters of
// a word of wide characters together and the blanks of their width after it, so a pica word on
// a condensed page reads as a word. A double-width letter is drawn two cells wide (its
// full-width form), which takes one of those blanks.
std::vector<platform::RichCell> ShownRow(const escp::PageGrid& grid, int row) {
  std::vector<platform::RichCell> cells;
  cells.reserve(static_cast<std::size_t>(grid.columns));
  int owed_blanks = 0;
  for (int column = 0; column < grid.columns; ++column) {
    const escp::GridCell& cell = grid.At(column, row);
    const std::uint8_t marks = MarksOf(cell);
    if ((cell.marks & escp::kGridTail) != 0) {
      ++owed_blanks;
      continue;
    }
    if ((cell.marks & escp::kGridHead) == 0) {
      cells.insert(cells.end(), static_cast<std::size_t>(std::max(owed_blanks, 0)),
                   platform::RichCell{U' ', 0});
      owed_blanks = 0;
    }
    if ((cell.marks & escp::kGridWide) != 0 && FullWidth(cell.code) != cell.code) {
      cells.push_back(
          {FullWidth(cell.code), static_cast<std::uint8_t>(marks | platform::kMarkWide)});
      cells.push_back({U' ', static_cast<std::uint8_t>(marks | platform::kMarkCovered)});
      --owed_blanks;
      continue;
    }
    cells.push_back({static_cast<char32_t>(cell.code), marks});
  }
  cells.resize(static_cast<std::size_t>(grid.columns), platform::RichCell{U' ', 0});
  return cells;
}

}  // namespace

Pager::Pager(const PreviewPages& pages) : pages_(pages) {
  saved_.CopyFrom(platform::TheScreen());
  CursorOff();
  Draw();
}

Pager::~Pager() {
  platform::TheScreen().CopyFrom(saved_);
}

bool Pager::Poll() {
  while (!left_ && KeyWaiting()) {
    const int code = ReadKeyRaw();
    if (code == key::kExtended) {
      Take(ReadKeyRaw(), true);
    } else if (code == key::kMouse) {
      const platform::MouseEvent mouse = TakeMouseEvent();
      if (mouse.kind == platform::MouseEvent::kWheelUp) MoveLines(-kWheelLines);
      if (mouse.kind == platform::MouseEvent::kWheelDown) MoveLines(kWheelLines);
      Draw();
    } else {
      Take(code, false);
    }
  }
  if (!left_ && (pages_.grids.size() != shown_pages_ || pages_.complete != shown_complete_)) {
    Draw();
  }
  return !left_;
}

void Pager::Run() {
  Draw();
  while (!left_) {
    WaitForKeyPress();
    Poll();
  }
}

void Pager::Say(std::string_view message) {
  message_ = message;
  DrawBottomLine();
}

void Pager::Take(int key, bool extended) {
  message_.clear();
  const std::size_t count = pages_.grids.size();
  if (!extended) {
    switch (UpperKey(key)) {
      case key::kEsc:
        left_ = true;
        return;
      case '+':
        if (page_ + 1 < count) GoToPage(page_ + 1, 0);
        break;
      case '-':
        if (page_ > 0) GoToPage(page_ - 1, 0);
        break;
      case 'P':
        ShowPicture();
        break;
      default:
        break;
    }
    Draw();
    return;
  }
  switch (key) {
    case key::kUp:
      MoveLines(-1);
      break;
    case key::kDown:
      MoveLines(1);
      break;
    case key::kPgUp:
      MoveLines(-kAreaRows);
      break;
    case key::kPgDn:
      MoveLines(kAreaRows);
      break;
    case key::kHome:
      GoToPage(0, 0);
      break;
    case key::kEnd:
      if (count > 0) GoToPage(count - 1, 0), top_ = LastTopRow();
      break;
    case key::kCtrlPgDn:
      if (page_ + 1 < count) GoToPage(page_ + 1, 0);
      break;
    case key::kCtrlPgUp:
      if (page_ > 0) GoToPage(page_ - 1, 0);
      break;
    case key::kLeft:
      column_ = std::max(0, column_ - kSidewaysStep);
      break;
    case key::kRight:
      if (count > 0) {
        const int last = std::max(0, pages_.grids[page_].columns + 1 - Screen::kCols);
        column_ = std::min(last, column_ + kSidewaysStep);
      }
      break;
    default:
      break;
  }
  Draw();
}

void Pager::ShowPicture() {
  if (pages_.grids.empty()) return;
  platform::Console& console = platform::TheConsole();
  if (!console.ShowsPictures()) {
    message_ = "This terminal shows no pictures: the page is shown as its characters.";
    return;
  }
  const std::optional<escp::Page> page = PageAgain(pages_, page_);
  const std::string png = page ? render::RenderPng(*page, {}, kPictureDotsPerInch) : "";
  if (png.empty()) {
    message_ = kNoPicture;
    return;
  }
  // The picture lies on an empty page area, so nothing of the grid shows beside it.
  for (int row = 0; row < kAreaRows; ++row) {
    FastWrite(1, kAreaTop + row, std::string(Screen::kCols, ' '), ScreenColors());
  }
  message_ = "The page as a picture: any key returns to its characters.";
  DrawBottomLine();
  if (!console.ShowPicture(png, 1, kAreaTop, Screen::kCols, kAreaRows)) {
    message_ = kNoPicture;
    return;
  }
  const int code = ReadKeyRaw();
  if (code == key::kExtended) ReadKeyRaw();
  if (code == key::kMouse) TakeMouseEvent();
  console.HidePicture();
  message_.clear();
}

void Pager::GoToPage(std::size_t page, int row) {
  page_ = page;
  top_ = row;
  const int last = std::max(0, pages_.grids[page_].columns + 1 - Screen::kCols);
  column_ = std::min(column_, last);
}

int Pager::LastTopRow() const {
  // The form's bottom edge is the row after the last.
  return std::max(0, pages_.grids[page_].rows + 1 - kAreaRows);
}

void Pager::MoveLines(int lines) {
  const std::size_t count = pages_.grids.size();
  if (count == 0) return;
  int top = top_ + lines;
  // Past the end of a page the next one follows; before its top, the end of the one before.
  if (top > LastTopRow()) {
    if (top_ < LastTopRow() || page_ + 1 >= count) {
      top = LastTopRow();
    } else {
      GoToPage(page_ + 1, 0);
      return;
    }
  }
  if (top < 0) {
    if (top_ > 0 || page_ == 0) {
      top = 0;
    } else {
      GoToPage(page_ - 1, 0);
      top = LastTopRow();
    }
  }
  top_ = top;
}

void Pager::Draw() {
  shown_pages_ = pages_.grids.size();
  shown_complete_ = pages_.complete;
  DrawTopLine();
  for (int row = 0; row < kAreaRows; ++row) DrawPageRow(kAreaTop + row, top_ + row);
  DrawBottomLine();
  // Where a screen reader reads: the first line shown, which the keys move.
  CursorOnSelection(1, kAreaTop, Screen::kCols);
}

void Pager::DrawTopLine() {
  const std::size_t count = pages_.grids.size();
  std::string line;
  if (count == 0) {
    line = pages_.complete ? " No page was printed." : " Printing...";
  } else {
    line = " Page " + std::to_string(page_ + 1) + " of " + std::to_string(count) +
           (pages_.complete ? "" : " so far") + "   " + FormText(pages_.forms[page_]);
    if (pages_.labels) line += "   " + SheetsText(*pages_.labels, pages_.first_label, count);
  }
  line.resize(Screen::kCols, ' ');
  FastWrite(1, 1, line, MenuColors());
}

void Pager::DrawPageRow(int screen_row, int row) {
  Screen& screen = platform::TheScreen();
  const std::uint8_t outside = ScreenColors();
  if (pages_.grids.empty()) {
    FastWrite(1, screen_row, std::string(Screen::kCols, ' '), outside);
    return;
  }
  const escp::PageGrid& grid = pages_.grids[page_];
  const std::uint8_t paper = WindowColors();
  const std::vector<platform::RichCell> cells =
      row < grid.rows ? ShownRow(grid, row) : std::vector<platform::RichCell>{};
  for (int col = 1; col <= Screen::kCols; ++col) {
    const int column = column_ + col - 1;
    if (row > grid.rows || column > grid.columns) {
      screen.FastWrite(col, screen_row, " ", outside);
    } else if (row == grid.rows) {
      // The form's bottom edge and its corner.
      screen.FastWrite(col, screen_row, column == grid.columns ? "\xd9" : "\xc4", paper);
    } else if (column == grid.columns) {
      screen.FastWrite(col, screen_row, "\xb3", paper);  // its right edge
    } else {
      platform::RichCell cell = cells[static_cast<std::size_t>(column)];
      // A wide character needs its second cell on the screen, and its first.
      if ((cell.marks & platform::kMarkWide) != 0 && col == Screen::kCols) cell = {U' ', 0};
      if ((cell.marks & platform::kMarkCovered) != 0 && col == 1) cell = {U' ', 0};
      if (cell.marks == 0 && cell.code < 0x7f) {
        const char ch = static_cast<char>(cell.code);
        screen.FastWrite(col, screen_row, std::string_view(&ch, 1), paper);
      } else {
        screen.WriteRich(col, screen_row, cell.code, cell.marks, paper);
      }
    }
  }
}

void Pager::DrawBottomLine() {
  std::string line = message_.empty() ? std::string(kKeysLine) : " " + message_;
  line.resize(Screen::kCols, ' ');
  FastWrite(1, Screen::kRows, line, MenuColors());
}

}  // namespace catprint::preview
