// SIGINT, SIGTERM, SIGHUP and SIGQUIT for a program that stops at a safe place: the signal only
// sets a flag, the work looks at it between steps, cleans up, and ends with the signal.
#pragma once

namespace catprint::platform {

void CatchStopSignals();
bool StopRequested();
// Ends the process with the signal that asked it to stop, as if it had not been caught.
[[noreturn]] void StopWithSignal();

}  // namespace catprint::platform
