/*
 * Checks the steps of showing a picture in a terminal: reading from its answers which picture
 * protocol it speaks, fitting the picture to an area of character cells, and wrapping a PNG in
 * kitty escape sequences. ReadPictureAnswer also has to give back keys typed in between, so its
 * cases mix answers with other bytes. The kitty output is taken apart and decoded again here, so
 * the test compares the picture's bytes and not one fixed long string.
 */
#include "platform/terminal_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace catprint::platform {
namespace {

using namespace std::string_literals;

// Only an OK that carries the id 31 counts as a yes; the table has the same answer with id 7
// refused.
constexpr std::string_view kKittyYes = "\x1b_Gi=31;OK\x1b\\";
constexpr std::string_view kXtermDa1 = "\x1b[?64;1;2;4;6;9;15;22c";  // sixel among them
constexpr std::string_view kTmuxDa1 = "\x1b[?1;2c";

struct AnswerCase {
  std::string name;
  std::string bytes;
  // True once the DA1 answer has been read, which closes the exchange. Until then the protocol
  // stays kNone, even after kitty's yes.
  bool complete;
  PictureProtocol protocol;
  // Bytes that belong to no answer, in their order. An unfinished sequence, such as a lone Esc, is
  // not among them.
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

// Collects 6 bits per digit and emits a byte whenever 8 are there. For "TQ==", 19 and 16 make the
// 12 bits 1232; shifted right by 4 that is 77, the letter M. It stops at the first =, so padding
// inside any chunk but the last would cut the result short and fail the comparison.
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
  // Sizes 1 to 3 cover each form of base64 padding. 3072 bytes make exactly 4096 digits, and one
  // byte more needs a second chunk.
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{3072},
                                 std::size_t{3073}, std::size_t{10000}}) {
    std::string png;
    // The i / 256 term shifts the pattern every 256 bytes, so chunks in the wrong order would not
    // compare equal.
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
    // Rounds up: 3072 bytes give 1 chunk, 3073 give 2 and 10000 give 4.
    ASSERT_EQ(controls.size(), (size + 3071) / 3072) << size;
    // Compared only up to m, whose value depends on whether more chunks follow.
    EXPECT_EQ(controls.front().substr(0, controls.front().find(",m=")),
              "a=T,f=100,i=1,q=2,C=1,c=35,r=23");
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(controls[i].ends_with(i + 1 < controls.size() ? "m=1" : "m=0")) << controls[i];
    }
  }
  EXPECT_EQ(KittyDelete(1), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
}

TEST(KittyPicture, FitsTheAreaKeepingItsShape) {
  // The s suffix keeps the zero bytes, at the first of which a plain literal would end. The size
  // is stored high byte first: 0x0352 is 850 and 0x044c is 1100.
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
  // Height is the limit here: 80 columns would need 24.3 rows. 23 rows are 460 pixels, which gives
  // a width of 757.6 pixels, or 76 columns.
  EXPECT_EQ(wide.cols, 76);
  EXPECT_EQ(wide.rows, 23);
  const CellSize strip = FitPicture({4000, 100}, {10, 20}, 80, 23);
  // Here the width is the limit: 800 pixels across leave a height of 20, exactly one row.
  EXPECT_EQ(strip.cols, 80);
  EXPECT_EQ(strip.rows, 1);
}

}  // namespace
}  // namespace catprint::platform
