#include "platform/messages.h"

#include <cstdio>

#include "formats/utf8.h"

namespace catprint::platform {
namespace {

void AppendEscape(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  if (byte == 0x1B) {
    out += "\\e";
    return;
  }
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0, length = 1; pos < text.size(); pos += length) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
      length = 1;
      out += text[pos];
      continue;
    }
    const long cp = formats::DecodeUtf8(text, pos, length);
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      // A control, or a byte that starts no UTF-8 character (one byte long): its bytes escaped.
      for (std::size_t i = 0; i < length; ++i) {
        AppendEscape(out, static_cast<unsigned char>(text[pos + i]));
      }
      continue;
    }
    out.append(text.substr(pos, length));
  }
  return out;
}

void WriteMessage(std::string_view program, std::string_view message) {
  const std::string line = TerminalSafe(program) + ": " + TerminalSafe(message) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace catprint::platform
