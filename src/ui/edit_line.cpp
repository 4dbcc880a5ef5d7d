#include "ui/edit_line.h"

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/state_reset.h"
#include "text/text.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {

int LastEditKey = key::kEnter;

namespace {
const bool registered = platform::RegisterStateReset([] { LastEditKey = key::kEnter; });
}

namespace {

// The characters a field takes, typed or pasted.
bool Insertable(int code) {
  return code >= 32 && code <= 129;
}

// Where End puts the cursor: just after the last character that is not a blank.
int EndColumn(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

}  // namespace

void EditLine(std::string& text, int max_len) {
  auto& screen = platform::TheScreen();
  const int x0 = screen.WhereX();
  const int y0 = screen.WhereY();
  int col = 0;
  int k = 0;
  // Keys typed before the field opened (the one that acknowledged a message among them) are
  // dropped; from here on every key counts, however fast they come (a burst over a slow link,
  // a script, a paste the terminal does not mark).
  FlushKeyboard();
  do {
    CursorOff();
    FastWrite(x0, y0, Cut(text, 40));
    if (static_cast<int>(text.size()) < max_len) {
      FastWrite(x0 + static_cast<int>(text.size()), y0, " ");
    }
    CursorOn();
    screen.GotoXY(x0 + col, y0);

    k = ReadKeyRaw();
    const int length = static_cast<int>(text.size());
    if (k == key::kExtended) {
      switch (ReadKeyRaw()) {
        case key::kLeft:
          --col;
          break;
        case key::kRight:
          ++col;
          break;
        case key::kHome:
          col = 0;
          break;
        case key::kEnd:
          col = EndColumn(text);
          break;
        case key::kDel:
          if (col < length) text.erase(col, 1);
          break;
        case key::kPgUp:
          k = key::kCtrlA;
          break;
        case key::kPgDn:
          k = key::kCtrlB;
          break;
        case key::kAltC:
          text.clear();
          col = 0;
          FastWrite(x0, y0, std::string(max_len, ' '));
          break;
        default:
          break;
      }
    } else if (k == key::kBackspace) {
      if (col > 0) {
        --col;
        if (col < length) text.erase(col, 1);
      }
      if (col == 0 && length < 2) text.clear();
    } else if (k == key::kPaste) {
      // A marked paste arrives whole, and survives the flush when the field opens: its
      // characters go in at the cursor, as many as the field holds.
      std::string pasted = TakePastedText();
      std::erase_if(pasted, [](char c) { return !Insertable(static_cast<unsigned char>(c)); });
      const int at = col < length ? col : length;
      text.insert(static_cast<std::size_t>(at), pasted);
      col = at + static_cast<int>(pasted.size());
    } else if (Insertable(k)) {
      if (col < length) {
        text.insert(text.begin() + col, static_cast<char>(k));
      } else {
        text.push_back(static_cast<char>(k));
      }
      ++col;
    }

    // Moving right past the end extends the text with blanks up to the cell before the cursor.
    if (static_cast<int>(text.size()) < col - 1) text.resize(col - 1, ' ');
    if (static_cast<int>(text.size()) > max_len) text.resize(max_len);
    if (col >= max_len) col = max_len - 1;
    if (col < 0) col = 0;
  } while (k != key::kEnter && k != key::kEsc && k != key::kCtrlA && k != key::kCtrlB);

  if (k == key::kEsc) text = std::string(1, static_cast<char>(key::kEsc));
  LastEditKey = k;
  CursorOff();
}

}  // namespace catprint
