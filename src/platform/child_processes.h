// The commands the program runs (a |COMMAND printer target) live in process groups of their
// own, registered here, so that none of them outlives the program however it ends: at exit,
// and from a signal handler, every registered group is stopped.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>

namespace catprint::platform {

// Registers a running child that leads its own process group; false when the table is full
// (the child is then stopped at once by the caller).
bool RegisterChild(pid_t pid);
// The child has been collected.
void ForgetChild(pid_t pid);

// How a child ended: its exit status, or the signal that ended it.
struct ChildEnd {
  bool exited = false;
  int status = 0;  // the exit status when exited, else the signal's number
};
// How the child ended, once it has. It is not collected, so its process group stays its own
// until StopChild.
std::optional<ChildEnd> ChildEnded(pid_t pid);

// Stops a child's process group: SIGTERM, then SIGKILL when it has not ended after the grace
// period, and collects it. Forgets it.
void StopChild(pid_t pid, int grace_ms = 200);
// Stops every registered child (at the end of the program).
void StopAllChildren();
// From a signal handler: sends SIGKILL to every registered group. Async-signal-safe.
void KillAllChildrenFromSignal();

// For a program without a screen (catprint --print, catprint-scan): SIGTERM, SIGINT, SIGHUP and
// SIGQUIT kill every registered group, remove the temporary files (temporary_files.h) and end the
// program with the status 128 + the signal. A signal the program
// was started with ignored (nohup, a background job of a script) stays ignored.
void EndOnTerminationSignals();

// While it lives SIGTERM, SIGINT, SIGHUP and SIGQUIT wait, so a child started meanwhile is
// registered before a handler can miss it; the child should start with the signal mask of before.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld();
  ~TerminationSignalsHeld();
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
  const sigset_t& Before() const { return before_; }

 private:
  sigset_t before_;
};

}  // namespace catprint::platform
