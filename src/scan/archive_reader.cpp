#include "scan/archive_reader.h"

#include "scan/libarchive_source.h"

namespace catprint::scan {
namespace {

// The member's size from reading its data, for archives that keep it only after the data.
std::int64_t CountedSize(archive* a) {
  std::int64_t size = 0;
  char block[1 << 16];
  for (;;) {
    const la_ssize_t n = archive_read_data(a, block, sizeof block);
    if (n <= 0) return size;
    size += n;
  }
}

}  // namespace

ArchiveListing ReadArchiveMembers(ByteSource& bytes) {
  ArchiveListing listing;
  LibarchiveSource source(bytes);
  archive* a = source.get();
  // The formats an archive name stands for, and every compression a TAR may come in.
  archive_read_support_format_zip(a);
  archive_read_support_format_lha(a);
  archive_read_support_format_7zip(a);
  archive_read_support_format_rar(a);
  archive_read_support_format_rar5(a);
  archive_read_support_format_cab(a);
  archive_read_support_format_tar(a);
  archive_read_support_format_gnutar(a);
  archive_read_support_filter_all(a);
  if (!source.Open()) {
    listing.damage = source.Error();
    return listing;
  }
  while (archive_entry* entry = source.Next()) {
    if (archive_entry_is_encrypted(entry)) listing.encrypted = true;
    // Folders of the archive are not members: their files are.
    if (archive_entry_filetype(entry) == AE_IFDIR) continue;
    ArchiveMember member;
    member.path = LibarchiveSource::PathOf(entry);
    member.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : CountedSize(a);
    if (archive_entry_mtime_is_set(entry)) member.stamp = DosStampOf(archive_entry_mtime(entry));
    listing.members.push_back(std::move(member));
  }
  if (source.Damaged()) listing.damage = source.Error();
  if (archive_read_has_encrypted_entries(a) > 0) listing.encrypted = true;
  return listing;
}

}  // namespace catprint::scan
