#include "platform/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/io_result.h"
#include "platform/path_parts.h"
#include "platform/stop_signals.h"
#include "platform/text_writer.h"

namespace catprint::platform {
namespace {

// Reads fd to its end, growing content from the size it has.
bool ReadToEnd(int fd, std::string& content, std::string& reason) {
  std::size_t filled = 0;
  for (;;) {
    if (filled == content.size()) content.resize(content.size() + 65536);
    const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  content.resize(filled);
  return true;
}

// Opens a regular file for reading; -1, with the reason, when it cannot be opened or is none.
int OpenRegularFile(const std::string& path, struct stat& info, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads fd to its end a block at a time, handing each block to take until it answers false.
bool ReadBlocks(int fd, const std::function<bool(std::string_view)>& take, std::string& reason) {
  constexpr std::size_t kBlock = 1 << 20;
  std::string block(kBlock, '\0');
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    // A signal that asks the program to stop ends the wait for input that may never come.
    if (n < 0 && errno == EINTR && StopRequested()) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      return false;
    }
    if (n == 0 || !take(std::string_view(block.data(), static_cast<std::size_t>(n)))) return true;
  }
}

}  // namespace

bool ReadFileBlocks(const std::string& path, const std::function<bool(std::string_view)>& take,
                    std::string& reason) {
  struct stat info {};
  const int fd = OpenRegularFile(path, info, reason);
  if (fd < 0) return false;
  const bool read = ReadBlocks(fd, take, reason);
  ::close(fd);
  return read;
}

bool ReadStandardInputBlocks(const std::function<bool(std::string_view)>& take,
                             std::string& reason) {
  return ReadBlocks(STDIN_FILENO, take, reason);
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string& reason) {
  content.clear();
  struct stat info {};
  const int fd = OpenRegularFile(path, info, reason);
  if (fd < 0) return false;
  content.resize(static_cast<std::size_t>(info.st_size));
  const bool read = ReadToEnd(fd, content, reason);
  ::close(fd);
  if (!read) content.clear();
  return read;
}

bool WriteStandardOutput(std::string_view bytes) {
  // A stop signal ends a write that waits for a reader that does not read.
  return WriteUnlessStopped(STDOUT_FILENO, bytes);
}

bool StandardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

bool CanReadFile(const std::string& path, std::string& reason) {
  struct stat info {};
  const int fd = OpenRegularFile(path, info, reason);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  // A result left by someone else stays theirs: only this write's own failure is taken.
  const int pending = TakeIoResult();
  TextWriter writer;
  if (writer.Create(path, TextWriter::Leftovers::kKeep)) {
    writer.Write(bytes);
    writer.Commit();
  }
  const int result = TakeIoResult();
  if (pending != 0) SetIoResult(pending);
  return result;
}

bool RenameFile(const std::string& from, const std::string& to) {
  struct stat info {};
  if (::lstat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (::lstat(to.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveRegularFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CanCreateFile(const std::string& path, std::string& reason) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return false;
  }
  if (::access(DirectoryOf(path).c_str(), W_OK | X_OK) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace catprint::platform
