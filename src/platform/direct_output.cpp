#include "platform/direct_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/path_parts.h"
#include "platform/stop_signals.h"

namespace catprint::platform {
namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// The number of the program's own descriptor that name reaches through its links, or -1. The
// folder of each step is resolved, so /dev/fd/1 and /proc/self/fd/1 both become
// /proc/PID/fd/1, and /dev/stdout is a link to those.
int OwnDescriptorOf(std::string name) {
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (int step = 0; step < kMostLinks; ++step) {
    char folder[PATH_MAX];
    if (::realpath(DirectoryOf(name).c_str(), folder) == nullptr) return -1;
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += BaseOf(name);
    if (path.starts_with(own)) {
      const std::string_view number = std::string_view(path).substr(own.size());
      int fd = -1;
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), fd);
      return error == std::errc() && end == number.data() + number.size() ? fd : -1;
    }
    char link[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
    if (length < 0 || length == static_cast<ssize_t>(sizeof link)) return -1;
    const std::string target(link, static_cast<std::size_t>(length));
    name = target.starts_with('/') ? target : std::string(folder) + "/" + target;
  }
  return -1;
}

}  // namespace

DirectOutput::~DirectOutput() {
  if (fd_ >= 0) ::close(fd_);
}

DirectOutput::Opened DirectOutput::Open(const std::string& name, std::string& reason) {
  if (const int own = OwnDescriptorOf(name); own >= 0) {
    const int flags = ::fcntl(own, F_GETFL);
    if (flags < 0) {
      reason = name + ": descriptor " + std::to_string(own) + " is not open";
      return Opened::kFailed;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
      reason = name + ": descriptor " + std::to_string(own) + " is open for reading only";
      return Opened::kFailed;
    }
    // The same open file, so its offset and its append mode are shared with whoever opened it.
    fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
  } else {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
      return Opened::kNotDirect;
    }
    // A FIFO waits here for its reader, as a shell's > does; a stop signal ends the wait.
    fd_ = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  }
  if (fd_ < 0) {
    reason = name + ": " + std::strerror(errno);
    return Opened::kFailed;
  }
  return Opened::kOpen;
}

bool DirectOutput::Write(std::string_view bytes, std::string& reason) {
  // A stop signal ends a write that waits for a slow reader.
  if (WriteUnlessStopped(fd_, bytes)) return true;
  reason = std::strerror(errno);
  return false;
}

bool DirectOutput::IsTerminal() const {
  return fd_ >= 0 && ::isatty(fd_) == 1;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool StandardOutputIsFile(const std::string& name) {
  struct stat output {
  }, file{};
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::stat(name.c_str(), &file) == 0 &&
         output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}

}  // namespace catprint::platform
