#include "platform/batch_console.h"

#include "platform/clock.h"
#include "platform/keys.h"

namespace catprint::platform {

int BatchConsole::ReadKey() {
  return key::kEsc;
}

Date BatchConsole::Today() {
  return SystemDate();
}

}  // namespace catprint::platform
