// A libarchive reader whose bytes come from a byte source, block by block, with the skipping and
// seeking that ZIP (its central directory), 7-Zip (its header at the end) and ISO 9660 need.
// While it is open its thread reads characters as UTF-8, whatever the program's locale: libarchive
// converts Joliet, 7-Zip and CAB names to the current character set and gives up on every name
// that set cannot hold, which in the C locale is every name that is not ASCII.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scan/byte_source.h"

namespace catprint::scan {

class LibarchiveSource {
 public:
  explicit LibarchiveSource(ByteSource& bytes);
  ~LibarchiveSource();
  LibarchiveSource(const LibarchiveSource&) = delete;
  LibarchiveSource& operator=(const LibarchiveSource&) = delete;

  // The reader, to choose its formats before Open.
  archive* get() const { return archive_; }
  // Starts reading; false when the bytes are in none of the formats chosen.
  bool Open();
  // The next entry's header; none at the end, or where the bytes cannot be read further, and
  // then Damaged() is true.
  archive_entry* Next();
  bool Damaged() const { return damaged_; }
  // What libarchive last reported.
  std::string Error() const;

  // An entry's path in UTF-8 where the archive says what its names are in, else as it stands.
  static std::string PathOf(archive_entry* entry);

 private:
  static la_ssize_t Read(archive* a, void* data, const void** buffer);
  static la_int64_t Skip(archive* a, void* data, la_int64_t request);
  static la_int64_t Seek(archive* a, void* data, la_int64_t offset, int whence);

  locale_t outer_locale_;  // the thread's locale before, given back at the end
  archive* archive_;
  ByteSource& bytes_;
  std::uint64_t position_ = 0;
  bool damaged_ = false;
  std::vector<unsigned char> block_;
};

}  // namespace catprint::scan
