#include "scan/archive_end.h"

#include <archive.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "scan/little_endian.h"

namespace catprint::scan {
namespace {

constexpr std::size_t kTarBlock = 512;
// The end of a ZIP's central directory: its record of 22 bytes and a comment of up to 65,535.
constexpr std::size_t kZipEndSearch = 22 + 65535;
constexpr std::size_t kCabSizeOffset = 8;

// The last size bytes of the archive, fewer when it is shorter; none when they cannot be read.
std::vector<unsigned char> Tail(ByteSource& bytes, std::size_t size) {
  size = static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes.Size()));
  std::vector<unsigned char> tail(size);
  if (bytes.ReadAt(bytes.Size() - size, tail.data(), size) != static_cast<long>(size)) return {};
  return tail;
}

// An LZH ends with a byte 0 where the next member's header would start.
std::string LzhCutShort(ByteSource& bytes) {
  const std::vector<unsigned char> tail = Tail(bytes, 1);
  return !tail.empty() && tail[0] == 0 ? "" : "cut short: no end mark";
}

// A TAR ends with blocks of zeros.
std::string TarCutShort(ByteSource& bytes) {
  if (bytes.Size() % kTarBlock != 0) return "cut short: not a whole number of blocks";
  const std::vector<unsigned char> tail = Tail(bytes, kTarBlock);
  const bool zeros = !tail.empty() && std::all_of(tail.begin(), tail.end(),
                                                  [](unsigned char byte) { return byte == 0; });
  return zeros ? "" : "cut short: no end blocks";
}

// A ZIP ends with the record that locates its central directory.
std::string ZipCutShort(ByteSource& bytes) {
  const std::vector<unsigned char> tail = Tail(bytes, kZipEndSearch);
  constexpr std::string_view kEndRecord = "PK\x05\x06";
  const std::string_view text(reinterpret_cast<const char*>(tail.data()), tail.size());
  return text.rfind(kEndRecord) != std::string_view::npos
             ? ""
             : "cut short: no end of its central directory";
}

// A CAB's header gives the cabinet's size.
std::string CabCutShort(ByteSource& bytes) {
  unsigned char field[4];
  if (bytes.ReadAt(kCabSizeOffset, field, sizeof field) != static_cast<long>(sizeof field)) {
    return "cut short: no header";
  }
  const std::uint64_t size = Little(field, 4);
  if (size <= bytes.Size()) return "";
  return "cut short: " + std::to_string(bytes.Size()) + " of its " + std::to_string(size) +
         " bytes";
}

}  // namespace

std::string ArchiveCutShort(ByteSource& bytes, int format) {
  switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_LHA:
      return LzhCutShort(bytes);
    case ARCHIVE_FORMAT_TAR:
      return TarCutShort(bytes);
    case ARCHIVE_FORMAT_ZIP:
      return ZipCutShort(bytes);
    case ARCHIVE_FORMAT_CAB:
      return CabCutShort(bytes);
    default:
      return "";
  }
}

}  // namespace catprint::scan
