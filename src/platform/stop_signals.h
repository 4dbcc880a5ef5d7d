// SIGINT, SIGTERM, SIGHUP and SIGQUIT for a program that stops at a safe place: the signal only
// sets a flag, the work looks at it between steps, cleans up, and ends with the signal.
#pragma once

#include <string_view>

namespace catprint::platform {

void CatchStopSignals();
bool StopRequested();
// Ends the process with the signal that asked it to stop, as if it had not been caught.
[[noreturn]] void StopWithSignal();
// Writes all of bytes to fd, a pipe's or a device's that may wait for its reader; false, with
// errno set, when a write fails or a stop signal has come. A signal during a write that had
// passed part of the bytes cuts it short without an error, and the next write would wait for
// the reader again, so the flag is looked at after every write.
bool WriteUnlessStopped(int fd, std::string_view bytes);

}  // namespace catprint::platform
