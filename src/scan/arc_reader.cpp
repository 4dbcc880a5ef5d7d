#include "scan/arc_reader.h"

#include "formats/ascii_case.h"
#include "scan/little_endian.h"

namespace catprint::scan {
namespace {

// Every member starts with a header: the marker, the packing method (0 ends the archive), the
// name in 13 bytes, the packed size, date, time, CRC and, except in the oldest method 1
// headers, the unpacked size; the packed data follows it.
constexpr unsigned char kMarker = 0x1A;
constexpr std::size_t kHeaderBytes = 29;
constexpr std::size_t kOldHeaderBytes = 25;
constexpr std::size_t kNameBytes = 13;

std::string MemberName(const unsigned char* field) {
  std::string name;
  for (std::size_t i = 0; i < kNameBytes - 1 && field[i] != 0; ++i) {
    const char c = formats::UpperLetter(static_cast<char>(field[i]));
    name += static_cast<unsigned char>(c) < 32 ? '_' : c;
  }
  return name;
}

}  // namespace

ArchiveListing ReadArcMembers(ByteSource& bytes) {
  ArchiveListing listing;
  std::uint64_t offset = 0;
  for (;;) {
    const std::string at = " at byte " + std::to_string(offset);
    unsigned char header[kHeaderBytes];
    const long got = bytes.ReadAt(offset, header, kHeaderBytes);
    if (got < 0) {
      listing.damage = "read error" + at + ": " + bytes.Failure();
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
    ArchiveMember member;
    member.path = MemberName(header + 2);
    member.stamp.date = static_cast<std::uint16_t>(Little(header + 19, 2));
    member.stamp.time = static_cast<std::uint16_t>(Little(header + 21, 2));
    member.size = header_bytes == kOldHeaderBytes ? packed : Little(header + 25, 4);
    listing.members.push_back(member);
    offset += header_bytes + packed;
    if (offset > bytes.Size()) {
      listing.damage = "member " + member.path + " cut short" + at;
      break;
    }
  }
  return listing;
}

}  // namespace catprint::scan
