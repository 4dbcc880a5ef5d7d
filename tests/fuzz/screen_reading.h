// What a headless run of the program shows while it waits for a key, read off the screen grid:
// for the key-stream fuzzer and the soak, which drive the program from outside and must know
// when it is back at the main menu and how to lead it out to the end.
#pragma once

#include <string_view>

#include "platform/screen.h"

namespace catprint::fuzz {

// The main menu waits for a key: its prompt rows, and nothing above them but the memory figure.
// Every window, list and dialog has given its memory back by then.
bool MainMenuShown(const platform::Screen& screen);
// What the Read dialog shows: its box, and its question about a name that cannot be opened.
bool ReadDialogShown(const platform::Screen& screen);
bool NewFileQuestionShown(const platform::Screen& screen);
bool ExitBoxShown(const platform::Screen& screen);
// The key that leads out of what the screen shows, towards the end of the program: Y at the
// exit box, N to the question about a new file (Y would go on with an empty catalogue), Esc
// anywhere else.
int LeavingKey(const platform::Screen& screen);

}  // namespace catprint::fuzz
