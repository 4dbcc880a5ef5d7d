// The commands the program runs (a |COMMAND printer target) live in process groups of their
// own, registered here, so that none of them outlives the program however it ends: at exit,
// and from a signal handler, every registered group is stopped.
#pragma once

#include <sys/types.h>

namespace catprint::platform {

// Registers a running child that leads its own process group; false when the table is full
// (the child is then stopped at once by the caller).
bool RegisterChild(pid_t pid);
// The child has been collected.
void ForgetChild(pid_t pid);

// Stops a child's process group: SIGTERM, then SIGKILL when it has not ended after the grace
// period, and collects it. Forgets it.
void StopChild(pid_t pid, int grace_ms = 200);
// Stops every registered child (at the end of the program).
void StopAllChildren();
// From a signal handler: sends SIGKILL to every registered group. Async-signal-safe.
void KillAllChildrenFromSignal();

}  // namespace catprint::platform
