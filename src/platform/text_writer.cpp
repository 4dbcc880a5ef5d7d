#include "platform/text_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/child_processes.h"
#include "platform/io_result.h"
#include "platform/path_parts.h"
#include "platform/state_reset.h"
#include "platform/temporary_files.h"

namespace catprint::platform {
namespace {

constexpr std::size_t kBufferSize = 4096;
// The letters and digits mkostemp puts in place of XXXXXX.
constexpr std::size_t kTemporarySuffix = 6;
// A large file's bytes are handed to the disk as they come, this many at a time, so the sync
// before the rename waits for the last of them only.
constexpr long long kWritebackStep = 8 << 20;

long long disk_space = -1;  // bytes the disk still takes; negative: no limit
const bool registered = RegisterStateReset([] { disk_space = -1; });

// The file a write to name must replace: the target of a symbolic link, so the link survives.
std::string TargetOf(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) != nullptr) return resolved;
  }
  return name;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes all of data, as far as the disk (or the test limit) allows; 0 or the errno.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    std::size_t chunk = size;
    if (disk_space >= 0 && static_cast<long long>(chunk) > disk_space) {
      chunk = static_cast<std::size_t>(disk_space);
      if (chunk == 0) return ENOSPC;
    }
    const ssize_t written = ::write(fd, data, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (disk_space >= 0) disk_space -= written;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

TextWriter::~TextWriter() {
  Abandon();
}

bool TextWriter::Create(std::string_view name, Leftovers leftovers) {
  Abandon();
  error_ = 0;
  reason_.clear();
  target_ = TargetOf(std::string(name));
  struct stat st;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    Fail(EISDIR, target_ + ": " + std::strerror(EISDIR));
    return false;
  }
  // A pipe or a device is no file to replace: the rename would put a plain file in its place.
  if (exists && !S_ISREG(st.st_mode)) {
    Fail(EACCES, target_ + ": not a regular file");
    return false;
  }
  // A file the user may not write stays as it is, although the rename could replace it.
  if (exists && ::access(target_.c_str(), W_OK) != 0) {
    const int err = errno;
    Fail(err, "the file " + target_ + ": " + std::strerror(err));
    return false;
  }
  // Beside the old file, so the rename stays on one file system and is atomic.
  const std::string folder = DirectoryOf(target_);
  const std::string prefix = "." + BaseOf(target_) + ".";
  if (leftovers == Leftovers::kRemove) {
    RemoveLeftoverTemporaryFiles(folder, [&](std::string_view name) {
      return name.size() == prefix.size() + kTemporarySuffix && name.starts_with(prefix) &&
             std::all_of(name.begin() + prefix.size(), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    });
  }
  std::string pattern = folder + "/" + prefix + "XXXXXX";
  int fd;
  {
    // A signal that ends the program removes the file, once it is registered.
    const TerminationSignalsHeld held;
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
      RegisterTemporaryFile(pattern.c_str());
      HoldTemporaryFile(fd);
    }
  }
  if (fd < 0) {
    const int err = errno;
    Fail(err, "the folder " + folder + ": " + std::strerror(err));
    return false;
  }
  fd_ = fd;
  written_ = handed_to_disk_ = 0;
  temp_ = pattern;
  // The new file takes the old one's permissions, or those of any newly created file.
  if (::fchmod(fd_, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) {
    Fail(errno);
    Abandon();
    return false;
  }
  return true;
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0 || error_ != 0) return;
  if (buffer_.empty() && text.size() >= kBufferSize) {
    // A block as large as the buffer goes out as it is, without a copy.
    WriteOut(text);
    return;
  }
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextWriter::Flush() {
  if (fd_ < 0 || error_ != 0 || buffer_.empty()) return;
  WriteOut(buffer_);
  buffer_.clear();
}

void TextWriter::WriteOut(std::string_view bytes) {
  if (const int err = WriteAll(fd_, bytes.data(), bytes.size()); err != 0) {
    Fail(err);
    return;
  }
  written_ += static_cast<long long>(bytes.size());
  if (written_ - handed_to_disk_ >= kWritebackStep) {
    // Starts the writing back without waiting for it.
    ::sync_file_range(fd_, handed_to_disk_, written_ - handed_to_disk_, SYNC_FILE_RANGE_WRITE);
    handed_to_disk_ = written_;
  }
}

bool TextWriter::Commit() {
  if (fd_ < 0) return false;
  Flush();
  if (error_ == 0 && ::fsync(fd_) != 0) Fail(errno);
  if (error_ != 0) {
    Abandon();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(errno);
    RemoveTemp();
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail(errno);
    RemoveTemp();
    return false;
  }
  ForgetTemporaryFile(temp_.c_str());
  // Makes the rename itself durable; the file is in place either way.
  const int dir = ::open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  temp_.clear();
  return true;
}

void TextWriter::Abandon() {
  buffer_.clear();
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  RemoveTemp();
}

void TextWriter::RemoveTemp() {
  ::unlink(temp_.c_str());
  ForgetTemporaryFile(temp_.c_str());
  temp_.clear();
}

void TextWriter::Fail(int err, std::string reason) {
  if (error_ != 0) return;
  error_ = err;
  reason_ = std::move(reason);
  SetIoResult(DosCodeForErrno(err, true));
}

std::string TextWriter::Reason() const {
  if (error_ == 0) return {};
  return reason_.empty() ? std::strerror(error_) : reason_;
}

void SetDiskSpaceForTesting(long long bytes) {
  disk_space = bytes;
}

}  // namespace catprint::platform
