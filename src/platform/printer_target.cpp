#include "platform/printer_target.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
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
// time-out, and a wait after reader_gone has said so a write fault. Some drivers (the parallel
// port's) offer no poll, so a ready answer that still cannot be written is waited out in short
// sleeps instead of a busy loop.
std::uint8_t WriteAll(int fd, const std::uint8_t* bytes, std::size_t count, std::size_t& accepted,
                      int timeout_ms, bool disk, const std::function<bool()>& reader_gone = {}) {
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
    if (reader_gone && reader_gone()) return kStatusWriteFault;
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

// "10 s", "200 ms": how long the time-out is, for a message.
std::string DurationText(int ms) {
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// |COMMAND: one run of the user's command per job, fed through a pipe. The command runs in a
// process group of its own, stopped with all it started at the end of every job. The port keeps
// the pipe's read end as well, so what the command leaves unread is still there to be counted
// when it ends: a command that ends before it has read the whole job has not printed it.
class CommandPort : public BlockPort {
 public:
  CommandPort(std::string command, int timeout_ms)
      : command_(std::move(command)), timeout_ms_(timeout_ms) {}
  ~CommandPort() override { EndJob(); }

  // The command starts at the first byte, so until then there is nothing to be unready.
  std::uint8_t ReadStatus() override { return kStatusReady; }

  std::string FailureReason() const override { return failure_; }

  std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                          std::size_t& accepted) override {
    accepted = 0;
    if (count == 0) return 0;
    if (failed_) return kStatusWriteFault;
    if (pid_ < 0 && !Start()) {
      failed_ = true;
      return kStatusWriteFault;
    }
    // The pipe never reports a command that has gone, since the port holds a read end itself.
    const std::uint8_t status = WriteAll(write_end_, bytes, count, accepted, timeout_ms_, true,
                                         [this] { return ChildEnded(pid_).has_value(); });
    if (accepted < count) {
      // Reported by this write: the command has no use for the rest of the job.
      failure_ = status == kStatusTimeout ? ReadNothingFor() : EndedEarly();
      failed_ = true;
      Finish();
    }
    return status;
  }

  std::uint8_t EndJob() override {
    failed_ = false;
    if (pid_ < 0) return 0;  // no command ran, or its failure was reported by a write
    close(write_end_);       // the end of the command's input
    write_end_ = -1;
    const std::uint8_t status = AwaitEnd();
    Finish();
    return status;
  }

 private:
  bool Start() {
    failure_.clear();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return CannotStart(std::strerror(errno));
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
    // A signal that ends the program waits until the command is registered to be stopped too.
    const TerminationSignalsHeld held;
    posix_spawnattr_setsigmask(&attr, &held.Before());
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // Only the user's own configured command reaches the shell; no catalogue text ever does.
    std::string shell = "/bin/sh";
    std::string dash_c = "-c";
    char* argv[] = {shell.data(), dash_c.data(), command_.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0 || !RegisterChild(pid)) {
      close(ends[0]);
      close(ends[1]);
      if (spawned != 0) return CannotStart(std::strerror(spawned));
      StopChild(pid);
      return CannotStart("too many commands running");
    }
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    read_end_ = ends[0];
    write_end_ = ends[1];
    pid_ = pid;
    return true;
  }

  bool CannotStart(const std::string& why) {
    failure_ = "cannot start the print command '" + command_ + "': " + why;
    return false;
  }

  // The status of the job once its input has ended: the command has as long as it keeps
  // reading, and the time-out after the last byte it read, to end.
  std::uint8_t AwaitEnd() {
    std::size_t unread = Unread();
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms_);
    std::optional<ChildEnd> end;
    while (!(end = ChildEnded(pid_))) {
      if (Clock::now() >= deadline) {
        failure_ = unread > 0 ? ReadNothingFor()
                              : Named() + " read the whole job but had not ended " +
                                    DurationText(timeout_ms_) + " later: it was stopped";
        return kStatusTimeout;
      }
      SleepMs(5);
      const std::size_t left = Unread();
      if (left < unread) deadline = Clock::now() + std::chrono::milliseconds(timeout_ms_);
      unread = left;
    }
    const bool whole_job_read = Unread() == 0;
    if (whole_job_read && end->exited && end->status == 0) return 0;
    failure_ = EndedEarly(*end, whole_job_read);
    return kStatusWriteFault;
  }

  std::string Named() const { return "the print command '" + command_ + "'"; }

  std::string ReadNothingFor() const {
    return Named() + " read nothing for " + DurationText(timeout_ms_) +
           ": it was stopped before it read the whole job";
  }

  std::string EndedEarly() const {
    const std::optional<ChildEnd> end = ChildEnded(pid_);
    return EndedEarly(end.value_or(ChildEnd{true, 0}), false);
  }

  std::string EndedEarly(const ChildEnd& end, bool whole_job_read) const {
    std::string text = Named();
    if (!end.exited) {
      text +=
          " was ended by signal " + std::to_string(end.status) + " (" + strsignal(end.status) + ")";
    } else if (end.status != 0) {
      text += " failed with exit status " + std::to_string(end.status);
    } else {
      text += " ended";
    }
    if (!whole_job_read) text += " before it read the whole job";
    return text;
  }

  // Bytes of the job still in the pipe.
  std::size_t Unread() const {
    int count = 0;
    return ioctl(read_end_, FIONREAD, &count) == 0 && count > 0 ? static_cast<std::size_t>(count)
                                                                : 0;
  }

  // The job is over: the command's group is stopped (with whatever it left running) and the
  // pipe closed.
  void Finish() {
    StopChild(pid_);
    if (write_end_ >= 0) close(write_end_);
    close(read_end_);
    write_end_ = read_end_ = pid_ = -1;
  }

  std::string command_;
  int timeout_ms_;
  int read_end_ = -1;
  int write_end_ = -1;
  pid_t pid_ = -1;
  bool failed_ = false;
  std::string failure_;  // why the last job failed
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
