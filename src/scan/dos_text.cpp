#include "scan/dos_text.h"

#include <cstring>

#include "platform/cp437.h"

namespace catprint::scan {
namespace {

bool AllAscii(const char* eight_bytes) {
  std::uint64_t bytes;
  std::memcpy(&bytes, eight_bytes, 8);
  return (bytes & 0x8080808080808080u) == 0;
}

}  // namespace

int NextCp437(std::string_view text, std::size_t pos, std::size_t& length) {
  const long cp = platform::DecodeUtf8(text, pos, length);
  if (cp < 0) return kNoCode;
  if (cp < 0x80) return static_cast<int>(cp);
  const auto code = platform::UnicodeToCp437(static_cast<char32_t>(cp));
  return code ? *code : kNoCode;
}

std::uint8_t UpperCp437(std::uint8_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<std::uint8_t>(code - 32);
  switch (code) {
    case 0x87:
      return 0x80;  // ç
    case 0x81:
      return 0x9A;  // ü
    case 0x82:
      return 0x90;  // é
    case 0x84:
      return 0x8E;  // ä
    case 0x86:
      return 0x8F;  // å
    case 0x91:
      return 0x92;  // æ
    case 0x94:
      return 0x99;  // ö
    case 0xA4:
      return 0xA5;  // ñ
    case 0xE5:
      return 0xE4;  // σ
    case 0xED:
      return 0xE8;  // φ
    default:
      return code;
  }
}

bool MatchesInAnyCase(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != upper[i]) return false;
  }
  return true;
}

bool IsUtf8(std::string_view text) {
  Utf8Check check;
  check.Feed(text);
  return check.Valid();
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
      const int more = platform::Utf8ContinuationCount(byte);
      if (more < 0) {
        broken_ = true;
        return;
      }
      length_ = more_ = more;
      cp_ = byte & (0x3F >> more);
      continue;
    }
    if ((byte & 0xC0) != 0x80) {
      broken_ = true;
      return;
    }
    cp_ = (cp_ << 6) | (byte & 0x3F);
    if (--more_ == 0) broken_ = !platform::IsUtf8CodePoint(cp_, length_);
  }
}

std::string CommentText(std::string_view text, bool utf8, std::size_t max) {
  std::string out;
  for (std::size_t pos = 0, length = 1; pos < text.size() && out.size() < max; pos += length) {
    int code = static_cast<unsigned char>(text[pos]);
    if (utf8) {
      code = NextCp437(text, pos, length);
      if (code == kNoCode) code = '?';
    }
    out += code < 32 ? ' ' : static_cast<char>(code);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  const int more = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[more] | (cp >> (6 * more)));
  for (int k = more - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

std::string Cp437ToUtf8(std::string_view pc_text) {
  std::string out;
  for (const char c : pc_text) platform::AppendCp437Utf8(out, static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace catprint::scan
