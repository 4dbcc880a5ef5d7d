#include "platform/child_processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/temporary_files.h"

namespace catprint::platform {
namespace {

// A fixed table of atomics, so a signal handler can read it while the program changes it.
constexpr int kMaxChildren = 64;
std::atomic<pid_t> children[kMaxChildren];

[[maybe_unused]] const bool registered_at_exit = std::atexit(StopAllChildren) == 0;

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

bool Ended(pid_t pid) {
  return ChildEnded(pid).has_value();
}

void Collect(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void Pause(int ms) {
  const timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

void EndBySignal(int sig) {
  KillAllChildrenFromSignal();
  RemoveTemporaryFilesFromSignal();
  _exit(128 + sig);
}

}  // namespace

std::optional<ChildEnd> ChildEnded(pid_t pid) {
  siginfo_t info{};
  for (;;) {
    const int result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (result == 0) {
      if (info.si_pid != pid) return std::nullopt;
      return ChildEnd{info.si_code == CLD_EXITED, info.si_status};
    }
    if (errno == EINTR) continue;
    return ChildEnd{};  // not our child (any more)
  }
}

bool RegisterChild(pid_t pid) {
  for (auto& slot : children) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return true;
  }
  return false;
}

void ForgetChild(pid_t pid) {
  for (auto& slot : children) {
    pid_t expected = pid;
    slot.compare_exchange_strong(expected, 0);
  }
}

void StopChild(pid_t pid, int grace_ms) {
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  for (int waited = 0; waited < grace_ms && !Ended(pid); waited += 5) Pause(5);
  // Whatever the shell started may still run in the group after the shell itself has gone.
  kill(-pid, SIGKILL);
  Collect(pid);
  ForgetChild(pid);
}

void StopAllChildren() {
  for (auto& slot : children) {
    const pid_t pid = slot.load();
    if (pid != 0) StopChild(pid);
  }
}

void KillAllChildrenFromSignal() {
  for (auto& slot : children) {
    const pid_t pid = slot.load();
    if (pid != 0) kill(-pid, SIGKILL);
  }
}

void EndOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  sigfillset(&action.sa_mask);
  for (int sig : kTerminationSignals) {
    struct sigaction before {};
    sigaction(sig, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(sig, &action, nullptr);
  }
}

TerminationSignalsHeld::TerminationSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kTerminationSignals) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace catprint::platform
