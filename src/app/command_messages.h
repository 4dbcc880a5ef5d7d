// The messages of the commands that run without the screen: one line each on standard error,
// after the program's name.
#pragma once

#include <string_view>

namespace catprint {

// "catprint: message", without the blanks the screen's messages end in.
void Say(std::string_view message);

}  // namespace catprint
