/*
 * Turns the partition table at the start of an image into a list of byte ranges with readable
 * types. Sector 0 must be readable and carry the MBR signature, or the list stays empty. A
 * protective entry there sends the reading to the GPT, and if no GPT header is found the MBR's own
 * entries are used after all. Primaries are listed first, then each extended partition's chain is
 * followed, one running number shared among them. Sector counts from the tables become bytes by a
 * factor of kSector.
 */
#include "scan/partition_table.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "scan/little_endian.h"

namespace catprint::scan {
namespace {

constexpr std::uint64_t kSector = 512;
// Four entries of 16 bytes start here and end at 446 + 64 = 510, where the signature stands.
constexpr std::size_t kFirstEntry = 446;
constexpr int kPrimaries = 4;
// More logical partitions than this are a chain that runs on: fdisk makes at most 60.
constexpr int kMostLogical = 256;
// A GPT names at most this many partitions here; tools make 128.
constexpr std::uint32_t kMostGptEntries = 1024;
constexpr unsigned char kProtectiveMbr = 0xEE;

bool IsExtended(unsigned char type) {
  return type == 0x05 || type == 0x0F || type == 0x85;
}

std::uint64_t Little64(const unsigned char* p) {
  // The upper half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return std::uint64_t{Little(p, 4)} | std::uint64_t{Little(p + 4, 4)} << 32;
}

bool ReadSector(ByteSource& image, std::uint64_t offset, unsigned char* sector) {
  // A short read counts as a failure, so callers never look at a partly filled sector.
  return image.ReadAt(offset, sector, kSector) == static_cast<long>(kSector);
}

bool HasMbrSignature(const unsigned char* sector) {
  return sector[510] == 0x55 && sector[511] == 0xAA;
}

std::string MbrType(unsigned char type) {
  char text[16];
  std::snprintf(text, sizeof text, "type 0x%02X", type);
  return text;
}

// A GUID as people write it: its first three fields are stored least significant byte first.
std::string GuidText(const unsigned char* guid) {
  char text[40];
  // Stored bytes 28 73 2A C1 print as C12A7328; the last eight bytes print in their stored order.
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                Little(guid, 4), Little(guid + 4, 2), Little(guid + 6, 2), guid[8], guid[9],
                guid[10], guid[11], guid[12], guid[13], guid[14], guid[15]);
  return text;
}

// The GPT partition types people meet on disks, by name; others by their GUID.
std::string GptType(const unsigned char* guid) {
  struct Known {
    std::string_view guid, name;
  };
  // Compared as text with what GuidText makes, so a GUID added here needs capital hex digits and
  // the same dashes.
  static constexpr Known kKnown[] = {
      {"C12A7328-F81F-11D2-BA4B-00A0C93EC93B", "EFI System"},
      {"EBD0A0A2-B9E5-4433-87C0-68B6B72699C7", "Microsoft basic data"},
      {"0FC63DAF-8483-4772-8E79-3D69D8477DE4", "Linux filesystem"},
      {"0657FD6D-A4AB-43C4-84E5-0933C84B4F4F", "Linux swap"},
      {"21686148-6449-6E6F-744E-656564454649", "BIOS boot"},
  };
  const std::string text = GuidText(guid);
  const auto known = std::find_if(std::begin(kKnown), std::end(kKnown),
                                  [&](const Known& k) { return k.guid == text; });
  return known != std::end(kKnown) ? std::string(known->name) : "type " + text;
}

// The partitions of a GPT whose header is at sector 1; false when there is none.
bool ReadGpt(ByteSource& image, std::vector<Partition>& partitions) {
  unsigned char header[kSector];
  if (!ReadSector(image, kSector, header) ||
      std::string_view(reinterpret_cast<char*>(header), 8) != "EFI PART") {
    return false;
  }
  const std::uint64_t entries_at = Little64(header + 72) * kSector;
  const std::uint32_t count = std::min(Little(header + 80, 4), kMostGptEntries);
  const std::uint32_t entry_bytes = Little(header + 84, 4);
  // At least 128 bytes keeps the reads up to byte 47 inside the entry. Any other size still
  // answers true: the GPT is there but lists nothing, and the MBR is not tried in its place.
  if (entry_bytes < 128 || entry_bytes > kSector || entry_bytes % 8 != 0) return true;
  std::vector<unsigned char> entry(entry_bytes);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (image.ReadAt(entries_at + std::uint64_t{i} * entry_bytes, entry.data(), entry_bytes) !=
        static_cast<long>(entry_bytes)) {
      // Entries read so far are kept.
      break;
    }
    if (std::all_of(entry.begin(), entry.begin() + 16, [](unsigned char b) { return b == 0; })) {
      continue;  // an unused entry
    }
    const std::uint64_t first = Little64(&entry[32]), last = Little64(&entry[40]);
    // The bound on first keeps first * kSector within 64 bits.
    if (last < first || first > ~std::uint64_t{0} / kSector - 1) continue;
    // The number is the entry's slot, so unused entries leave gaps. Last is inclusive: sectors
    // 2048 to 4095 give offset 1048576 and size 2048 * 512 = 1048576.
    partitions.push_back({.number = static_cast<int>(i) + 1,
                          .offset = first * kSector,
                          .size = (last - first + 1) * kSector,
                          .type = GptType(entry.data())});
  }
  return true;
}

// The logical partitions of the extended partition at extended (in bytes), numbered on from
// number: each extended boot record gives one, and where the next record is, from the extended
// partition's start.
void ReadLogical(ByteSource& image, std::uint64_t extended, int& number,
                 std::vector<Partition>& partitions) {
  // Serves both to stop a chain that loops and to cap its length.
  std::vector<std::uint64_t> seen;
  unsigned char sector[kSector];
  for (std::uint64_t record = extended;
       seen.size() < kMostLogical && std::find(seen.begin(), seen.end(), record) == seen.end() &&
       ReadSector(image, record, sector) && HasMbrSignature(sector);) {
    seen.push_back(record);
    const unsigned char* logical = sector + kFirstEntry;
    const unsigned char* next = logical + 16;
    // An empty first entry uses up no number, and the link after it is still followed.
    if (logical[4] != 0 && Little(logical + 12, 4) != 0) {
      partitions.push_back({.number = number++,
                            .offset = record + std::uint64_t{Little(logical + 8, 4)} * kSector,
                            .size = std::uint64_t{Little(logical + 12, 4)} * kSector,
                            .type = MbrType(logical[4])});
    }
    if (!IsExtended(next[4]) || Little(next + 8, 4) == 0) break;
    // Links count from the extended partition, but a logical start counts from its own record:
    // with the extended partition at sector 1000, a link of 500 leads to sector 1500, and a start
    // of 63 there means sector 1563.
    record = extended + std::uint64_t{Little(next + 8, 4)} * kSector;
  }
}

}  // namespace

std::vector<Partition> ReadPartitions(ByteSource& image) {
  std::vector<Partition> partitions;
  unsigned char mbr[kSector];
  if (!ReadSector(image, 0, mbr) || !HasMbrSignature(mbr)) return partitions;
  for (int i = 0; i < kPrimaries; ++i) {
    // ReadGpt adds nothing when it answers false, so the MBR pass below begins with an empty list.
    if (mbr[kFirstEntry + 16 * i + 4] == kProtectiveMbr && ReadGpt(image, partitions)) {
      return partitions;
    }
  }
  // Kept until the primaries are listed, so that numbers come out in order even when an extended
  // partition stands before a primary one.
  std::vector<std::uint64_t> extended;
  for (int i = 0; i < kPrimaries; ++i) {
    const unsigned char* entry = mbr + kFirstEntry + 16 * i;
    const std::uint64_t start = std::uint64_t{Little(entry + 8, 4)} * kSector;
    const std::uint64_t size = std::uint64_t{Little(entry + 12, 4)} * kSector;
    if (entry[4] == 0 || start == 0 || size == 0) continue;
    if (IsExtended(entry[4])) {
      extended.push_back(start);
      continue;
    }
    partitions.push_back(
        {.number = i + 1, .offset = start, .size = size, .type = MbrType(entry[4])});
  }
  // Logical numbers start at 5 however few primaries are in use, and run on from one extended
  // partition to the next.
  int logical = kPrimaries + 1;
  for (const std::uint64_t start : extended) ReadLogical(image, start, logical, partitions);
  return partitions;
}

}  // namespace catprint::scan
