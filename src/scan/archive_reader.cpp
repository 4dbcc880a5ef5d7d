#include "scan/archive_reader.h"

#include "formats/utf8.h"
#include "scan/archive_end.h"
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

// The character sets an archive may have written its names in when they are not UTF-8 (ZIP and CAB
// say so with a flag, LZH and TAR not at all): DOS's, the first guess, or Latin-1.
constexpr const char* kPcCharset = "CP437";
constexpr const char* kLatin1Charset = "ISO-8859-1";

struct Reading {
  ArchiveListing listing;
  bool names_not_utf8 = false;  // a name could not be read as UTF-8
};

// One pass over the archive; names_charset, when given, is what libarchive reads the names that
// are not UTF-8 in, of every format that lets it be told.
Reading ReadMembers(ByteSource& bytes, const char* names_charset) {
  Reading reading;
  ArchiveListing& listing = reading.listing;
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
  if (names_charset != nullptr) {
    for (const char* format : {"zip", "lha", "cab", "rar", "tar"}) {
      archive_read_set_format_option(a, format, "hdrcharset", names_charset);
    }
  }
  if (!source.Open()) {
    listing.damage = source.Error();
    return reading;
  }
  while (archive_entry* entry = source.Next()) {
    if (archive_entry_is_encrypted(entry)) listing.encrypted = true;
    // Folders of the archive are not members: their files are.
    if (archive_entry_filetype(entry) == AE_IFDIR) continue;
    ArchiveMember member;
    if (archive_entry_pathname_utf8(entry) == nullptr) reading.names_not_utf8 = true;
    member.path = LibarchiveSource::PathOf(entry);
    member.size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : CountedSize(a);
    if (archive_entry_mtime_is_set(entry)) member.stamp = DosStampOf(archive_entry_mtime(entry));
    listing.members.push_back(std::move(member));
  }
  if (source.Damaged()) {
    listing.damage = source.Error();
  } else if (archive_filter_code(a, 0) == ARCHIVE_FILTER_NONE) {
    listing.damage = ArchiveCutShort(bytes, archive_format(a));
  }
  if (archive_read_has_encrypted_entries(a) > 0) listing.encrypted = true;
  return reading;
}

// Whether names read as Latin-1 look like Latin-1 rather than code page 437: they hold letters
// of Latin-1's upper half (0xC0 up, box drawing and Greek to the PC) and none of the codes below
// them, which are the PC's accented letters and Latin-1's control codes and signs.
bool LooksLatin1(const std::vector<ArchiveMember>& members) {
  bool letters = false;
  for (const ArchiveMember& member : members) {
    const std::string_view path = member.path;
    for (std::size_t pos = 0, length = 1; pos < path.size(); pos += length) {
      const long cp = formats::DecodeUtf8(path, pos, length);
      if (cp >= 0x80 && cp < 0xC0) return false;
      if (cp >= 0xC0 && cp < 0x100) letters = true;
    }
  }
  return letters;
}

}  // namespace

ArchiveListing ReadArchiveMembers(ByteSource& bytes) {
  Reading first = ReadMembers(bytes, nullptr);
  if (!first.names_not_utf8 && first.listing.damage.empty()) return std::move(first.listing);
  // Read as Latin-1 the names keep their bytes, one character each, to tell the guesses apart.
  // The LZH reader stops without a word at the first name it cannot convert: damage that this
  // reading gets past was a name's.
  Reading latin1 = ReadMembers(bytes, kLatin1Charset);
  if (!first.names_not_utf8 && latin1.listing.members.size() <= first.listing.members.size()) {
    return std::move(first.listing);
  }
  if (LooksLatin1(latin1.listing.members)) return std::move(latin1.listing);
  return std::move(ReadMembers(bytes, kPcCharset).listing);
}

}  // namespace catprint::scan
