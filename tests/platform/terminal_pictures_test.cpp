#include "platform/terminal_pictures.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sixel.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace catprint::platform {
namespace {

using namespace std::string_literals;

constexpr std::string_view kKittyYes = "\x1b_Gi=31;OK\x1b\\";
constexpr std::string_view kXtermDa1 = "\x1b[?64;1;2;4;6;9;15;22c";  // sixel among them
constexpr std::string_view kTmuxDa1 = "\x1b[?1;2c";

struct AnswerCase {
  std::string name;
  std::string bytes;
  bool complete;
  PictureProtocol protocol;
  std::string other;
};

TEST(PictureAnswer, Table) {
  const std::string kitty(kKittyYes), sixel(kXtermDa1), tmux(kTmuxDa1);
  const std::vector<AnswerCase> cases = {
      {"kitty answer then DA1", kitty + tmux, true, PictureProtocol::kKitty, ""},
      {"kitty whose DA1 has 4 too", kitty + sixel, true, PictureProtocol::kKitty, ""},
      {"DA1 with 4", sixel, true, PictureProtocol::kSixel, ""},
      {"DA1 with 4 alone", "\x1b[?4c", true, PictureProtocol::kSixel, ""},
      {"DA1 without 4 (tmux)", tmux, true, PictureProtocol::kNone, ""},
      {"DA1 with 42 is no 4", "\x1b[?62;42c", true, PictureProtocol::kNone, ""},
      {"kitty's refusal", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\" + tmux, true, PictureProtocol::kNone,
       ""},
      {"another image's answer", "\x1b_Gi=7;OK\x1b\\" + tmux, true, PictureProtocol::kNone, ""},
      {"kitty after DA1 comes too late", tmux + kitty, true, PictureProtocol::kNone, kitty},
      {"nothing yet", "", false, PictureProtocol::kNone, ""},
      {"kitty's answer, DA1 still on its way", kitty + "\x1b[?62;", false, PictureProtocol::kNone,
       ""},
      {"a lone Esc waits", "\x1b", false, PictureProtocol::kNone, ""},
      {"an answer cut short", "\x1b_Gi=31;O", false, PictureProtocol::kNone, ""},
      {"keys typed around the answers", "ab\x1b[A" + kitty + "x" + tmux + "q", true,
       PictureProtocol::kKitty, "ab\x1b[Axq"},
      {"garbage", "\x1b[?\x01\x1b_\xff\x1b\\zz", false, PictureProtocol::kNone, "\x1b[?\x01zz"},
      {"garbage alone", "\xff\xfe hello", false, PictureProtocol::kNone, "\xff\xfe hello"},
  };
  for (const AnswerCase& c : cases) {
    const PictureAnswer answer = ReadPictureAnswer(c.bytes);
    EXPECT_EQ(answer.complete, c.complete) << c.name;
    EXPECT_EQ(answer.protocol, c.protocol) << c.name;
    EXPECT_EQ(answer.other, c.other) << c.name;
  }
}

std::string DecodeBase64(std::string_view text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  std::uint32_t word = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    const std::size_t value = digits.find(c);
    EXPECT_NE(value, std::string::npos) << "not base64: " << c;
    word = word << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((word >> bits) & 0xff);
    }
  }
  return bytes;
}

TEST(KittyPicture, ChunksReassembleToThePng) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{3072},
                                 std::size_t{3073}, std::size_t{10000}}) {
    std::string png;
    for (std::size_t i = 0; i < size; ++i) png += static_cast<char>(i * 7 + i / 256);
    const std::string out = KittyPicture(png, 1, 35, 23);
    std::string joined;
    std::vector<std::string> controls;
    for (std::size_t at = 0; at < out.size();) {
      ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0) << size;
      const std::size_t semicolon = out.find(';', at);
      const std::size_t end = out.find("\x1b\\", at);
      ASSERT_LT(semicolon, end);
      controls.push_back(out.substr(at + 3, semicolon - at - 3));
      const std::string chunk = out.substr(semicolon + 1, end - semicolon - 1);
      EXPECT_LE(chunk.size(), kKittyChunkBytes);
      EXPECT_EQ(chunk.size() % 4, 0u);
      joined += chunk;
      at = end + 2;
    }
    EXPECT_EQ(DecodeBase64(joined), png) << size;
    ASSERT_EQ(controls.size(), (size + 3071) / 3072) << size;
    EXPECT_EQ(controls.front().substr(0, controls.front().find(",m=")),
              "a=T,f=100,i=1,q=2,C=1,c=35,r=23");
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(controls[i].ends_with(i + 1 < controls.size() ? "m=1" : "m=0")) << controls[i];
    }
  }
  EXPECT_EQ(KittyDelete(1), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
}

TEST(KittyPicture, FitsTheAreaKeepingItsShape) {
  const std::string header = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x03\x52\0\0\x04\x4c"s;
  EXPECT_EQ(PngSize(header).width, 850);
  EXPECT_EQ(PngSize(header).height, 1100);
  EXPECT_EQ(PngSize("GIF89a").width, 0);
  // A letter page in 80 x 23 cells twice as tall as wide: 23 rows, 36 columns (17.8 rows' width).
  const CellSize page = FitPicture({850, 1100}, {1, 2}, 80, 23);
  EXPECT_EQ(page.rows, 23);
  EXPECT_EQ(page.cols, 36);
  // A wide page takes the whole width.
  const CellSize wide = FitPicture({1400, 850}, {10, 20}, 80, 23);
  EXPECT_EQ(wide.cols, 76);
  EXPECT_EQ(wide.rows, 23);
  const CellSize strip = FitPicture({4000, 100}, {10, 20}, 80, 23);
  EXPECT_EQ(strip.cols, 80);
  EXPECT_EQ(strip.rows, 1);
}

TEST(SixelPicture, FitsTheAreaInWholeBands) {
  struct FitCase {
    PixelSize picture, cell;
    int cols, rows;
    PixelSize fit;
  };
  const std::vector<FitCase> cases = {
      // An 8 x 11 page at 100 dpi in 80 x 23 cells of 10 x 20: 460 pixels high, 456 in bands.
      {{800, 1100}, {10, 20}, 80, 23, {332, 456}},
      {{1400, 850}, {10, 20}, 80, 23, {751, 456}},  // a wide page: still the height that binds
      {{4000, 100}, {10, 20}, 80, 23, {720, 18}},   // a strip: the width binds
      {{100, 100}, {9, 19}, 3, 1, {18, 18}},        // 19 pixels high: three bands
      {{10, 1}, {10, 20}, 1, 1, {10, 6}},           // at least a band, no wider than the area
      {{0, 0}, {10, 20}, 80, 23, {0, 0}},           // no PNG
  };
  for (const FitCase& c : cases) {
    const PixelSize fit = FitSixelPicture(c.picture, c.cell, c.cols, c.rows);
    EXPECT_EQ(fit.width, c.fit.width) << c.picture.width << "x" << c.picture.height;
    EXPECT_EQ(fit.height, c.fit.height) << c.picture.width << "x" << c.picture.height;
  }
}

// A greyscale PNG of 40 x 80 pixels, as the pages are: white, its top left quarter black.
std::string SmallPng() {
  // Cairo writes the coverage of an A8 surface as the grey.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 40, 80);
  cairo_t* cr = cairo_create(surface);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 0, 0, 20, 40);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned int size) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), size);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

TEST(SixelPicture, IsADeviceControlStringThatDecodesBack) {
  const std::string png = SmallPng();
  ASSERT_EQ(PngSize(png).width, 40);
  const std::string sixel = SixelPicture(png, {20, 42});
  ASSERT_TRUE(sixel.starts_with("\x1bP")) << sixel.substr(0, 20);
  const std::size_t q = sixel.find('q');
  ASSERT_NE(q, std::string::npos);
  EXPECT_EQ(sixel.find_first_not_of("0123456789;", 2), q) << sixel.substr(0, q + 1);
  EXPECT_TRUE(sixel.ends_with("\x1b\\"));
  // Seven bits only: a multiplexer or a terminal in UTF-8 passes it as it is.
  EXPECT_EQ(std::count_if(sixel.begin(), sixel.end(), [](char c) { return c & 0x80; }), 0);
  // The raster attributes give its size: square pixels, 20 x 42.
  EXPECT_EQ(sixel.compare(q + 1, 10, "\"1;1;20;42"), 0) << sixel.substr(q, 20);

  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  std::string bytes = sixel;
  ASSERT_FALSE(SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &pixels, &width,
                                             &height, &palette, &colours, nullptr)));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 42);
  // Each pixel's palette entry (red, green, blue): dark in the black quarter, light elsewhere.
  const auto brightness = [&](int x, int y) {
    const unsigned char* rgb = palette + 3 * pixels[y * width + x];
    return rgb[0] + rgb[1] + rgb[2];
  };
  EXPECT_LT(brightness(2, 2), 100);
  EXPECT_GT(brightness(17, 2), 650);
  EXPECT_GT(brightness(17, 38), 650);
  std::free(pixels);
  std::free(palette);

  EXPECT_EQ(SixelPicture("GIF89a, no PNG", {20, 42}), "");
  EXPECT_EQ(SixelPicture(png, {0, 0}), "");
}

}  // namespace
}  // namespace catprint::platform
