// UTF-8, the text of Linux names, terminals and the files a reader outside the program reads: one
// encoder and one decoder, which every text of the program goes through.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace catprint::formats {

// What a character that UTF-8 cannot hold (a lone surrogate, a value past U+10FFFF) becomes.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// A character appended to out as UTF-8 (one to four bytes); a lone surrogate or a value past
// U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// The bytes of the UTF-8 sequence a lead byte starts beyond itself, or -1 when it starts none.
constexpr int Utf8ContinuationCount(unsigned char lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

// The bits of a lead byte that start a sequence with `more` continuation bytes.
constexpr long Utf8LeadBits(unsigned char lead, int more) {
  return lead & (0x3F >> more);
}

// Whether a continuation byte, and the code point with its six bits added.
constexpr bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}
constexpr long WithUtf8Continuation(long cp, unsigned char byte) {
  return (cp << 6) | (byte & 0x3F);
}

// Whether a lead and `more` continuation bytes may stand for cp: not overlong, no surrogate,
// nothing past U+10FFFF.
constexpr bool IsUtf8CodePoint(long cp, int more) {
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  return cp >= kSmallest[more] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The code point of the UTF-8 sequence at text[pos], and its length in bytes; -1 (length 1) when
// no valid sequence starts there: overlong forms, surrogates and values past U+10FFFF included.
constexpr long DecodeUtf8(std::string_view text, std::size_t pos, std::size_t& length) {
  length = 1;
  const auto lead = static_cast<unsigned char>(text[pos]);
  const int more = Utf8ContinuationCount(lead);
  if (more <= 0) return more == 0 ? lead : -1;
  if (pos + static_cast<std::size_t>(more) >= text.size()) return -1;
  long cp = Utf8LeadBits(lead, more);
  for (int k = 1; k <= more; ++k) {
    const auto byte = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
    if (!IsUtf8Continuation(byte)) return -1;
    cp = WithUtf8Continuation(cp, byte);
  }
  if (!IsUtf8CodePoint(cp, more)) return -1;
  length = static_cast<std::size_t>(more) + 1;
  return cp;
}

// Whether bytes given block by block are UTF-8 as a whole, as IsUtf8 says of them in one piece:
// a sequence may be split between blocks. The same rules as DecodeUtf8, a byte at a time.
class Utf8Check {
 public:
  void Feed(std::string_view bytes);
  // All the bytes so far are UTF-8, and no sequence is left open.
  bool Valid() const { return !broken_ && more_ == 0; }

 private:
  bool broken_ = false;
  int more_ = 0;    // continuation bytes still to come
  int length_ = 0;  // continuation bytes of the sequence
  long cp_ = 0;
};

bool IsUtf8(std::string_view text);

}  // namespace catprint::formats
