// The system's date, as the consoles report it for page headers.
#pragma once

#include "platform/console.h"

namespace catprint::platform {

Date SystemDate();

}  // namespace catprint::platform
