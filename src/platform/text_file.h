// Text files as the DOS runtime reads and writes them: lines end in CR (an LF right after it
// belongs to the line end), numbers are tokens between characters of code 32 or less, and a
// failure leaves the pending I/O result instead of stopping anything. While a result is
// pending, reads do nothing and give 0, the end-of-file mark 0x1A, or an empty text.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/numbers.h"
#include "platform/io_result.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace catprint::platform {

inline constexpr char kEndOfFileMark = 0x1A;

// DOS names are not case sensitive: finds the existing file whose name differs from the given one
// only in letter case, component by component, an exact match first. Returns the name unchanged
// when no such file exists.
std::string ResolveDosPath(std::string_view name);

// Reads a file in large blocks; the file is only read, never written or locked.
class TextReader {
 public:
  // The longest number token kept; the rest of a longer token is skipped.
  static constexpr std::size_t kMaxToken = formats::kLongestNumberToken;

  static constexpr std::size_t kDefaultBlockBytes = 256 << 10;

  // block_bytes: how much one read(2) asks for (tests use tiny blocks to reach every edge).
  explicit TextReader(std::size_t block_bytes = kDefaultBlockBytes);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens the file for reading (its name resolved with ResolveDosPath). False, with the pending
  // I/O result set, when it cannot be opened (a directory cannot be opened either). With
  // stop_at_eof_mark, a 0x1A byte ends the file.
  bool Open(std::string_view name, bool stop_at_eof_mark = false);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  bool AtEof();
  // The next character (CR and LF included); kEndOfFileMark past the end.
  char ReadChar();
  // Up to max characters, stopping before a CR; empty past the end.
  std::string ReadText(std::size_t max);
  // The same into out (room for max characters); returns how many were stored.
  std::size_t ReadText(char* out, std::size_t max);
  // Skips to just past the next line end; false when the file ends first (or a result is
  // pending).
  bool SkipLine();
  // Skips every character of code 32 or less, then returns the run of characters above 32
  // (its first kMaxToken characters; a number token longer than that is invalid); empty at the
  // end of the file. Valid until the next read.
  std::string_view ReadToken();
  // Number tokens as formats::ParseInteger and formats::ParseReal read them. An invalid token is
  // I/O error 106 and reads as 0; past the end of the file 0.
  std::int32_t ReadInteger(bool allow_hex = false);
  // Decimal real: optional sign, digits, fraction and exponent.
  double ReadReal();

  // Bytes that may be read past the CR after the buffered ones (their values mean nothing).
  static constexpr std::size_t kScanSlack = 16;

  // For readers that parse the buffer in place: the unread bytes buffered now (none while an I/O
  // result is pending), always followed by a CR that is not part of them, so a scan that stops at
  // a CR needs no other bound, and by kScanSlack readable bytes after that. Consume takes the
  // first n of them as read.
  std::string_view Buffered() const {
    if (Blocked()) return {};
    return std::string_view(cur_, static_cast<std::size_t>(end_ - cur_));
  }
  // The first CR at or after p, a place in Buffered(): the CR after the buffered bytes at the
  // latest. Faster than memchr on the short distances of a catalogue line.
  static const char* NextCr(const char* p) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    for (;; p += kScanSlack) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
      if (found != 0) return p + std::countr_zero(found);
    }
#else
    while (*p != '\r') ++p;
    return p;
#endif
  }
  void Consume(std::size_t n) {
    cur_ += n;
  }
  // True when the buffered bytes are all the file has left.
  bool AllBuffered() const {
    return at_end_;
  }
  // Reads more of the file after the buffered bytes; false when nothing more came.
  bool BufferMore();

 private:
  // Keeps the unread bytes and reads the next block after them; false when nothing more comes.
  bool Fill();

  bool Blocked() const {
    return PeekIoResult() != 0 || fd_ < 0;
  }
  // Skips an LF that directly follows a consumed CR.
  void SkipLfAfterCr();
  // Puts the CR after the buffered bytes.
  void MarkEnd();

  int fd_ = -1;
  bool stop_at_eof_mark_ = false;
  // The file holds no CR at all (it has been through a Unix tool): its lines end at LF, and
  // every LF is read as the CR it stood for. A file with any CR in it is read as it is.
  bool lf_lines_ = false;
  bool at_end_ = false;  // nothing more comes from the file
  // capacity_ bytes, the CR after the buffered ones and kScanSlack bytes NextCr may look at.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  const char* cur_ = nullptr;
  const char* end_ = nullptr;
  std::string token_;
  bool token_cut_ = false;  // the last token was longer than kMaxToken
};

}  // namespace catprint::platform
