#include "platform/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "formats/ascii_case.h"
#include "formats/numbers.h"
#include "platform/io_result.h"

namespace catprint::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of directory dir whose name equals component but for letter case; the smallest such
// name when there are several, so the choice does not depend on the directory order.
bool FindIgnoringCase(const std::string& dir, std::string_view component, std::string& found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (formats::SameInAnyCase(name, component) && (!any || name < found)) {
      found = name;
      any = true;
    }
  }
  closedir(d);
  return any;
}

}  // namespace

std::string ResolveDosPath(std::string_view name) {
  const std::string original(name);
  if (name.empty() || Exists(original)) return original;
  std::string resolved;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    const std::string_view component = name.substr(start, slash - start);
    const std::string dir = resolved;
    if (!component.empty() && component != "." && component != "..") {
      std::string candidate = dir + std::string(component);
      std::string found;
      if (!Exists(candidate)) {
        if (!FindIgnoringCase(dir, component, found)) return original;
        candidate = dir + found;
      }
      resolved = candidate;
    } else {
      resolved += component;
    }
    if (slash < name.size()) resolved += '/';
    start = slash + 1;
  }
  return resolved;
}

TextReader::TextReader(std::size_t block_bytes) : capacity_(block_bytes > 0 ? block_bytes : 1) {}
TextReader::~TextReader() {
  Close();
}

namespace {

// Whether the file holds a CR anywhere; a file of CR lines answers at its first line.
bool HoldsCr(int fd) {
  char block[64 * 1024];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (std::memchr(block, '\r', static_cast<std::size_t>(got)) != nullptr) return true;
    at += got;
  }
}

}  // namespace

bool TextReader::Open(std::string_view name, bool stop_at_eof_mark) {
  Close();
  const std::string path = ResolveDosPath(name);
  // Non-blocking, so a pipe without a writer cannot hold the open up; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    int code = DosCodeForErrno(errno, false);
    // A missing file in a missing directory is a missing path, as DOS reports it.
    if (errno == ENOENT) {
      const auto slash = path.find_last_of('/');
      const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
      if (!IsDirectory(dir)) code = io::kPathNotFound;
    }
    SetIoResult(code);
    return false;
  }
  struct stat st;
  // Only plain files: a directory, a device or a pipe is not a file DOS could open for reading.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetIoResult(io::kAccessDenied);
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  lf_lines_ = !HoldsCr(fd);
  fd_ = fd;
  stop_at_eof_mark_ = stop_at_eof_mark;
  at_end_ = false;
  // Zeroed once, so a scan that reads a few bytes past the buffered ones (NextCr up to the
  // slack's end, a reader taking eight bytes at a time) reads no unwritten bytes.
  if (!buffer_) buffer_ = std::make_unique<char[]>(capacity_ + 1 + kScanSlack);
  cur_ = end_ = buffer_.get();
  MarkEnd();
  return true;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  at_end_ = true;
  cur_ = end_ = buffer_.get();
  if (buffer_) MarkEnd();
}

void TextReader::MarkEnd() {
  buffer_[static_cast<std::size_t>(end_ - buffer_.get())] = '\r';
}

bool TextReader::Fill() {
  if (at_end_ || fd_ < 0) return cur_ < end_;
  char* base = buffer_.get();
  const std::size_t kept = static_cast<std::size_t>(end_ - cur_);
  if (kept == capacity_) return true;  // full of unread bytes already
  if (kept > 0 && cur_ != base) std::memmove(base, cur_, kept);
  cur_ = base;
  end_ = base + kept;
  MarkEnd();
  ssize_t got;
  do {
    got = ::read(fd_, base + kept, capacity_ - kept);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    SetIoResult(DosCodeForErrno(errno, false));
    at_end_ = true;
    return cur_ < end_;
  }
  if (got == 0) {
    at_end_ = true;
    return cur_ < end_;
  }
  char* const fresh = base + kept;
  end_ += got;
  if (stop_at_eof_mark_) {
    if (const void* mark = std::memchr(fresh, kEndOfFileMark, static_cast<std::size_t>(got))) {
      end_ = static_cast<const char*>(mark);
      at_end_ = true;
    }
  }
  if (lf_lines_) std::replace(fresh, base + (end_ - base), '\n', '\r');
  MarkEnd();
  return cur_ < end_;
}

bool TextReader::AtEof() {
  if (Blocked()) return true;
  return cur_ == end_ && !Fill();
}

char TextReader::ReadChar() {
  if (Blocked()) return kEndOfFileMark;
  if (cur_ == end_ && !Fill()) return kEndOfFileMark;
  return *cur_++;
}

std::size_t TextReader::ReadText(char* out, std::size_t max) {
  if (Blocked()) return 0;
  std::size_t n = 0;
  while (n < max) {
    if (cur_ == end_ && !Fill()) break;
    const std::size_t avail = std::min(static_cast<std::size_t>(end_ - cur_), max - n);
    const void* cr = std::memchr(cur_, '\r', avail);
    const std::size_t take =
        cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - cur_) : avail;
    std::memcpy(out + n, cur_, take);
    cur_ += take;
    n += take;
    if (cr) break;
  }
  return n;
}

std::string TextReader::ReadText(std::size_t max) {
  std::string text;
  if (max > 4096) {
    // Long texts in pieces, so a large max does not allocate up front.
    char piece[4096];
    for (;;) {
      const std::size_t want = std::min(max - text.size(), sizeof piece);
      const std::size_t got = ReadText(piece, want);
      text.append(piece, got);
      if (got < want || text.size() == max) break;
    }
    return text;
  }
  text.resize(max);
  text.resize(ReadText(text.data(), max));
  return text;
}

void TextReader::SkipLfAfterCr() {
  if (cur_ == end_ && !Fill()) return;
  if (*cur_ == '\n') ++cur_;
}

bool TextReader::SkipLine() {
  if (Blocked()) return false;
  for (;;) {
    if (cur_ == end_ && !Fill()) return false;
    const void* cr = std::memchr(cur_, '\r', static_cast<std::size_t>(end_ - cur_));
    if (cr) {
      cur_ = static_cast<const char*>(cr) + 1;
      SkipLfAfterCr();
      return true;
    }
    cur_ = end_;
  }
}

std::string_view TextReader::ReadToken() {
  token_cut_ = false;
  if (Blocked()) return {};
  for (;;) {
    while (cur_ < end_ && formats::IsTokenBlank(*cur_)) ++cur_;
    if (cur_ < end_) break;
    if (!Fill()) return {};
  }
  const char* start = cur_;
  while (cur_ < end_ && !formats::IsTokenBlank(*cur_)) ++cur_;
  if (cur_ < end_ || at_end_) {
    const std::size_t n = static_cast<std::size_t>(cur_ - start);
    token_cut_ = n > kMaxToken;
    return {start, token_cut_ ? kMaxToken : n};
  }
  // The token runs on past the buffered bytes: collect it, keeping its first kMaxToken bytes.
  token_cut_ = static_cast<std::size_t>(cur_ - start) > kMaxToken;
  token_.assign(start, std::min(static_cast<std::size_t>(cur_ - start), kMaxToken));
  for (;;) {
    if (!Fill()) break;
    const char* piece = cur_;
    while (cur_ < end_ && !formats::IsTokenBlank(*cur_)) ++cur_;
    const std::size_t room = kMaxToken - token_.size();
    const std::size_t n = static_cast<std::size_t>(cur_ - piece);
    if (n > room) token_cut_ = true;
    token_.append(piece, std::min(n, room));
    if (cur_ < end_) break;
  }
  return token_;
}

std::int32_t TextReader::ReadInteger(bool allow_hex) {
  const std::string_view token = ReadToken();
  if (token.empty()) return 0;
  std::int32_t value = 0;
  if (token_cut_ || !formats::ParseInteger(token, allow_hex, value)) {
    SetIoResult(io::kInvalidNumber);
    return 0;
  }
  return value;
}

double TextReader::ReadReal() {
  const std::string_view token = ReadToken();
  if (token.empty()) return 0;
  double value = 0;
  if (token_cut_ || !formats::ParseReal(token, value)) {
    SetIoResult(io::kInvalidNumber);
    return 0;
  }
  return value;
}

bool TextReader::BufferMore() {
  if (Blocked() || at_end_) return false;
  const std::size_t before = static_cast<std::size_t>(end_ - cur_);
  Fill();
  return !Blocked() && static_cast<std::size_t>(end_ - cur_) > before;
}

}  // namespace catprint::platform
