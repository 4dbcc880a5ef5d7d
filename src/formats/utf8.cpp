/*
 * Writes code points as UTF-8 and checks bytes for being valid UTF-8. The checker carries an
 * unfinished sequence from one Feed to the next, and its broken flag is never cleared, so one bad
 * byte settles the answer for the object's lifetime.
 */
#include "formats/utf8.h"

#include <cstdint>
#include <cstring>

namespace catprint::formats {
namespace {

bool AllAscii(const char* eight_bytes) {
  std::uint64_t bytes;
  std::memcpy(&bytes, eight_bytes, 8);
  return (bytes & 0x8080808080808080u) == 0;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  const int more = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  // U+20AC has more = 2: E0 | 2 gives E2, then the loop adds 82 and AC.
  out += static_cast<char>(kLead[more] | (cp >> (6 * more)));
  for (int k = more - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

void Utf8Check::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (broken_) return;
    // Runs of ASCII, the most of nearly every text, eight bytes at a time.
    while (more_ == 0 && i + 8 <= bytes.size() && AllAscii(bytes.data() + i)) i += 8;
    if (i == bytes.size()) return;
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (more_ == 0) {
      if (byte < 0x80) continue;
      const int more = Utf8ContinuationCount(byte);
      if (more < 0) {
        broken_ = true;
        return;
      }
      // more_ counts down to zero, so length_ keeps the original count for the final range check,
      // which catches overlong forms such as E0 80 80.
      length_ = more_ = more;
      cp_ = Utf8LeadBits(byte, more);
      continue;
    }
    if (!IsUtf8Continuation(byte)) {
      broken_ = true;
      return;
    }
    cp_ = WithUtf8Continuation(cp_, byte);
    if (--more_ == 0) broken_ = !IsUtf8CodePoint(cp_, length_);
  }
}

bool IsUtf8(std::string_view text) {
  Utf8Check check;
  check.Feed(text);
  return check.Valid();
}

}  // namespace catprint::formats
