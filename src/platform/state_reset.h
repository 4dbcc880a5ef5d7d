// Every subsystem that keeps globals registers how to put them back to their start-up values, so
// a headless run can start from a clean program whatever subsystems it links.
#pragma once

namespace catprint::platform {

using StateReset = void (*)();

// Registers reset; returns true so it can initialise a namespace-scope constant.
bool RegisterStateReset(StateReset reset);
void ResetAllState();

}  // namespace catprint::platform
