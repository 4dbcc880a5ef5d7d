// The system's date, as the consoles report it for page headers, and a cheap monotonic clock.
#pragma once

#include <cstdint>

#include "platform/console.h"

namespace catprint::platform {

Date SystemDate();

// Milliseconds of a monotonic clock of a few milliseconds' resolution, at a fraction of the cost
// of the precise one: for the checks that run on every printed string.
std::int64_t CoarseNowMs();

}  // namespace catprint::platform
