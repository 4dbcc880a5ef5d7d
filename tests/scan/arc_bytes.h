// ARC archives made byte by byte for tests: member headers with filler for the packed data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace catprint::scan {

inline const std::string kArcEnd("\x1A\x00", 2);

// One member: the header (the name in 13 bytes, sizes, date and time little-endian, a CRC of 0)
// and packed bytes of filler.
inline std::string ArcMemberBytes(std::string_view name, std::uint8_t method, std::uint32_t packed,
                                  std::uint16_t date, std::uint16_t time, std::uint32_t unpacked) {
  const auto little = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string bytes = "\x1A";
  bytes += static_cast<char>(method);
  std::string field(name.substr(0, 13));
  field.resize(13, '\0');
  bytes += field;
  little(bytes, packed, 4);
  little(bytes, date, 2);
  little(bytes, time, 2);
  little(bytes, 0, 2);
  if (method != 1) little(bytes, unpacked, 4);
  return bytes + std::string(packed, 'x');
}

}  // namespace catprint::scan
