// Bytes to be read anywhere at will: a file on the disk, an image or archive held in memory, a
// file inside a disk image. The archive readers and the FAT reader read through it, so each reads
// the same way whatever holds its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace catprint::scan {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads up to size bytes at offset: how many came (fewer only past the end), or -1 when they
  // cannot be read, with the reason in Failure().
  virtual long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) = 0;
  virtual std::string Failure() const = 0;
};

// A file open at fd, size bytes long; the descriptor stays the caller's.
class FileBytes : public ByteSource {
 public:
  FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) override;
  std::string Failure() const override;

 private:
  int fd_;
  std::uint64_t size_;
  int error_ = 0;
};

// Bytes in memory, which stay the caller's.
class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) override;
  std::string Failure() const override { return {}; }

 private:
  std::string_view bytes_;
};

// Other bytes followed by zeros up to size: a cut image read to the length it should have.
class PaddedBytes : public ByteSource {
 public:
  PaddedBytes(ByteSource& bytes, std::uint64_t size) : bytes_(bytes), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) override;
  std::string Failure() const override { return bytes_.Failure(); }

 private:
  ByteSource& bytes_;
  std::uint64_t size_;
};

// A part of other bytes, which must outlive it: a partition of a disk image, no further than the
// image goes.
class SliceBytes : public ByteSource {
 public:
  SliceBytes(ByteSource& bytes, std::uint64_t offset, std::uint64_t size);
  std::uint64_t Size() const override { return size_; }
  long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) override;
  std::string Failure() const override { return bytes_.Failure(); }

 private:
  ByteSource& bytes_;
  std::uint64_t offset_;
  std::uint64_t size_;
};

}  // namespace catprint::scan
