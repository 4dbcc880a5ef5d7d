#include "scan/disk_image.h"

#include <algorithm>

#include "scan/dos_text.h"
#include "scan/fat_tree.h"
#include "scan/volume_builder.h"

namespace catprint::scan {

DiskImage::DiskImage(int fd, std::uint64_t size, std::time_t file_time)
    : bytes_(fd, size), file_date_(DosStampOf(file_time).date) {}

std::unique_ptr<DiskImage> DiskImage::Open(int fd, std::uint64_t size, std::time_t file_time,
                                           std::string& error) {
  std::unique_ptr<DiskImage> image(new DiskImage(fd, size, file_time));
  // A CD image may start with a partition table (to boot from a USB stick) whose partitions hold
  // FAT file systems of their own; a FAT boot sector at the start is the whole image's.
  if (!FatVolume::StartsWithBootSector(image->bytes_)) image->iso_ = ReadIsoVolume(image->bytes_);
  if (!image->iso_) {
    image->fat_ = OpenFatDisk(image->bytes_, error);
    if (image->fat_.parts.empty()) {
      if (!error.empty()) return nullptr;
      if (size < 512) {
        error = "too short for a disk image";
      } else if (image->fat_.left_out.empty()) {
        error = "no FAT boot sector, FAT partition or ISO 9660 volume";
      } else {
        error = "no FAT partition: ";
        for (const std::string& line : image->fat_.left_out) {
          error += line + (&line != &image->fat_.left_out.back() ? "; " : "");
        }
      }
      return nullptr;
    }
  }
  return image;
}

std::string DiskImage::Label(std::size_t volume) const {
  return iso_ ? iso_->id : Cp437ToUtf8(fat_.parts[volume].volume->Label());
}

std::optional<Volume> DiskImage::Scan(std::size_t volume, const std::string& where,
                                      const std::string& name, std::vector<Problem>& problems,
                                      std::string& error) {
  VolumeBuilder builder(name, where + ":");
  if (!iso_) {
    FatVolume& fat = *fat_.parts[volume].volume;
    // Listed empty, a volume whose root folder cannot be read, or is cut short before any entry
    // of it, would replace what a catalogue holds of it with nothing.
    const FatDirectory& root = fat.Root();
    if (!root.read || (root.entries.empty() && !root.problem.empty())) {
      error = "its root folder cannot be read: " + root.problem;
      return std::nullopt;
    }
    ReadFatTree(fat, where, name, builder);
    Volume scanned = builder.Finish(fat.LabelDate() != 0 ? fat.LabelDate() : file_date_, problems);
    scanned.free_bytes = static_cast<std::int64_t>(fat.FreeBytes());
    return scanned;
  }
  if (!iso_->root_problem.empty()) {
    error = "its root folder cannot be read: " + iso_->root_problem;
    return std::nullopt;
  }
  // A cut CD still has all its folders where they were written, at its start, but libarchive
  // reads files in the order of their data and stops at the end of the bytes: read to the CD's
  // own size, the files past the cut are listed, and read as zeros.
  PaddedBytes whole(bytes_, std::max(bytes_.Size(), iso_->bytes));
  if (whole.Size() > bytes_.Size()) {
    builder.Report(kTopFolder,
                   {.place = where,
                    .what = "cut short: " + std::to_string(bytes_.Size()) + " of its " +
                            std::to_string(whole.Size()) + " bytes; the rest is read as zeros"});
  }
  if (!ReadIsoTree(whole, bytes_.Size(), where, builder, error)) return std::nullopt;
  return builder.Finish(iso_->date != 0 ? iso_->date : file_date_, problems);
}

}  // namespace catprint::scan
