#include "scan/fat_volume.h"

#include <algorithm>
#include <optional>

#include "formats/utf8.h"
#include "scan/little_endian.h"

namespace catprint::scan {
namespace {

constexpr std::uint32_t kSector = 512;
constexpr std::size_t kEntryBytes = 32;
// A folder holds at most 65,536 entries.
constexpr std::uint64_t kLargestFolder = 65536 * kEntryBytes;
// The bad cluster mark of FAT12, FAT16 and FAT32 (by bits / 16); values above it end a chain.
constexpr std::uint32_t kBadCluster[] = {0xFF7, 0xFFF7, 0x0FFFFFF7};
constexpr std::uint8_t kLabelBit = 0x08;
constexpr std::uint8_t kLongNameAttr = 0x0F;
constexpr std::uint8_t kKeptAttr = 0x37;  // all but the label bit and the two unused ones
constexpr unsigned char kDeleted = 0xE5;
constexpr std::size_t kLongNameChars = 13;
// The offsets of the 13 characters of a long name entry.
constexpr int kLongNameOffsets[kLongNameChars] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// The disks of DOS 1, whose boot sector has no parameter block; the media byte is the first byte
// of the FAT.
struct OldFloppy {
  std::uint32_t bytes;
  unsigned char media;
  std::uint32_t sectors_per_cluster, root_entries, fat_sectors;
};
constexpr OldFloppy kOldFloppies[] = {
    {.bytes = 160 * 1024,
     .media = 0xFE,
     .sectors_per_cluster = 1,
     .root_entries = 64,
     .fat_sectors = 1},
    {.bytes = 180 * 1024,
     .media = 0xFC,
     .sectors_per_cluster = 1,
     .root_entries = 64,
     .fat_sectors = 2},
    {.bytes = 320 * 1024,
     .media = 0xFF,
     .sectors_per_cluster = 2,
     .root_entries = 112,
     .fat_sectors = 1},
    {.bytes = 360 * 1024,
     .media = 0xFD,
     .sectors_per_cluster = 2,
     .root_entries = 112,
     .fat_sectors = 2},
};

bool ReadExactly(ByteSource& image, std::uint64_t offset, unsigned char* out, std::size_t size) {
  return image.ReadAt(offset, out, size) == static_cast<long>(size);
}

bool IsPowerOfTwo(std::uint32_t n) {
  return n != 0 && (n & (n - 1)) == 0;
}

// The layout a boot sector's parameter block gives, when it is one a FAT file system can have.
std::optional<FatVolume::Layout> BootSectorLayout(const unsigned char* sector) {
  FatVolume::Layout layout;
  layout.bytes_per_sector = Little(sector + 11, 2);
  layout.sectors_per_cluster = sector[13];
  layout.reserved_sectors = Little(sector + 14, 2);
  layout.fat_count = sector[16];
  layout.root_entries = Little(sector + 17, 2);
  layout.total_sectors = Little(sector + 19, 2);
  if (layout.total_sectors == 0) layout.total_sectors = Little(sector + 32, 4);
  const unsigned char media = sector[21];
  layout.fat_sectors = Little(sector + 22, 2);
  // A FAT32 parameter block has no 16-bit FAT size; it gives the root folder's first cluster.
  layout.fat32 = layout.fat_sectors == 0;
  if (layout.fat32) {
    layout.fat_sectors = Little(sector + 36, 4);
    layout.root_cluster = Little(sector + 44, 4);
    layout.root_entries = 0;
  }
  const std::uint32_t bps = layout.bytes_per_sector;
  if ((bps != 512 && bps != 1024 && bps != 2048 && bps != 4096) ||
      !IsPowerOfTwo(layout.sectors_per_cluster) || layout.reserved_sectors == 0 ||
      layout.fat_count == 0 || layout.fat_sectors == 0 || (media != 0xF0 && media < 0xF8)) {
    return std::nullopt;
  }
  return layout;
}

// The label field of a boot sector with the extended signature, without its trailing blanks.
std::string BootSectorLabel(const unsigned char* sector, bool fat32) {
  const int signature_at = fat32 ? 66 : 38;
  if (sector[signature_at] != 0x29) return {};
  std::string label(reinterpret_cast<const char*>(sector + signature_at + 5), 11);
  while (!label.empty() && (label.back() == ' ' || label.back() == '\0')) label.pop_back();
  return label == "NO NAME" ? std::string() : label;
}

// The 8.3 name of a directory entry: base and extension without their padding, joined by a dot.
std::string ShortName(const unsigned char* entry) {
  const auto part = [&](int from, int length) {
    std::string text(reinterpret_cast<const char*>(entry + from), static_cast<std::size_t>(length));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 32) c = '_';  // no control character in a catalogue
    }
    return text;
  };
  std::string name = part(0, 8);
  // A name starting with the deleted mark is written with 05 in its place.
  if (entry[0] == 0x05) name[0] = static_cast<char>(kDeleted);
  const std::string extension = part(8, 3);
  return extension.empty() ? name : name + "." + extension;
}

unsigned char ShortNameChecksum(const unsigned char* entry) {
  unsigned char sum = 0;
  for (int i = 0; i < 11; ++i)
    sum = static_cast<unsigned char>(((sum & 1) << 7) + (sum >> 1) + entry[i]);
  return sum;
}

// The pieces of a long name, gathered from its entries, which precede the 8.3 entry last piece
// first.
class LongNameParts {
 public:
  void Add(const unsigned char* entry) {
    const int order = entry[0] & 0x3F;
    if ((entry[0] & 0x40) != 0) {
      expected_ = order;
      checksum_ = entry[13];
      units_.assign(static_cast<std::size_t>(order) * kLongNameChars, 0xFFFF);
    } else if (expected_ == 0 || order != expected_ || entry[13] != checksum_) {
      Clear();
      return;
    }
    if (order == 0) {
      Clear();
      return;
    }
    for (std::size_t i = 0; i < kLongNameChars; ++i) {
      units_[(static_cast<std::size_t>(order) - 1) * kLongNameChars + i] =
          static_cast<char16_t>(Little(entry + kLongNameOffsets[i], 2));
    }
    expected_ = order - 1;
  }

  // The long name of the 8.3 entry that follows the pieces; empty when they are not whole or
  // belong to another name.
  std::string NameFor(const unsigned char* entry) {
    std::string name;
    if (!units_.empty() && expected_ == 0 && ShortNameChecksum(entry) == checksum_) {
      for (std::size_t i = 0; i < units_.size() && units_[i] != 0; ++i) {
        char32_t cp = units_[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units_.size() && units_[i + 1] >= 0xDC00 &&
            units_[i + 1] < 0xE000) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (units_[++i] - 0xDC00);
        }
        formats::AppendUtf8(name, cp);
      }
    }
    Clear();
    return name;
  }

  void Clear() {
    units_.clear();
    expected_ = 0;
  }

 private:
  std::vector<char16_t> units_;
  int expected_ = 0;
  unsigned char checksum_ = 0;
};

// Reads one file's bytes cluster by cluster from the image.
class ChainBytes : public ByteSource {
 public:
  ChainBytes(ByteSource& image, std::vector<std::uint64_t> offsets, std::uint32_t cluster_bytes,
             std::uint64_t size)
      : image_(image), offsets_(std::move(offsets)), cluster_bytes_(cluster_bytes), size_(size) {}

  std::uint64_t Size() const override { return size_; }

  long ReadAt(std::uint64_t offset, unsigned char* out, std::size_t size) override {
    std::size_t filled = 0;
    while (filled < size && offset < size_) {
      const std::uint64_t index = offset / cluster_bytes_;
      const std::uint64_t within = offset % cluster_bytes_;
      const std::size_t piece = static_cast<std::size_t>(
          std::min<std::uint64_t>({size - filled, cluster_bytes_ - within, size_ - offset}));
      const long got = image_.ReadAt(offsets_[index] + within, out + filled, piece);
      if (got < 0) return -1;
      filled += static_cast<std::size_t>(got);
      offset += static_cast<std::uint64_t>(got);
      if (static_cast<std::size_t>(got) < piece) break;  // the image ends here
    }
    return static_cast<long>(filled);
  }

  std::string Failure() const override { return image_.Failure(); }

 private:
  ByteSource& image_;
  std::vector<std::uint64_t> offsets_;
  std::uint32_t cluster_bytes_;
  std::uint64_t size_;
};

}  // namespace

bool FatVolume::StartsWithBootSector(ByteSource& image) {
  unsigned char sector[kSector];
  return ReadExactly(image, 0, sector, kSector) && BootSectorLayout(sector).has_value();
}

std::unique_ptr<FatVolume> FatVolume::Open(ByteSource& image, std::string& error) {
  unsigned char sector[kSector];
  if (!ReadExactly(image, 0, sector, kSector)) return nullptr;
  std::optional<Layout> layout = BootSectorLayout(sector);
  if (!layout) {
    unsigned char media[3];
    for (const OldFloppy& floppy : kOldFloppies) {
      if (image.Size() == floppy.bytes && ReadExactly(image, kSector, media, 3) &&
          media[0] == floppy.media && media[1] == 0xFF && media[2] == 0xFF) {
        layout = Layout{
            .bytes_per_sector = kSector,
            .sectors_per_cluster = floppy.sectors_per_cluster,
            .reserved_sectors = 1,
            .fat_count = 2,
            .root_entries = floppy.root_entries,
            .total_sectors = floppy.bytes / kSector,
            .fat_sectors = floppy.fat_sectors,
            .root_cluster = 0,
            .fat32 = false,
        };
      }
    }
  }
  if (!layout) return nullptr;
  std::unique_ptr<FatVolume> volume(new FatVolume(image, *layout));
  if (!volume->Load(error)) return nullptr;
  return volume;
}

FatVolume::FatVolume(ByteSource& image, const Layout& layout) : image_(image), layout_(layout) {}

bool FatVolume::Load(std::string& error) {
  const Layout& l = layout_;
  bytes_per_cluster_ = l.bytes_per_sector * l.sectors_per_cluster;
  const std::uint64_t root_sectors =
      (std::uint64_t{l.root_entries} * kEntryBytes + l.bytes_per_sector - 1) / l.bytes_per_sector;
  const std::uint64_t fat_start = l.reserved_sectors;
  const std::uint64_t root_start = fat_start + std::uint64_t{l.fat_count} * l.fat_sectors;
  const std::uint64_t data_start = root_start + root_sectors;
  if (data_start >= l.total_sectors) {
    error = "its FAT file system has no room for files";
    return false;
  }
  data_offset_ = data_start * l.bytes_per_sector;
  const std::uint64_t clusters = (l.total_sectors - data_start) / l.sectors_per_cluster;
  bits_ = l.fat32 ? 32 : clusters < 4085 ? 12 : 16;

  // The first FAT, no further than its clusters need: a boot sector may claim far more.
  const std::uint64_t fat_offset = fat_start * l.bytes_per_sector;
  const std::uint64_t fat_bytes =
      std::min<std::uint64_t>(std::uint64_t{l.fat_sectors} * l.bytes_per_sector,
                              ((clusters + 2) * static_cast<std::uint64_t>(bits_) + 7) / 8);
  const std::uint64_t held = image_.Size() > fat_offset ? image_.Size() - fat_offset : 0;
  fat_.resize(static_cast<std::size_t>(std::min(fat_bytes, held)));
  const long got = image_.ReadAt(fat_offset, fat_.data(), fat_.size());
  if (got < 0) {
    error = "its FAT cannot be read: " + image_.Failure();
    return false;
  }
  fat_.resize(static_cast<std::size_t>(got));
  // The clusters the FAT has no entry for are off the disk.
  const std::uint64_t entries = fat_.size() * 8 / static_cast<std::uint64_t>(bits_);
  clusters_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(
      {clusters, entries > 2 ? entries - 2 : 0, bits_ == 32 ? 0x0FFFFFF5u : 0xFFF5u}));
  directory_clusters_.assign(std::size_t{clusters_} + 2, false);
  file_marks_.assign(std::size_t{clusters_} + 2, false);
  file_clusters_.assign(std::size_t{clusters_} + 2, false);
  // Without its whole FAT or a root folder, no folder of the disk can be listed for sure.
  if (fat_.size() < fat_bytes) {
    root_.problem = "the image ends inside its FAT (" + std::to_string(fat_.size()) + " of its " +
                    std::to_string(fat_bytes) + " bytes)";
    return true;
  }
  if (!l.fat32 && l.root_entries == 0) {
    root_.problem = "the boot sector gives it no entries";
    return true;
  }

  unsigned char boot[kSector];
  if (ReadExactly(image_, 0, boot, kSector)) label_ = BootSectorLabel(boot, l.fat32);
  if (l.fat32) {
    root_ = ReadChain(l.root_cluster, true);
  } else {
    std::vector<unsigned char> bytes(std::size_t{l.root_entries} * kEntryBytes);
    const long read = image_.ReadAt(root_start * l.bytes_per_sector, bytes.data(), bytes.size());
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    root_ = ParseDirectory(bytes, true);
    // An image that ends before its root folder has none to list.
    root_.read = read > 0;
    if (read < 0) {
      root_.problem = "it cannot be read: " + image_.Failure();
    } else if (bytes.size() < std::size_t{l.root_entries} * kEntryBytes) {
      root_.problem = "the image ends inside it";
    }
  }
  return true;
}

std::uint64_t FatVolume::FreeBytes() const {
  std::uint64_t free = 0;
  for (std::uint32_t cluster = 2; cluster < clusters_ + 2; ++cluster) {
    if (Next(cluster) == 0) ++free;
  }
  return free * bytes_per_cluster_;
}

std::uint32_t FatVolume::Next(std::uint32_t cluster) const {
  const std::size_t at = bits_ == 12 ? cluster + cluster / 2 : std::size_t{cluster} * (bits_ / 8);
  if (at + (bits_ == 32 ? 4 : 2) > fat_.size()) return 0;
  if (bits_ == 32) return Little(&fat_[at], 4) & 0x0FFFFFFF;
  const std::uint32_t pair = Little(&fat_[at], 2);
  if (bits_ == 16) return pair;
  return (cluster & 1) != 0 ? pair >> 4 : pair & 0x0FFF;
}

std::vector<std::uint32_t> FatVolume::Chain(std::uint32_t first, std::uint64_t limit,
                                            std::vector<bool>& marks, std::string& problem,
                                            const std::vector<bool>* taken) const {
  const std::uint32_t bad = kBadCluster[bits_ / 16];
  std::vector<std::uint32_t> chain;
  for (std::uint32_t cluster = first; chain.size() < limit;) {
    if (cluster < 2 || cluster >= clusters_ + 2) {
      problem = "its cluster chain runs off the disk at cluster " + std::to_string(cluster);
      break;
    }
    if (marks[cluster]) {
      problem = "its cluster chain comes back to cluster " + std::to_string(cluster);
      break;
    }
    if (taken != nullptr && (*taken)[cluster]) {
      problem = "cross-linked: its cluster chain runs into another file's at cluster " +
                std::to_string(cluster);
      break;
    }
    marks[cluster] = true;
    chain.push_back(cluster);
    const std::uint32_t next = Next(cluster);
    if (next > bad) break;  // the end mark
    if (next == bad || next == 0) {
      if (chain.size() < limit) {
        problem = "its cluster chain meets a " + std::string(next == 0 ? "free" : "bad") +
                  " cluster after cluster " + std::to_string(cluster);
      }
      break;
    }
    cluster = next;
  }
  return chain;
}

std::uint64_t FatVolume::ClusterOffset(std::uint32_t cluster) const {
  return data_offset_ + std::uint64_t{cluster - 2} * bytes_per_cluster_;
}

FatDirectory FatVolume::ReadDirectory(const FatEntry& directory) {
  return ReadChain(directory.first_cluster, false);
}

FatDirectory FatVolume::ReadChain(std::uint32_t first, bool root) {
  std::string problem;
  const std::uint64_t limit = (kLargestFolder + bytes_per_cluster_ - 1) / bytes_per_cluster_;
  const std::vector<std::uint32_t> clusters = Chain(first, limit, directory_clusters_, problem);
  if (clusters.size() == limit && Next(clusters.back()) >= 2 &&
      Next(clusters.back()) < kBadCluster[bits_ / 16]) {
    problem = "it goes on past the 65,536 entries a FAT folder can hold";
  }
  std::vector<unsigned char> bytes(clusters.size() * bytes_per_cluster_);
  std::size_t filled = 0;
  for (const std::uint32_t cluster : clusters) {
    const long got =
        image_.ReadAt(ClusterOffset(cluster), bytes.data() + filled, bytes_per_cluster_);
    if (got < 0) {
      problem = "it cannot be read: " + image_.Failure();
      break;
    }
    filled += static_cast<std::size_t>(got);
    if (static_cast<std::uint32_t>(got) < bytes_per_cluster_) {
      problem = "the image ends inside it";
      break;
    }
  }
  bytes.resize(filled);
  FatDirectory directory = ParseDirectory(bytes, root);
  directory.read = filled > 0;
  directory.problem = std::move(problem);
  return directory;
}

FatDirectory FatVolume::ParseDirectory(const std::vector<unsigned char>& bytes, bool root) {
  FatDirectory directory;
  LongNameParts long_name;
  for (std::size_t at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
    const unsigned char* entry = &bytes[at];
    if (entry[0] == 0) break;  // no entry is used after this one
    const std::uint8_t attr = entry[11];
    if (entry[0] == kDeleted) {
      long_name.Clear();
      continue;
    }
    if ((attr & 0x3F) == kLongNameAttr) {
      long_name.Add(entry);
      continue;
    }
    if ((attr & kLabelBit) != 0) {
      long_name.Clear();
      if (root && !label_entry_found_) {
        std::string label(reinterpret_cast<const char*>(entry), 11);
        while (!label.empty() && label.back() == ' ') label.pop_back();
        if (!label.empty()) label_ = label;
        label_date_ = static_cast<std::uint16_t>(Little(entry + 24, 2));
        label_entry_found_ = true;
      }
      continue;
    }
    FatEntry file;
    file.short_name = ShortName(entry);
    file.long_name = long_name.NameFor(entry);
    if (file.short_name == "." || file.short_name == "..") continue;
    file.attr = attr & kKeptAttr;
    file.first_cluster = Little(entry + 26, 2);
    if (bits_ == 32) file.first_cluster |= Little(entry + 20, 2) << 16;
    file.size = file.IsDirectory() ? 0 : Little(entry + 28, 4);
    file.stamp.time = static_cast<std::uint16_t>(Little(entry + 22, 2));
    file.stamp.date = static_cast<std::uint16_t>(Little(entry + 24, 2));
    directory.entries.push_back(std::move(file));
  }
  directory.read = true;
  return directory;
}

FatFileChain FatVolume::ClaimFile(const FatEntry& file, const std::string& path) {
  FatFileChain chain;
  if (file.size == 0) return chain;
  const std::uint32_t first = file.first_cluster;
  if (first < 2 || first >= clusters_ + 2) {
    chain.problem = "its first cluster, " + std::to_string(first) + ", is not on the disk";
    return chain;
  }
  if (file_clusters_[first]) {
    const auto owner = archive_starts_.find(first);
    chain.shared = true;
    chain.problem = "cross-linked: its clusters are " +
                    (owner != archive_starts_.end() ? owner->second + "'s" : "another file's") +
                    ", read once";
    return chain;
  }
  const std::uint64_t needed =
      (std::uint64_t{file.size} + bytes_per_cluster_ - 1) / bytes_per_cluster_;
  chain.clusters = Chain(first, needed, file_marks_, chain.problem, &file_clusters_);
  for (const std::uint32_t cluster : chain.clusters) {
    file_marks_[cluster] = false;
    file_clusters_[cluster] = true;
  }
  if (needed > clusters_) {
    chain.problem =
        "its size, " + std::to_string(file.size) + " bytes, is more than the disk holds";
  } else if (chain.problem.empty() && chain.clusters.size() < needed) {
    chain.problem = "its cluster chain ends before the file does";
  } else if (chain.problem.empty()) {
    const std::uint32_t next = Next(chain.clusters.back());
    if (next >= 2 && next < clusters_ + 2 && next != kBadCluster[bits_ / 16]) {
      chain.problem = "its cluster chain goes on past its size";
    }
  }
  if (!path.empty()) archive_starts_.emplace(first, path);
  chain.size =
      std::min<std::uint64_t>(file.size, std::uint64_t{chain.clusters.size()} * bytes_per_cluster_);
  return chain;
}

std::unique_ptr<ByteSource> FatVolume::FileBytes(const FatFileChain& chain) {
  std::vector<std::uint64_t> offsets;
  offsets.reserve(chain.clusters.size());
  for (const std::uint32_t cluster : chain.clusters) offsets.push_back(ClusterOffset(cluster));
  return std::make_unique<ChainBytes>(image_, std::move(offsets), bytes_per_cluster_, chain.size);
}

}  // namespace catprint::scan
