#include "ui/screen_ops.h"

#include <charconv>
#include <cstring>
#include <string>

#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/state_reset.h"
#include "ui/colors.h"

namespace catprint {

std::uint8_t TextAttr = 0x07;

namespace {
platform::Screen& Scr() {
  return platform::TheScreen();
}

const bool registered = platform::RegisterStateReset([] { TextAttr = 0x07; });
}  // namespace

void FastWrite(int col, int row, std::string_view text) {
  Scr().FastWrite(col, row, text, TextAttr);
}

void FastWrite(int col, int row, std::string_view text, std::uint8_t attr) {
  Scr().FastWrite(col, row, text, attr);
}

void ClearBox(int x1, int y1, int x2, int y2, ColorSlot slot) {
  Scr().SetBackground(ColorOf(slot));
  Scr().SetWindow(x1, y1, x2, y2);
  Scr().ClearWindow();
  Scr().SetWindow(1, 1, platform::Screen::kCols, 24);
  Scr().GotoXY(1, 1);
}

void ClearDialogArea(int x, int y) {
  ClearBox(x, y, x + 45, y + 6, kScreenBack);
}

void ShowMemFree() {
  TextAttr = ScreenColors();
  FastWrite(60, 2, "Mem Free:");
  const std::uint32_t free_bytes = platform::FreeMemory();
  if (free_bytes < 10000) TextAttr = OnBackground(kScreenBack, 140);
  // The four blanks erase the end of a longer figure shown before. This runs once per entry while
  // a catalogue loads, so it builds the text without allocating.
  char text[16];
  char* end = std::to_chars(text, text + 10, free_bytes).ptr;
  std::memcpy(end, "    ", 4);
  FastWrite(70, 2, std::string_view(text, end + 4 - text));
}

bool IsHighlightChar(std::uint8_t c) {
  return c == 26 || c == 27 || c == '*' || (c >= '0' && c <= '9') || c == '<' || c == '>' ||
         c == '?' || (c >= 'A' && c <= 'Z');
}

void WritePrompt(int x, int y, std::string_view text) {
  if (text.size() > 80) text = text.substr(0, 80);
  Scr().SetBackground(ColorOf(kMenuBack));
  Scr().SetForeground(ColorOf(kMenuText));
  const auto normal = MenuColors();
  const auto high = OnBackground(kMenuBack, ColorOf(kMenuHigh));
  for (std::size_t i = 0; i < text.size(); ++i) {
    TextAttr = IsHighlightChar(static_cast<std::uint8_t>(text[i])) ? high : normal;
    FastWrite(x + static_cast<int>(i), y, text.substr(i, 1));
  }
  const int end_col = x + static_cast<int>(text.size());
  if (end_col <= platform::Screen::kCols) {
    Scr().GotoXY(end_col, y);
    Scr().ClearToEol();
  } else {
    Scr().GotoXY(platform::Screen::kCols, y);
  }
}

void ClearPromptRows() {
  WritePrompt(1, 23, "");
  WritePrompt(1, 24, "");
}

void CursorOff() {
  Scr().SetCursorShape({.hidden = true});
}
void CursorOn() {
  Scr().SetCursorShape({.hidden = false, .start_line = 6, .end_line = 7});
}

void CursorOnSelection(int col, int row, int width) {
  const std::string text = Scr().RowText(row);
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  int first_shown = 0;
  for (int k = 0; k < width && col + k <= platform::Screen::kCols; ++k) {
    const char c = text[static_cast<std::size_t>(col + k - 1)];
    if (is_letter(c)) {
      Scr().GotoXY(col + k, row);
      return;
    }
    if (c != ' ' && first_shown == 0) first_shown = col + k;
  }
  Scr().GotoXY(first_shown != 0 ? first_shown : col, row);
}

}  // namespace catprint
