#include "scan/arc_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace catprint::scan {
namespace {

// Every member starts with a header: the marker, the packing method (0 ends the archive), the
// name in 13 bytes, the packed size, date, time, CRC and, except in the oldest method 1
// headers, the unpacked size; the packed data follows it.
constexpr unsigned char kMarker = 0x1A;
constexpr std::size_t kHeaderBytes = 29;
constexpr std::size_t kOldHeaderBytes = 25;
constexpr std::size_t kNameBytes = 13;

std::uint32_t Little(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Reads up to size bytes at offset: how many came (fewer only at the end of the file), or -1.
long ReadAt(int fd, unsigned char* out, std::size_t size, std::uint64_t offset) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = ::pread(fd, out + filled, size - filled, static_cast<off_t>(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return static_cast<long>(filled);
}

std::string MemberName(const unsigned char* field) {
  std::string name;
  for (std::size_t i = 0; i < kNameBytes - 1 && field[i] != 0; ++i) {
    unsigned char c = field[i];
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    name += c < 32 ? '_' : static_cast<char>(c);
  }
  return name;
}

}  // namespace

ArcListing ReadArcMembers(int fd, std::uint64_t file_size) {
  ArcListing listing;
  std::uint64_t offset = 0;
  for (;;) {
    const std::string at = " at byte " + std::to_string(offset);
    unsigned char header[kHeaderBytes];
    const long got = ReadAt(fd, header, kHeaderBytes, offset);
    if (got < 0) {
      const int err = errno;
      listing.damage = "read error" + at + ": " + std::strerror(err);
      break;
    }
    if (got == 0) {
      listing.damage = "no end mark" + at;
      break;
    }
    if (header[0] != kMarker) {
      listing.damage = "no member header" + at;
      break;
    }
    if (got >= 2 && header[1] == 0) break;  // the end mark
    const std::size_t header_bytes = got >= 2 && header[1] == 1 ? kOldHeaderBytes : kHeaderBytes;
    if (static_cast<std::size_t>(got) < header_bytes) {
      listing.damage = "member header cut short" + at;
      break;
    }
    const std::uint32_t packed = Little(header + 15, 4);
    ArcMember member;
    member.name = MemberName(header + 2);
    member.stamp.date = static_cast<std::uint16_t>(Little(header + 19, 2));
    member.stamp.time = static_cast<std::uint16_t>(Little(header + 21, 2));
    member.size = header_bytes == kOldHeaderBytes ? packed : Little(header + 25, 4);
    listing.members.push_back(member);
    offset += header_bytes + packed;
    if (offset > file_size) {
      listing.damage = "member " + member.name + " cut short" + at;
      break;
    }
  }
  return listing;
}

}  // namespace catprint::scan
