#include "scan/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace catprint::scan {

long FileBytes::ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) {
  if (offset >= size_) return 0;
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n =
        ::pread(fd_, out + filled, size - filled, static_cast<off_t>(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = errno;
      return -1;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return static_cast<long>(filled);
}

std::string FileBytes::Failure() const {
  return std::strerror(error_);
}

long MemoryBytes::ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) {
  if (offset >= bytes_.size() || size == 0) return 0;
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes_.size() - offset));
  std::memcpy(out, bytes_.data() + offset, size);
  return static_cast<long>(size);
}

long PaddedBytes::ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) {
  if (offset >= size_ || size == 0) return 0;
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
  const long got = bytes_.ReadAt(offset, out, size);
  if (got < 0) return -1;
  std::memset(out + got, 0, size - static_cast<std::size_t>(got));
  return static_cast<long>(size);
}

SliceBytes::SliceBytes(ByteSource& bytes, std::uint64_t offset, std::uint64_t size)
    : bytes_(bytes),
      offset_(offset),
      size_(offset < bytes.Size() ? std::min(size, bytes.Size() - offset) : 0) {}

long SliceBytes::ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) {
  if (offset >= size_ || size == 0) return 0;
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset));
  return bytes_.ReadAt(offset_ + offset, out, size);
}

}  // namespace catprint::scan
