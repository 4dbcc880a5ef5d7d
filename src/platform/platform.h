// The one way the program reaches the machine: the screen, the console and (when printing) the
// printer port. main() installs the terminal backend; the tests install a headless one.
#pragma once

#include "platform/console.h"
#include "platform/screen.h"

namespace catprint::platform {

Screen& TheScreen();
Console& TheConsole();
void InstallConsole(Console& console);

}  // namespace catprint::platform
