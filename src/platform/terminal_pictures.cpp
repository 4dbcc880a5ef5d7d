/*
 * Turns bytes from the terminal into an answer about picture support, and builds the escapes that
 * show or delete a PNG. ReadPictureAnswer scans from the first byte on each call and keeps nothing
 * between calls, so a caller whose answer is incomplete passes the earlier bytes again with the
 * new ones. PngSize and FitPicture supply the cols and rows that KittyPicture writes into its
 * escape. Nothing here does any input or output.
 */
#include "platform/terminal_pictures.h"

#include <algorithm>
#include <cstdint>

namespace catprint::platform {
namespace {

constexpr char kEsc = '\x1b';

// A list of parameters ("62;4;22", "i=31,s=1") holds this one.
bool HasParameter(std::string_view parameters, char separator, std::string_view wanted) {
  // Whole parameters are compared, so "4" is found in "62;4;22" but not in "64;22". Both min calls
  // cover the last parameter, which has no separator after it.
  while (!parameters.empty()) {
    const std::size_t end = std::min(parameters.find(separator), parameters.size());
    if (parameters.substr(0, end) == wanted) return true;
    parameters.remove_prefix(std::min(end + 1, parameters.size()));
  }
  return false;
}

// Kitty's answer to the query: "Gi=31;OK" (an error names itself in place of OK).
bool KittySaysYes(std::string_view apc) {
  const std::size_t semicolon = apc.find(';');
  if (!apc.starts_with('G') || semicolon == std::string_view::npos) return false;
  return HasParameter(apc.substr(1, semicolon - 1), ',', "i=31") &&
         apc.substr(semicolon + 1) == "OK";
}

void AppendBase64(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    // The casts to unsigned keep a byte of 0x80 or more from spreading its sign over the other
    // bits.
    const std::uint32_t word = static_cast<std::uint8_t>(bytes[at]) << 16 |
                               static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                               static_cast<std::uint8_t>(bytes[at + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(word >> shift) & 63];
  }
  const std::size_t left = bytes.size() - at;
  if (left == 0) return;
  // One byte left gives two digits and "==", two give three and "=": a lone 0xFF becomes "/w==".
  std::uint32_t word = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 16;
  if (left == 2) word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
  out += kDigits[(word >> 18) & 63];
  out += kDigits[(word >> 12) & 63];
  out += left == 2 ? kDigits[(word >> 6) & 63] : '=';
  out += '=';
}

}  // namespace

PictureAnswer ReadPictureAnswer(std::string_view bytes) {
  PictureAnswer answer;
  bool kitty = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // After the DA1 answer even an Esc is a typed byte and goes to other.
    if (answer.complete || bytes[at] != kEsc) {
      answer.other += bytes[at++];
      continue;
    }
    const std::string_view rest = bytes.substr(at);
    // A lone Esc at the end may be an answer's first byte: it waits for the next bytes.
    if (rest.size() == 1 || (rest.size() == 2 && rest[1] == '[')) return answer;
    if (rest[1] == '_') {
      const std::size_t end = rest.find("\x1b\\", 2);
      if (end == std::string_view::npos) return answer;  // begun, not ended
      // A yes stays: a later string that doesn't match cannot undo it.
      kitty = kitty || KittySaysYes(rest.substr(2, end - 2));
      at += end + 2;
      continue;
    }
    // rest[2] exists here, because a bare Esc [ has already returned above.
    if (rest[1] == '[' && rest[2] == '?') {
      std::size_t end = 3;
      while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == ';')) {
        ++end;
      }
      if (end == rest.size()) return answer;     // begun, not ended
      // Only the Esc is passed on here; the bytes after it are then read as ordinary ones.
      if (rest[end] < '@' || rest[end] > '~') {  // no report: typed bytes
        answer.other += bytes[at++];
        continue;
      }
      if (rest[end] == 'c') {
        answer.complete = true;
        if (kitty) {
          answer.protocol = PictureProtocol::kKitty;
        } else if (HasParameter(rest.substr(3, end - 3), ';', "4")) {
          answer.protocol = PictureProtocol::kSixel;
        }
      }
      at += end + 1;  // another report of that form is no key either
      continue;
    }
    answer.other += bytes[at++];
  }
  return answer;
}

std::string KittyPicture(std::string_view png, int id, int cols, int rows) {
  std::string data;
  AppendBase64(data, png);
  std::string out;
  std::size_t at = 0;
  // Runs at least once, so empty data still yields a closing m=0 chunk. With 5000 bytes of base64
  // the chunks are 4096 (m=1) and 904 (m=0), and only the first carries the picture's settings.
  do {
    const std::size_t size = std::min(kKittyChunkBytes, data.size() - at);
    const bool more = at + size < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,i=" + std::to_string(id) + ",q=2,C=1,c=" + std::to_string(cols) +
             ",r=" + std::to_string(rows) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, size);
    out += "\x1b\\";
    at += size;
  } while (at < data.size());
  return out;
}

std::string KittyDelete(int id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

PixelSize PngSize(std::string_view png) {
  // The signature, then the IHDR chunk: its length, its name, the width and height.
  if (png.size() < 24 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR") {
    return {};
  }
  const auto number = [&](std::size_t from) {
    std::uint32_t value = 0;
    for (std::size_t i = from; i < from + 4; ++i)
      value = value << 8 | static_cast<std::uint8_t>(png[i]);
    // Capped at 2^30 so that a huge header value cannot turn negative as an int.
    return static_cast<int>(std::min<std::uint32_t>(value, 1u << 30));
  };
  return {number(16), number(20)};
}

CellSize FitPicture(PixelSize picture, PixelSize cell, int cols, int rows) {
  // With a size unknown there is no shape to keep, so the whole area is used.
  if (picture.width <= 0 || picture.height <= 0 || cell.width <= 0 || cell.height <= 0) {
    return {cols, rows};
  }
  const double across = static_cast<double>(picture.width) / cell.width;
  const double down = static_cast<double>(picture.height) / cell.height;
  // The tighter direction decides, and small pictures grow too. 640 x 480 pixels in 8 x 16 cells
  // is 80 x 30 cells; an area of 40 x 20 gives the scale 0.5, so 40 x 15. cols and rows must be at
  // least 1, or the clamps have no valid range.
  const double scale = std::min(cols / across, rows / down);
  return {std::clamp(static_cast<int>(across * scale + 0.5), 1, cols),
          std::clamp(static_cast<int>(down * scale + 0.5), 1, rows)};
}

}  // namespace catprint::platform
