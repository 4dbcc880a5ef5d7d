#include "platform/stop_signals.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace catprint::platform {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t stop_signal = 0;

void RememberSignal(int sig) {
  stop_signal = sig;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RememberSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kStopSignals) {
    // A signal ignored when the program started (nohup, a script's trap) stays ignored.
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

bool StopRequested() {
  return stop_signal != 0;
}

void StopWithSignal() {
  const int sig = stop_signal != 0 ? stop_signal : SIGTERM;
  // SIGQUIT asked for an end, not a core file left behind.
  const struct rlimit no_core { 0, 0 };
  setrlimit(RLIMIT_CORE, &no_core);
  signal(sig, SIG_DFL);
  raise(sig);
  _exit(128 + sig);
}

bool WriteUnlessStopped(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR && !StopRequested()) continue;
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    if (StopRequested() && !bytes.empty()) {
      errno = EINTR;
      return false;
    }
  }
  return true;
}

}  // namespace catprint::platform
