// FAT12, FAT16 and FAT32 file systems in disk images, read without mounting: a floppy image (the
// DOS 1 ones without a BIOS parameter block known by their size and media byte) or a partition
// of a hard-disk image. Read only, and bounded by the image: a
// cluster chain ends where it comes back to a cluster it had, leaves the disk or meets a free or
// bad cluster, and no folder's clusters are read twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "scan/byte_source.h"
#include "scan/dos_stamp.h"

namespace catprint::scan {

struct FatEntry {
  std::string short_name;  // NAME.EXT as the disk holds it, in PC bytes
  std::string long_name;   // the long name in UTF-8; empty when there is none
  std::uint8_t attr = 0;   // the entry's attribute bits, the volume label's left out
  std::uint32_t first_cluster = 0;
  std::uint32_t size = 0;
  DosStamp stamp;

  bool IsDirectory() const { return (attr & 0x10) != 0; }
};

// The clusters of a file as its entry and the FAT give them, claimed for it alone.
struct FatFileChain {
  std::vector<std::uint32_t> clusters;
  std::uint64_t size = 0;  // the bytes of the file they hold
  // Why the entry is impossible (its first cluster or size no disk of this one can have) or its
  // chain ends before the file does; empty when it is sound.
  std::string problem;
  // Its first cluster is another entry's, read with that one: the file is not read again.
  bool shared = false;
};

// A folder's entries and, when not all of it could be read, why.
struct FatDirectory {
  std::vector<FatEntry> entries;
  std::string problem;
  bool read = false;  // false: none of it could be read
};

class FatVolume {
 public:
  // The file system that starts image (a floppy or a partition), which must outlive it. Null
  // when image holds none, and then the reason is empty, or when it cannot be read.
  static std::unique_ptr<FatVolume> Open(ByteSource& image, std::string& error);
  // Whether image starts with the boot sector of a FAT file system (not a partition table).
  static bool StartsWithBootSector(ByteSource& image);

  // The volume label in PC bytes: the root folder's label entry, else the boot sector's; empty
  // when neither has one.
  const std::string& Label() const { return label_; }
  // The date of the root folder's label entry; 0 when it has none.
  std::uint16_t LabelDate() const { return label_date_; }
  std::uint64_t FreeBytes() const;

  const FatDirectory& Root() const { return root_; }
  FatDirectory ReadDirectory(const FatEntry& directory);
  // The clusters of a file, each claimed once: a chain that reaches a cluster another file
  // claimed ends there. A file that opens a folder (an archive) gives path, so that an entry
  // that shares its first cluster names it.
  FatFileChain ClaimFile(const FatEntry& file, const std::string& path);
  // The bytes of a file as far as its cluster chain goes.
  std::unique_ptr<ByteSource> FileBytes(const FatFileChain& chain);

  struct Layout {
    std::uint32_t bytes_per_sector = 0;
    std::uint32_t sectors_per_cluster = 0;
    std::uint32_t reserved_sectors = 0;
    std::uint32_t fat_count = 0;
    std::uint32_t root_entries = 0;
    std::uint32_t total_sectors = 0;
    std::uint32_t fat_sectors = 0;
    std::uint32_t root_cluster = 0;  // FAT32
    bool fat32 = false;
  };

 private:
  FatVolume(ByteSource& image, const Layout& layout);
  bool Load(std::string& error);
  std::uint32_t Next(std::uint32_t cluster) const;
  // The chain from first, at most limit clusters, each marked in marks (a cluster found marked
  // ends it, and so does one marked in taken, when given); problem says why it ended before its
  // end mark or the limit.
  std::vector<std::uint32_t> Chain(std::uint32_t first, std::uint64_t limit,
                                   std::vector<bool>& marks, std::string& problem,
                                   const std::vector<bool>* taken = nullptr) const;
  std::uint64_t ClusterOffset(std::uint32_t cluster) const;
  FatDirectory ReadChain(std::uint32_t first, bool root);
  FatDirectory ParseDirectory(const std::vector<unsigned char>& bytes, bool root);

  ByteSource& image_;
  Layout layout_;
  std::uint32_t bytes_per_cluster_ = 0;
  std::uint64_t data_offset_ = 0;
  std::uint32_t clusters_ = 0;  // numbered 2 to clusters_ + 1
  int bits_ = 12;
  std::vector<unsigned char> fat_;
  std::vector<bool> directory_clusters_;  // the clusters of every folder read so far
  std::vector<bool> file_marks_;          // the chain being followed; cleared after it
  std::vector<bool> file_clusters_;       // the clusters every file claimed so far
  // The archives' first clusters and their paths, to name them to an entry that shares one.
  std::unordered_map<std::uint32_t, std::string> archive_starts_;
  std::string label_;
  std::uint16_t label_date_ = 0;
  bool label_entry_found_ = false;
  FatDirectory root_;
};

}  // namespace catprint::scan
