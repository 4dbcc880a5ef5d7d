#include "platform/terminal_pictures.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <sixel.h>

namespace catprint::platform {
namespace {

constexpr char kEsc = '\x1b';

// A list of parameters ("62;4;22", "i=31,s=1") holds this one.
bool HasParameter(std::string_view parameters, char separator, std::string_view wanted) {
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
    const std::uint32_t word = static_cast<std::uint8_t>(bytes[at]) << 16 |
                               static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
                               static_cast<std::uint8_t>(bytes[at + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(word >> shift) & 63];
  }
  const std::size_t left = bytes.size() - at;
  if (left == 0) return;
  std::uint32_t word = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 16;
  if (left == 2) word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
  out += kDigits[(word >> 18) & 63];
  out += kDigits[(word >> 12) & 63];
  out += left == 2 ? kDigits[(word >> 6) & 63] : '=';
  out += '=';
}

// What the loader's callback is given and hands back.
struct SixelJob {
  PixelSize size;
  std::string out;
  bool done = false;
};

int CollectSixel(char* data, int size, void* job) {
  static_cast<SixelJob*>(job)->out.append(data, static_cast<std::size_t>(size));
  return size;
}

// Scales the decoded picture and encodes it with a palette of its own colours.
SIXELSTATUS EncodeFrame(sixel_frame_t* frame, void* context) {
  auto& job = *static_cast<SixelJob*>(context);
  SIXELSTATUS status =
      sixel_frame_resize(frame, job.size.width, job.size.height, SIXEL_RES_BILINEAR);
  if (SIXEL_FAILED(status)) return status;
  unsigned char* pixels = sixel_frame_get_pixels(frame);
  const int width = sixel_frame_get_width(frame), height = sixel_frame_get_height(frame);
  const int format = sixel_frame_get_pixelformat(frame);
  sixel_dither_t* dither = nullptr;
  status = sixel_dither_new(&dither, SIXEL_PALETTE_MAX, nullptr);
  if (SIXEL_FAILED(status)) return status;
  status = sixel_dither_initialize(dither, pixels, width, height, format, SIXEL_LARGE_AUTO,
                                   SIXEL_REP_AUTO, SIXEL_QUALITY_AUTO);
  sixel_output_t* output = nullptr;
  if (!SIXEL_FAILED(status)) status = sixel_output_new(&output, CollectSixel, &job, nullptr);
  if (!SIXEL_FAILED(status)) {
    status = sixel_encode(pixels, width, height, 0, dither, output);
    job.done = !SIXEL_FAILED(status);
  }
  if (output != nullptr) sixel_output_unref(output);
  sixel_dither_unref(dither);
  return status;
}

// How far a picture of that many pixels is scaled to fill the area, keeping its shape.
double FillScale(PixelSize picture, PixelSize cell, int cols, int rows) {
  return std::min(static_cast<double>(cols) * cell.width / picture.width,
                  static_cast<double>(rows) * cell.height / picture.height);
}

}  // namespace

PictureAnswer ReadPictureAnswer(std::string_view bytes) {
  PictureAnswer answer;
  bool kitty = false;
  std::size_t at = 0;
  while (at < bytes.size()) {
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
      kitty = kitty || KittySaysYes(rest.substr(2, end - 2));
      at += end + 2;
      continue;
    }
    if (rest[1] == '[' && rest[2] == '?') {
      std::size_t end = 3;
      while (end < rest.size() && ((rest[end] >= '0' && rest[end] <= '9') || rest[end] == ';')) {
        ++end;
      }
      if (end == rest.size()) return answer;     // begun, not ended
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
    return static_cast<int>(std::min<std::uint32_t>(value, 1u << 30));
  };
  return {number(16), number(20)};
}

CellSize FitPicture(PixelSize picture, PixelSize cell, int cols, int rows) {
  if (picture.width <= 0 || picture.height <= 0 || cell.width <= 0 || cell.height <= 0) {
    return {cols, rows};
  }
  const double across = static_cast<double>(picture.width) / cell.width;
  const double down = static_cast<double>(picture.height) / cell.height;
  const double scale = FillScale(picture, cell, cols, rows);
  return {std::clamp(static_cast<int>(across * scale + 0.5), 1, cols),
          std::clamp(static_cast<int>(down * scale + 0.5), 1, rows)};
}

PixelSize FitSixelPicture(PixelSize picture, PixelSize cell, int cols, int rows) {
  if (picture.width <= 0 || picture.height <= 0 || cell.width <= 0 || cell.height <= 0) return {};
  const double scale = FillScale(picture, cell, cols, rows);
  const int bands = std::max(1, static_cast<int>(picture.height * scale) / kSixelBand);
  const int height = bands * kSixelBand;
  const int width =
      static_cast<int>(static_cast<double>(picture.width) * height / picture.height + 0.5);
  return {std::clamp(width, 1, std::max(1, cols * cell.width)), height};
}

std::string SixelPicture(std::string_view png, PixelSize size) {
  if (size.width <= 0 || size.height <= 0) return {};
  // libsixel reads a picture from a file only: the PNG is given as a file in memory, which
  // leaves nothing behind on the disk.
  const int fd = memfd_create("catprint-picture", MFD_CLOEXEC);
  if (fd < 0) return {};
  bool written = true;
  for (std::size_t at = 0; written && at < png.size();) {
    const ssize_t n = write(fd, png.data() + at, png.size() - at);
    written = n > 0;
    if (written) at += static_cast<std::size_t>(n);
  }
  SixelJob job{size, {}, false};
  sixel_allocator_t* allocator = nullptr;  // the loader wants one named; malloc's
  if (written &&
      !SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr))) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    sixel_helper_load_image_file(path.c_str(), 1, 0, SIXEL_PALETTE_MAX, nullptr, SIXEL_LOOP_DISABLE,
                                 EncodeFrame, 0, nullptr, &job, allocator);
    sixel_allocator_unref(allocator);
  }
  close(fd);
  return job.done ? std::move(job.out) : std::string();
}

}  // namespace catprint::platform
