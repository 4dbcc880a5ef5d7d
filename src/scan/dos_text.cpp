#include "scan/dos_text.h"

#include "formats/ascii_case.h"
#include "formats/cp437.h"
#include "formats/utf8.h"

namespace catprint::scan {

int NextCp437(std::string_view text, std::size_t pos, std::size_t& length) {
  const long cp = formats::DecodeUtf8(text, pos, length);
  if (cp < 0) return kNoCode;
  if (cp < 0x80) return static_cast<int>(cp);
  const auto code = formats::UnicodeToCp437(static_cast<char32_t>(cp));
  return code ? *code : kNoCode;
}

std::uint8_t UpperCp437(std::uint8_t code) {
  if (code < 0x80) return static_cast<std::uint8_t>(formats::UpperLetter(static_cast<char>(code)));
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

std::string Cp437ToUtf8(std::string_view pc_text) {
  std::string out;
  for (const char c : pc_text) formats::AppendCp437Utf8(out, static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace catprint::scan
