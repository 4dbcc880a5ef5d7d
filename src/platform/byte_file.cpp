#include "platform/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/io_result.h"
#include "platform/text_writer.h"

namespace catprint::platform {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr std::size_t kReadBlock = 1 << 20;

// Opens a regular file for reading; -1, with the reason, when it cannot be.
int OpenRegularFile(const std::string& path, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool ReadFileBlocks(const std::string& path, const std::function<bool(std::string_view)>& take,
                    std::string& reason) {
  const int fd = OpenRegularFile(path, reason);
  if (fd < 0) return false;
  std::string block(kReadBlock, '\0');
  for (;;) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0 || !take(std::string_view(block.data(), static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& content, std::string& reason) {
  content.clear();
  const int fd = OpenRegularFile(path, reason);
  if (fd < 0) return false;
  struct stat info {};
  ::fstat(fd, &info);
  content.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  for (;;) {
    if (filled == content.size()) content.resize(content.size() + 65536);
    const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  content.resize(filled);
  return true;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  // A result left by someone else stays theirs: only this write's own failure is taken.
  const int pending = TakeIoResult();
  TextWriter writer;
  if (writer.Create(path)) {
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

bool CanCreateFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  return ::access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0;
}

}  // namespace catprint::platform
