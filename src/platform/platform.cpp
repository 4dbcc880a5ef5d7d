#include "platform/platform.h"

namespace catprint::platform {
namespace {
Screen screen;
Console* console = nullptr;
}  // namespace

Screen& TheScreen() { return screen; }
Console& TheConsole() { return *console; }
void InstallConsole(Console& installed) { console = &installed; }

}  // namespace catprint::platform
