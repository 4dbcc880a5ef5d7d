/*
 * Checks the text form of a catalogue entry in both directions, with AppendEntryLine writing it
 * and ParseEntryLine reading it. A line holds four numbers (lead, attributes, size, date) divided
 * by blanks, then ten characters of extra text, three T or F flags and the name. The parser
 * reports a fault and its position, or else where the line ends and where the next flag stands.
 * The reader takes more shapes than the writer makes, so the tests cover reading on its own too.
 */
#include "formats/catalog_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace catprint::formats {
namespace {

TEST(CatalogLineTest, FormatThenParseGivesTheLineBack) {
  // The values sit at the edges: the largest 32-bit lead and a negative one, a size of -1, dates 0
  // and 65535, an empty name. 9007199254740992 is 2^53, up to which a double holds every whole
  // number, so the size must be written in full.
  const EntryLine lines[] = {
      {.lead = 1,
       .attr = 8,
       .size = 123456789,
       .date = 0x5A3F,
       .extra_text = kBlankExtraText,
       .comment = false,
       .next = true,
       .child = true,
       .name = "WORK:"},
      {.lead = 2147483647,
       .attr = 16,
       .size = -1,
       .date = 0,
       .extra_text = kBlankExtraText,
       .comment = true,
       .next = false,
       .child = true,
       .name = "SUB"},
      {.lead = -5,
       .attr = 32,
       .size = 0,
       .date = 65535,
       .extra_text = "12:34:56  ",
       .comment = true,
       .next = true,
       .child = false,
       .name = "LONGNAME.TXT"},
      {.lead = 7,
       .attr = 32,
       .size = 9007199254740992,
       .date = 33,
       .extra_text = "00:00:00  ",
       .comment = false,
       .next = false,
       .child = false,
       .name = ""},
  };
  for (const EntryLine& line : lines) {
    std::string text;
    AppendEntryLine(line, text);
    SCOPED_TRACE(text);
    // Must hold before the checks below, which take two characters off the length for the CR LF.
    ASSERT_TRUE(text.ends_with("\r\n"));
    EntryLine back;
    const LineParse parse = ParseEntryLine(text, back);
    ASSERT_EQ(parse.fault, LineFault::kNone);
    // The end is the position of the CR, so the line break is not part of the entry.
    EXPECT_EQ(parse.end, text.size() - 2);
    // next_flag is an index into the text that was parsed, not the flag's value.
    EXPECT_EQ(text[parse.next_flag], line.next ? 'T' : 'F');
    EXPECT_EQ(back.lead, line.lead);
    EXPECT_EQ(back.attr, line.attr);
    EXPECT_EQ(back.size, line.size);
    EXPECT_EQ(back.date, line.date);
    EXPECT_EQ(back.extra_text, line.extra_text);
    EXPECT_EQ(back.comment, line.comment);
    EXPECT_EQ(back.next, line.next);
    EXPECT_EQ(back.child, line.child);
    EXPECT_EQ(back.name, line.name);
  }
}

TEST(CatalogLineTest, TheExactBytesOfALine) {
  std::string text;
  AppendEntryLine({.lead = 3,
                   .attr = 32,
                   .size = 1024,
                   .date = 0x5A3F,
                   .extra_text = "01:02:04  ",
                   .comment = true,
                   .next = false,
                   .child = false,
                   .name = "A.TXT"},
                  text);
  AppendCommentLine("a comment", text);
  // The date word 0x5A3F is written in decimal as 23103. The comment is a line of its own right
  // after its entry, and the first of the three flags, T, announces it.
  EXPECT_EQ(text, "3 32 1024 23103 01:02:04  TFFA.TXT\r\na comment\r\n");
}

TEST(CatalogLineTest, TheNameIsKeptToTwelveCharacters) {
  std::string text;
  AppendEntryLine({.extra_text = kBlankExtraText, .name = "ABCDEFGHIJKLMNOP"}, text);
  // Eleven blanks follow the last 0: one that ends the number and ten of blank extra text.
  EXPECT_EQ(text, "0 0 0 0           FFFABCDEFGHIJKL\r\n");
  EntryLine line;
  // The reader cuts the name to twelve characters as the writer does, and needs no line break at
  // the end of the text.
  ASSERT_EQ(ParseEntryLine("1 2 3 4 xxxxxxxxxxFFFABCDEFGHIJKLMNOP", line).fault, LineFault::kNone);
  EXPECT_EQ(line.name, "ABCDEFGHIJKL");
  // These lengths are part of the line format, so changing one fails the build here.
  static_assert(kNameLength == 12 && kExtraTextLength == 10 && kCommentLength == 80 &&
                kFolderPathLength == 255 && kLineFixedLength == 14);
}

TEST(CatalogLineTest, NumbersOfAnyShapeTheReaderTakes) {
  struct Case {
    std::string_view text;
    double size;
    std::string_view name;
  };
  // The size is read as a real number, so 2.5e3 gives 2500. Tabs and line breaks divide numbers
  // just as blanks do, but after the flags a CR ends the name: "NEXT" stops before "LINE".
  const Case cases[] = {
      {"1 16 -1 0 ..........TTFDIR", -1, "DIR"},
      {"  1   16   2.5e3   0 ..........TTFDIR", 2500, "DIR"},  // blanks before and between
      {"1\t16 +7 0 ..........FFFX", 7, "X"},
      {"1 16 -0 0 ..........FFF", -0.0, ""},
      {"1\r\n16\r\n5 0 ..........FFFNEXT\r\nLINE", 5, "NEXT"},  // numbers on lines of their own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EntryLine line;
    const LineParse parse = ParseEntryLine(c.text, line);
    ASSERT_EQ(parse.fault, LineFault::kNone);
    EXPECT_EQ(line.size, c.size);
    EXPECT_EQ(line.name, c.name);
    // The line ends at the end of the text or at a CR. The empty case is tested first, so the
    // index is not used past the last character.
    EXPECT_EQ(c.text.substr(parse.end).empty() || c.text[parse.end] == '\r', true);
  }
}

TEST(CatalogLineTest, WhatIsNoEntryLineAndWhere) {
  struct Case {
    std::string_view text;
    LineFault fault;
    std::size_t at;
  };
  // For a bad number the position is the start of its token, and for a missing one the end of the
  // text. For a short line it is the start of the first number, so two leading blanks give 2.
  // 2147483648 is one more than 32 bits with a sign can hold, and "3e" lacks the digits of its
  // exponent.
  const Case cases[] = {
      {"", LineFault::kNoNumber, 0},
      {"1 2 3", LineFault::kNoNumber, 5},
      {"1 x 3 4 ..........FFFNAME", LineFault::kNotANumber, 2},
      {"1 2 3 2147483648 ..........FFFNAME", LineFault::kNotANumber, 6},
      {"1 2 3e 4 ..........FFFNAME", LineFault::kNotANumber, 4},
      {"  1 2 3 4 .........FFF", LineFault::kTooShort, 2},  // one character short
      {"1 2 3 4\r\n ..........FFFNAME", LineFault::kTooShort, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EntryLine line;
    const LineParse parse = ParseEntryLine(c.text, line);
    EXPECT_EQ(parse.fault, c.fault);
    EXPECT_EQ(parse.at, c.at);
  }
  // A number token longer than a reader keeps is no number, whatever its digits.
  EntryLine line;
  // The token has 301 digits and a value of 1, so its length alone is what makes it fail.
  const std::string long_token = std::string(300, '0') + "1 2 3 4 ..........FFFNAME";
  EXPECT_EQ(ParseEntryLine(long_token, line).fault, LineFault::kNotANumber);
}

}  // namespace
}  // namespace catprint::formats
