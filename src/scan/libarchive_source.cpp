#include "scan/libarchive_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace catprint::scan {
namespace {

constexpr std::size_t kBlockBytes = 1 << 16;

// A UTF-8 character set for the reading threads, made once and kept; none where the system has
// no UTF-8 locale, and the readers then keep the program's.
locale_t Utf8Locale() {
  static const locale_t utf8 = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (const locale_t made = ::newlocale(LC_CTYPE_MASK, name, nullptr)) return made;
    }
    return locale_t{};
  }();
  return utf8;
}

locale_t UseUtf8() {
  const locale_t utf8 = Utf8Locale();
  return utf8 != locale_t{} ? ::uselocale(utf8) : locale_t{};
}

}  // namespace

LibarchiveSource::LibarchiveSource(ByteSource& bytes)
    : outer_locale_(UseUtf8()), archive_(archive_read_new()), bytes_(bytes), block_(kBlockBytes) {}

LibarchiveSource::~LibarchiveSource() {
  archive_read_free(archive_);
  if (outer_locale_ != locale_t{}) ::uselocale(outer_locale_);
}

bool LibarchiveSource::Open() {
  archive_read_set_callback_data(archive_, this);
  archive_read_set_read_callback(archive_, Read);
  archive_read_set_skip_callback(archive_, Skip);
  archive_read_set_seek_callback(archive_, Seek);
  return archive_read_open1(archive_) == ARCHIVE_OK;
}

archive_entry* LibarchiveSource::Next() {
  archive_entry* entry = nullptr;
  const int result = archive_read_next_header(archive_, &entry);
  if (result == ARCHIVE_OK || result == ARCHIVE_WARN) return entry;
  damaged_ = result != ARCHIVE_EOF;
  return nullptr;
}

std::string LibarchiveSource::PathOf(archive_entry* entry) {
  const char* utf8 = archive_entry_pathname_utf8(entry);
  const char* path = utf8 != nullptr ? utf8 : archive_entry_pathname(entry);
  return path != nullptr ? path : "";
}

std::string LibarchiveSource::Error() const {
  const char* text = archive_error_string(archive_);
  return text != nullptr ? text : "cannot be read further";
}

la_ssize_t LibarchiveSource::Read(archive* a, void* data, const void** buffer) {
  auto& source = *static_cast<LibarchiveSource*>(data);
  const long got = source.bytes_.ReadAt(source.position_, source.block_.data(), kBlockBytes);
  if (got < 0) {
    archive_set_error(a, EIO, "%s", source.bytes_.Failure().c_str());
    return -1;
  }
  source.position_ += static_cast<std::uint64_t>(got);
  *buffer = source.block_.data();
  return got;
}

la_int64_t LibarchiveSource::Skip(archive*, void* data, la_int64_t request) {
  auto& source = *static_cast<LibarchiveSource*>(data);
  const std::uint64_t size = source.bytes_.Size();
  const std::uint64_t left = size - std::min(source.position_, size);
  const std::uint64_t skipped =
      std::min<std::uint64_t>(left, request > 0 ? static_cast<std::uint64_t>(request) : 0);
  source.position_ += skipped;
  return static_cast<la_int64_t>(skipped);
}

la_int64_t LibarchiveSource::Seek(archive*, void* data, la_int64_t offset, int whence) {
  auto& source = *static_cast<LibarchiveSource*>(data);
  const auto size = static_cast<la_int64_t>(source.bytes_.Size());
  const la_int64_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(source.position_)
                                               : size;
  if (offset < -base || offset > size - base) return ARCHIVE_FATAL;
  source.position_ = static_cast<std::uint64_t>(base + offset);
  return base + offset;
}

}  // namespace catprint::scan
