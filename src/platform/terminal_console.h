// The real console: the program's 80 x 25 screen shown in a terminal through ncursesw, and the
// terminal's keyboard read as PC key codes.
//
// main() opens it once and installs it:
//
//   std::string error;
//   std::unique_ptr<platform::Console> console = platform::OpenTerminalConsole(error);
//   if (!console) {
//     std::fprintf(stderr, "catprint: %s\n", error.c_str());
//     return 1;
//   }
//   platform::InstallConsole(*console);
//   ... run the program ...
//   console.reset();  // or let it go out of scope: the terminal is restored
//
// While it is open the terminal is raw (Ctrl-C is the key 3, not a signal). It is restored when
// the console is destroyed, at exit(), on an uncaught exception, and on SIGTERM, SIGHUP, SIGINT,
// SIGQUIT and the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), which are then raised
// again with their default action so the exit status tells what happened.
//
// The screen is drawn from platform::TheScreen(): only changed cells are sent, when the program
// waits for a key or delays, and at most every 50 ms from KeyPressed() and Idle() during long
// work. KeyPressed() reads the terminal at most every 4 ms, so a print run can ask it for every
// string it prints. The screen sits at the top left of a larger terminal; a smaller one shows a
// notice until it is resized.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace catprint::platform {

// Whether the screen is drawn in colour (--color): auto draws in colour unless NO_COLOR is set
// and not empty (https://no-color.org), always whatever NO_COLOR says, never not at all.
enum class ColorChoice { kAuto, kAlways, kNever };
std::optional<ColorChoice> ParseColorChoice(std::string_view text);
bool DrawsInColor(ColorChoice choice);

// Sets the terminal up. Returns null and sets error (a sentence for the user) when standard input
// or output is not a terminal, the terminal type is unknown, or a console is already open.
// Without colour no colour is sent: the attributes are the terminal's bold, reverse and blink.
// With the mouse the terminal reports it (key::kMouse), except while Shift is held.
std::unique_ptr<Console> OpenTerminalConsole(std::string& error, bool color = true,
                                             bool mouse = true);

}  // namespace catprint::platform
