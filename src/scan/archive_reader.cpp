#include "scan/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace catprint::scan {
namespace {

constexpr std::size_t kBlockBytes = 1 << 16;

// Hands libarchive the bytes block by block, and lets it skip and seek, which ZIP (its central
// directory) and 7-Zip (its header at the end) need.
struct Reader {
  ByteSource& bytes;
  std::uint64_t position = 0;
  std::vector<unsigned char> block = std::vector<unsigned char>(kBlockBytes);
};

la_ssize_t ReadBlock(archive* a, void* data, const void** buffer) {
  auto& reader = *static_cast<Reader*>(data);
  const long got = reader.bytes.ReadAt(reader.position, reader.block.data(), kBlockBytes);
  if (got < 0) {
    archive_set_error(a, EIO, "%s", reader.bytes.Failure().c_str());
    return -1;
  }
  reader.position += static_cast<std::uint64_t>(got);
  *buffer = reader.block.data();
  return got;
}

la_int64_t Skip(archive*, void* data, la_int64_t request) {
  auto& reader = *static_cast<Reader*>(data);
  const std::uint64_t left = reader.bytes.Size() - std::min(reader.position, reader.bytes.Size());
  const auto skipped = static_cast<la_int64_t>(
      std::min<std::uint64_t>(left, request > 0 ? static_cast<std::uint64_t>(request) : 0));
  reader.position += static_cast<std::uint64_t>(skipped);
  return skipped;
}

la_int64_t Seek(archive*, void* data, la_int64_t offset, int whence) {
  auto& reader = *static_cast<Reader*>(data);
  const auto size = static_cast<la_int64_t>(reader.bytes.Size());
  const la_int64_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(reader.position)
                                               : size;
  const la_int64_t target = base + offset;
  if (target < 0 || target > size) return ARCHIVE_FATAL;
  reader.position = static_cast<std::uint64_t>(target);
  return target;
}

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};

std::string ErrorText(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? text : "cannot be read further";
}

// The member's size from reading its data, for archives that keep it only after the data.
std::int64_t CountedSize(archive* a) {
  std::int64_t size = 0;
  char block[kBlockBytes];
  for (;;) {
    const la_ssize_t n = archive_read_data(a, block, sizeof block);
    if (n <= 0) return size;
    size += n;
  }
}

}  // namespace

ArchiveListing ReadArchiveMembers(ByteSource& bytes) {
  ArchiveListing listing;
  const std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
  // The formats an archive name stands for, and every compression a TAR may come in.
  archive_read_support_format_zip(a.get());
  archive_read_support_format_lha(a.get());
  archive_read_support_format_7zip(a.get());
  archive_read_support_format_rar(a.get());
  archive_read_support_format_rar5(a.get());
  archive_read_support_format_cab(a.get());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_gnutar(a.get());
  archive_read_support_filter_all(a.get());
  Reader reader{bytes};
  archive_read_set_callback_data(a.get(), &reader);
  archive_read_set_read_callback(a.get(), ReadBlock);
  archive_read_set_skip_callback(a.get(), Skip);
  archive_read_set_seek_callback(a.get(), Seek);
  if (archive_read_open1(a.get()) != ARCHIVE_OK) {
    listing.damage = ErrorText(a.get());
    return listing;
  }
  for (;;) {
    archive_entry* entry = nullptr;
    const int result = archive_read_next_header(a.get(), &entry);
    if (result == ARCHIVE_EOF) break;
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
      listing.damage = ErrorText(a.get());
      break;
    }
    if (archive_entry_is_encrypted(entry)) listing.encrypted = true;
    // Folders of the archive are not members: their files are.
    if (archive_entry_filetype(entry) == AE_IFDIR) continue;
    ArchiveMember member;
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const char* path = utf8 != nullptr ? utf8 : archive_entry_pathname(entry);
    member.path = path != nullptr ? path : "";
    member.size =
        archive_entry_size_is_set(entry) ? archive_entry_size(entry) : CountedSize(a.get());
    if (archive_entry_mtime_is_set(entry)) member.stamp = DosStampOf(archive_entry_mtime(entry));
    listing.members.push_back(std::move(member));
  }
  if (archive_read_has_encrypted_entries(a.get()) > 0) listing.encrypted = true;
  return listing;
}

}  // namespace catprint::scan
