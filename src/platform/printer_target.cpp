#include "platform/printer_target.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/child_processes.h"
#include "platform/clock.h"

extern char** environ;

namespace catprint::platform {
namespace {

using Clock = std::chrono::steady_clock;

void SleepMs(int ms) {
  const timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

std::uint8_t WriteErrorStatus(int err, bool disk) {
  if (disk && (err == ENOSPC || err == EDQUOT || err == EFBIG)) return kStatusDiskFull;
  return kStatusWriteFault;
}

// Writes every byte to a non-blocking descriptor; a wait of timeout_ms without progress is a
// time-out. Some drivers (the parallel port's) offer no poll, so a ready answer that still
// cannot be written is waited out in short sleeps instead of a busy loop.
std::uint8_t WriteAll(int fd, const std::uint8_t* bytes, std::size_t count, std::size_t& accepted,
                      int timeout_ms, bool disk) {
  accepted = 0;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool said_ready = false;
  while (accepted < count) {
    const ssize_t n = write(fd, bytes + accepted, count - accepted);
    if (n > 0) {
      accepted += static_cast<std::size_t>(n);
      deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
      said_ready = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return WriteErrorStatus(errno, disk);
    if (said_ready) SleepMs(5);  // ready by poll, yet nothing taken: a driver without poll
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return kStatusTimeout;
    pollfd wait{fd, POLLOUT, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left < 100 ? left : 100));
    said_ready = ready > 0 && (wait.revents & POLLOUT) != 0;
  }
  return kStatusReady;
}

// A port that writes whole blocks: a single byte is a block of one.
class BlockPort : public PrinterPort {
 public:
  std::uint8_t PrintByte(std::uint8_t byte) final {
    std::size_t accepted = 0;
    return PrintBytes(&byte, 1, accepted);
  }
};

// A path: a regular file (appended, created when missing), a character device or a FIFO.
// A file takes bytes far faster than one system call per printed string allows, so its bytes
// are gathered and written when kFileChunk of them wait, when the oldest has waited
// kFileDelayMs (on the coarse clock, read for every block), and at the end of every job; a
// device or FIFO gets every block at once.
class PathPort : public BlockPort {
 public:
  static constexpr std::size_t kFileChunk = 64 * 1024;
  static constexpr std::int64_t kFileDelayMs = 100;

  PathPort(std::string path, int timeout_ms) : path_(std::move(path)), timeout_ms_(timeout_ms) {}
  ~PathPort() override {
    FlushFile();
    Close();
  }

  std::uint8_t ReadStatus() override {
    if (fd_ < 0) TryOpen();
    if (fd_ < 0) return kStatusIoError;
    if (!device_) return kStatusReady;
    int lp_status = 0;
    if (ioctl(fd_, LPGETSTATUS, &lp_status) == 0) {
      const std::uint8_t status = BiosStatusFromLpStatus(lp_status);
      reason_ = (status & kStatusIoError) == 0
                    ? std::string()
                    : "the printer on " + path_ + " reports a fault (off line, out of paper?)";
      return status;
    }
    const int err = errno;
    if (err == ENODEV || err == EIO || err == ENXIO) {
      // The printer went away (a USB printer unplugged): open it again when it is back.
      reason_ = "the printer on " + path_ + " has gone away: " + std::strerror(err);
      Close();
      return kStatusIoError;
    }
    return kStatusReady;  // the driver keeps no status
  }

  std::string NotReadyReason() const override { return reason_; }

  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override {
    accepted = 0;
    if (count == 0) return 0;
    if (fd_ < 0) TryOpen();
    if (fd_ < 0) return kStatusWriteFault;
    if (file_) {
      const std::int64_t now_ms = CoarseNowMs();
      if (pending_.empty()) first_pending_ms_ = now_ms;
      pending_.insert(pending_.end(), bytes, bytes + count);
      if (pending_.size() < kFileChunk && now_ms - first_pending_ms_ < kFileDelayMs) {
        accepted = count;
        return kStatusReady;
      }
      const std::uint8_t status = FlushFile();
      if (StatusAccepted(status)) accepted = count;
      return status;
    }
    const std::uint8_t status = WriteAll(fd_, bytes, count, accepted, timeout_ms_, !device_);
    // After a failure the target is opened afresh, so a reader that comes back is found.
    if (accepted < count) Close();
    return status;
  }

  std::uint8_t EndJob() override {
    const std::uint8_t status = FlushFile();
    // Closing ends the job for a FIFO's reader; a file or device is simply opened again.
    Close();
    return StatusAccepted(status) ? 0 : status;
  }

 private:
  // Opens the target; when it cannot, fd_ stays -1 and reason_ says why.
  void TryOpen() {
    struct stat info {};
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const bool exists = stat(path_.c_str(), &info) == 0;
    const int missing = errno;
    if (exists) {
      if (S_ISREG(info.st_mode)) {
        flags |= O_APPEND;
      } else if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
        return NoPrinter(info);  // a directory, socket or block device is no printer
      }
    } else {
      // A missing device is a printer switched off, not a file to make in /dev.
      if (path_.rfind("/dev/", 0) == 0) {
        reason_ = "cannot open " + path_ + ": " + std::strerror(missing);
        return;
      }
      flags |= O_APPEND | O_CREAT;
    }
    fd_ = open(path_.c_str(), flags, 0666);
    if (fd_ < 0) {
      const int err = errno;
      const bool no_reader = err == ENXIO && exists && S_ISFIFO(info.st_mode);
      reason_ = (exists ? "cannot open " : "cannot create ") + path_ + ": " +
                (no_reader ? "no program reads the FIFO" : std::strerror(err));
      return;
    }
    if (fstat(fd_, &info) != 0 ||
        !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
      Close();
      return NoPrinter(info);
    }
    reason_.clear();
    device_ = S_ISCHR(info.st_mode);
    file_ = S_ISREG(info.st_mode);
    // A printer fault then comes back as an error instead of an endless retry in the driver.
    if (device_) ioctl(fd_, LPABORT, 1);
  }

  void NoPrinter(const struct stat& info) {
    reason_ =
        "cannot print to " + path_ + ": " +
        (S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a file, printer device or FIFO");
  }

  // Writes the gathered bytes of a file; a failure loses them (the run that wrote them ends).
  std::uint8_t FlushFile() {
    if (pending_.empty() || fd_ < 0) {
      pending_.clear();
      return kStatusReady;
    }
    std::size_t written = 0;
    const std::uint8_t status =
        WriteAll(fd_, pending_.data(), pending_.size(), written, timeout_ms_, true);
    pending_.clear();
    if (!StatusAccepted(status)) Close();
    return status;
  }

  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    device_ = false;
    file_ = false;
  }

  std::string path_;
  int timeout_ms_;
  int fd_ = -1;
  bool device_ = false;
  bool file_ = false;
  std::string reason_;  // why the target is not ready, while it is not
  std::vector<std::uint8_t> pending_;
  std::int64_t first_pending_ms_ = 0;
};

// |COMMAND: one run of the user's command per job, fed through a pipe. The command runs in a
// process group of its own: a job that fails or times out stops it at once, and none outlives
// the program.
class CommandPort : public BlockPort {
 public:
  CommandPort(std::string command, int timeout_ms)
      : command_(std::move(command)), timeout_ms_(timeout_ms) {}
  ~CommandPort() override {
    EndJob();
    for (pid_t pid : stray_) StopChild(pid);
  }

  // The command starts at the first byte, so until then there is nothing to be unready.
  std::uint8_t ReadStatus() override { return kStatusReady; }

  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override {
    accepted = 0;
    if (count == 0) return 0;
    if (failed_) return kStatusWriteFault;
    if (fd_ < 0 && !Start()) {
      failed_ = true;
      return kStatusWriteFault;
    }
    const std::uint8_t status = WriteAll(fd_, bytes, count, accepted, timeout_ms_, true);
    if (accepted < count) {
      // Reported by this write: the command has no use for the rest of the job.
      failed_ = true;
      close(fd_);
      fd_ = -1;
      StopChild(pid_);
      pid_ = -1;
    }
    return status;
  }

  std::uint8_t EndJob() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    const bool reported = failed_;
    failed_ = false;
    if (pid_ < 0) return 0;
    const pid_t pid = pid_;
    pid_ = -1;
    int wait_status = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms_);
    for (;;) {
      const pid_t done = waitpid(pid, &wait_status, WNOHANG);
      if (done == pid) break;
      if (done < 0 && errno != EINTR) {
        ForgetChild(pid);
        return 0;
      }
      if (Clock::now() >= deadline) {
        // Still busy with what it was given: collect it later (or stop it when the program
        // ends), rather than hang the program.
        stray_.push_back(pid);
        return 0;
      }
      SleepMs(5);
    }
    ForgetChild(pid);
    if (reported) return 0;
    const bool ok = WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
    return ok ? 0 : kStatusWriteFault;
  }

 private:
  bool Start() {
    ReapStrays();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    // The command's own output would land on the full-screen display.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // A group of its own, so the shell and all it starts can be stopped together.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // Only the user's own configured command reaches the shell; no catalogue text ever does.
    std::string shell = "/bin/sh";
    std::string dash_c = "-c";
    char* argv[] = {shell.data(), dash_c.data(), command_.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(ends[0]);
    if (spawned != 0) {
      close(ends[1]);
      return false;
    }
    if (!RegisterChild(pid)) {
      close(ends[1]);
      StopChild(pid);
      return false;
    }
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    fd_ = ends[1];
    pid_ = pid;
    return true;
  }

  void ReapStrays() {
    std::vector<pid_t> running;
    for (pid_t pid : stray_) {
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        running.push_back(pid);
      } else {
        ForgetChild(pid);
      }
    }
    stray_ = std::move(running);
  }

  std::string command_;
  int timeout_ms_;
  int fd_ = -1;
  pid_t pid_ = -1;
  bool failed_ = false;
  std::vector<pid_t> stray_;
};

}  // namespace

std::unique_ptr<PrinterPort> OpenPrinterTarget(std::string_view target, int timeout_ms) {
  signal(SIGPIPE, SIG_IGN);
  if (!target.empty() && target.front() == '|') {
    return std::make_unique<CommandPort>(std::string(target.substr(1)), timeout_ms);
  }
  return std::make_unique<PathPort>(std::string(target), timeout_ms);
}

}  // namespace catprint::platform
