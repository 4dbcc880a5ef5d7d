#include "platform/platform.h"

#include "platform/io_result.h"
#include "platform/state_reset.h"

namespace catprint::platform {
namespace {
Screen screen;
Console* console = nullptr;

const bool registered = RegisterStateReset([] {
  screen.Reset();
  TakeIoResult();
});
}  // namespace

Screen& TheScreen() {
  return screen;
}
Console& TheConsole() {
  return *console;
}
void InstallConsole(Console& installed) {
  console = &installed;
}

}  // namespace catprint::platform
