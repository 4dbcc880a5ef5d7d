// Key reading as the screens use it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"

namespace catprint {

// The last command key read by a menu or dialog, upper-cased.
extern int LastKey;

void FlushKeyboard();
// Waits for a key and returns its code; an extended key gives 0, then its scan code.
int ReadKeyRaw();
int FlushAndReadKey();
bool KeyWaiting();
// The text of the paste that the key code key::kPaste announced.
std::string TakePastedText();
// Waits until a key is waiting, without reading it.
void WaitForKeyPress();
// The event of the key::kMouse read last.
platform::MouseEvent TakeMouseEvent();
// The key a left click at column, row stands for: the word clicked names it ("<Y>es", "<ESC> to
// abort", a prompt row's highlighted letter); none elsewhere.
std::optional<int> KeyOfClick(int col, int row);
// The key of the key::kMouse read last: its click's key, else 0 (which answers nothing).
int ClickedKey();
// The key of a mouse event on a screen of bars (the format screen's options, the masks, the
// printer codes): a left click on a bar moves bar there (bar_at gives the bar at a column and
// row, 0 for none) and a double click on it is Enter; elsewhere a click is the key of the word
// clicked. 0 answers nothing.
int KeyOfBarClick(const platform::MouseEvent& mouse, const std::function<int(int, int)>& bar_at,
                  int& bar);
// Upper-cases the letters a to z of a key code.
int UpperKey(int code);
// Waits for a key and returns it upper-cased; an extended key is read whole and comes back as 0,
// so its scan code is never taken for a letter (Right is 77, 'M'; Del 83, 'S'; Shift-F6 89, 'Y'),
// and a mouse event as the key it clicked (ClickedKey).
int ReadCommandKey();

}  // namespace catprint
