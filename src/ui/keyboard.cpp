#include "ui/keyboard.h"

#include "formats/ascii_case.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/state_reset.h"
#include "ui/colors.h"

namespace catprint {

int LastKey = 0;

namespace {
const bool registered = platform::RegisterStateReset([] { LastKey = 0; });
}

void FlushKeyboard() {
  platform::TheConsole().FlushKeys();
}
int ReadKeyRaw() {
  return platform::TheConsole().ReadKey();
}
int FlushAndReadKey() {
  FlushKeyboard();
  return ReadKeyRaw();
}
bool KeyWaiting() {
  return platform::TheConsole().KeyPressed();
}
std::string TakePastedText() {
  return platform::TheConsole().TakePaste();
}
void WaitForKeyPress() {
  platform::TheConsole().WaitForKey();
}
int UpperKey(int code) {
  return code >= 0 && code < 0x80 ? formats::UpperLetter(static_cast<char>(code)) : code;
}

platform::MouseEvent TakeMouseEvent() {
  return platform::TheConsole().TakeMouse();
}

std::optional<int> KeyOfClick(int col, int row) {
  const platform::Screen& screen = platform::TheScreen();
  if (row < 1 || row > platform::Screen::kRows || col < 1 || col > platform::Screen::kCols) {
    return std::nullopt;
  }
  const std::string text = screen.RowText(row);
  const auto at = [&text](int c) { return text[static_cast<std::size_t>(c - 1)]; };
  if (at(col) == ' ') return std::nullopt;
  int first = col, last = col;
  while (first > 1 && at(first - 1) != ' ') --first;
  while (last < platform::Screen::kCols && at(last + 1) != ' ') ++last;
  const std::string word =
      text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  // "<Y>es", "<*>-selected", "<ESC>", "<ENTER>".
  const auto open = word.find('<');
  const auto close = word.find('>', open);
  if (open != std::string::npos && close != std::string::npos && close > open + 1) {
    const std::string name = word.substr(open + 1, close - open - 1);
    if (name == "ESC") return key::kEsc;
    if (name == "ENTER") return key::kEnter;
    if (name.size() == 1) return UpperKey(static_cast<unsigned char>(name[0]));
  }
  // A word of the prompt rows: its highlighted letter.
  const std::uint8_t high = OnBackground(kMenuBack, ColorOf(kMenuHigh));
  if (high != MenuColors()) {
    for (int c = first; c <= last; ++c) {
      if (screen.At(c, row).attr == high) return UpperKey(static_cast<unsigned char>(at(c)));
    }
  }
  return std::nullopt;
}

int ClickedKey() {
  const platform::MouseEvent mouse = TakeMouseEvent();
  if (mouse.kind != platform::MouseEvent::kPress || mouse.button != 0) return 0;
  return KeyOfClick(mouse.col, mouse.row).value_or(0);
}

int KeyOfBarClick(const platform::MouseEvent& mouse, const std::function<int(int, int)>& bar_at,
                  int& bar) {
  if (mouse.kind != platform::MouseEvent::kPress || mouse.button != 0) return 0;
  if (const int clicked = bar_at(mouse.col, mouse.row); clicked != 0) {
    bar = clicked;
    return mouse.double_click ? key::kEnter : 0;
  }
  return KeyOfClick(mouse.col, mouse.row).value_or(0);
}

int ReadCommandKey() {
  const int code = ReadKeyRaw();
  if (code == key::kExtended) {
    ReadKeyRaw();
    return 0;
  }
  if (code == key::kMouse) return ClickedKey();
  return UpperKey(code);
}

}  // namespace catprint
