// The programs' messages on standard error, made safe for the terminal that shows them: names
// from disks, archives and command lines may hold control characters, and a terminal takes
// ESC ] or ESC [ as orders to retitle or clear itself.
#pragma once

#include <string>
#include <string_view>

namespace catprint::platform {

// The text with every control character shown as an escape a person can read: ESC as \e, the
// others (C0, DEL and the C1 controls, and bytes that are no UTF-8) as \x07 and the like.
// Everything else, backslashes and UTF-8 characters included, stays as it is.
std::string TerminalSafe(std::string_view text);

// "program: message" and a new line on standard error, the message made terminal safe.
void WriteMessage(std::string_view program, std::string_view message);

}  // namespace catprint::platform
