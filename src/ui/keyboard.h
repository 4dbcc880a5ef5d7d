// Key reading as the screens use it.
#pragma once

#include <string>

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
// Upper-cases the letters a to z of a key code.
int UpperKey(int code);
// Waits for a key and returns it upper-cased; an extended key is read whole and comes back as 0,
// so its scan code is never taken for a letter (Right is 77, 'M'; Del 83, 'S'; Shift-F6 89, 'Y').
int ReadCommandKey();

}  // namespace catprint
