#include "formats/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace catprint::formats {
namespace {

TEST(Utf8Test, EncodeAndDecodeRoundTripAtEveryLength) {
  struct Case {
    char32_t cp;
    std::string_view bytes;
  };
  const Case cases[] = {
      {U'\0', std::string_view("\0", 1)},
      {U'A', "A"},
      {U'\x7F', "\x7F"},
      {U'\x80', "\xC2\x80"},
      {U'é', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'─', "\xE2\x94\x80"},
      {U'\uD7FF', "\xED\x9F\xBF"},
      {U'\uE000', "\xEE\x80\x80"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    std::string out;
    AppendUtf8(out, c.cp);
    EXPECT_EQ(out, c.bytes);
    std::size_t length = 0;
    EXPECT_EQ(DecodeUtf8(out, 0, length), static_cast<long>(c.cp));
    EXPECT_EQ(length, c.bytes.size());
  }
}

TEST(Utf8Test, WhatUtf8CannotHoldIsWrittenAsTheReplacementCharacter) {
  for (const char32_t cp : {U'\xD800', U'\xDBFF', U'\xDC00', U'\xDFFF', char32_t{0x110000},
                            char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}}) {
    std::string out;
    AppendUtf8(out, cp);
    EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(cp);
  }
}

TEST(Utf8Test, DecodingStopsAtEveryMalformedSequence) {
  struct Case {
    std::string_view text;
    std::size_t pos;
  };
  const Case cases[] = {
      {"\x80", 0},      // a continuation byte without a lead
      {"\xC0\x80", 0},  // overlong
      {"\xC3", 0},      // cut short at the end
      {"\xC3"
       "A",
       0},                      // cut short by ASCII
      {"\xED\xA0\x80", 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xFF", 0},
      {"ab\xE2\x88", 2},
  };
  for (const Case& c : cases) {
    std::size_t length = 0;
    EXPECT_EQ(DecodeUtf8(c.text, c.pos, length), -1) << c.text;
    EXPECT_EQ(length, 1u) << c.text;
  }
}

TEST(Utf8CheckTest, WholeOrByteByByte) {
  struct Case {
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"Cr\xC3\xA8me \xE2\x88\x9E \xF0\x9F\x98\x80", true},
      {"ASCII past eight bytes\xC3\xA8", true},
      {"ASCII past eight bytes\xFF", false},
      {"\xC3", false},       // cut short at the end
      {"\xE2\x88 ", false},  // cut short by a blank
      {"\x80", false},       // a continuation byte without a lead
      {"\xC0\x80", false},   // overlong forms
      {"\xE0\x9F\xBF", false},
      {"\xE0\xA0\x80", true},       // U+0800
      {"\xED\x9F\xBF", true},       // U+D7FF
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xF4\x90\x80\x80", false},  // past it
      {"\xF5\x80\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsUtf8(c.text), c.utf8);
    Utf8Check check;
    for (const char byte : c.text) check.Feed(std::string_view(&byte, 1));
    EXPECT_EQ(check.Valid(), c.utf8);
  }
}

}  // namespace
}  // namespace catprint::formats
