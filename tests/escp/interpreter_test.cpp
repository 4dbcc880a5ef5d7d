#include "escp/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escp/dump.h"
#include "escp/printer.h"
#include "formats/cp437.h"

namespace catprint::escp {
namespace {

struct Placed {
  int page = 0;
  Glyph glyph;
};

std::vector<Placed> AllGlyphs(const std::vector<Page>& pages) {
  std::vector<Placed> all;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (const Glyph& glyph : pages[i].glyphs) all.push_back({static_cast<int>(i), glyph});
  }
  return all;
}

// The first glyph printed with this code.
Placed Find(const std::vector<Page>& pages, char code) {
  for (const Placed& placed : AllGlyphs(pages)) {
    if (placed.glyph.code == static_cast<std::uint8_t>(code)) return placed;
  }
  ADD_FAILURE() << "no glyph " << code;
  return {};
}

TEST(EscpInterpreter, LineSpacing) {
  const struct {
    std::string codes;
    int spacing;
  } cases[] = {
      {"", 36},
      {Esc({'0'}), 27},
      {Esc({'1'}), 21},
      {Esc({'0'}) + Esc({'2'}), 36},
      {Esc({'3', 18}), 18},
      {Esc({'A', 6}), 18},
      {Esc({'3', 0}), 0},    // every line on the same print line
      {Esc({'+', 60}), 36},  // n/360 inch
      {Esc({'+', 30}), 18},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(c.codes + "A\nB\nC");
    const Placed b = Find(printer.pages, 'B');
    const Placed cc = Find(printer.pages, 'C');
    EXPECT_EQ(b.glyph.y, c.spacing) << c.codes;
    EXPECT_EQ(cc.glyph.y, 2 * c.spacing) << c.codes;
    EXPECT_EQ(cc.glyph.x, 0) << "a line feed returns the carriage";
  }
}

// A 24-pin printer counts ESC 3, J and j in 1/180 inch and ESC A in 1/60; ESC + stays 1/360.
TEST(EscpInterpreter, TwentyFourPinLineSpacing) {
  const struct {
    std::string codes;
    int b;  // where B lands, 1/216 inch
  } cases[] = {
      {Esc({'3', 30}) + "A\n", 36},       {Esc({'A', 10}) + "A\n", 36},
      {Esc({'+', 60}) + "A\n", 36},       {"A\r" + Esc({'J', 90}), 108},
      {"\n\n\nA\r" + Esc({'j', 60}), 36},
  };
  for (const auto& c : cases) {
    Printer printer(CodePage::k437, Pins::k24);
    printer.Job(c.codes + "B");
    EXPECT_EQ(Find(printer.pages, 'B').glyph.y, c.b) << c.codes;
  }
  EXPECT_EQ(ParsePins("24"), Pins::k24);
  EXPECT_EQ(ParsePins("9"), Pins::k9);
  EXPECT_EQ(ParsePins("18"), std::nullopt);
}

TEST(EscpInterpreter, PitchAndStyles) {
  const std::uint16_t b = kEmphasized, d = kDoubleStrike, i = kItalic, u = kUnderline,
                      sup = kSuperscript, sub = kSubscript, w = kDoubleWidth, c = kCondensed;
  const struct {
    std::string codes;
    int advance;
    std::uint16_t style;
  } cases[] = {
      {"", 12, 0},
      {Esc({'M'}), 10, 0},
      {Esc({'M'}) + Esc({'P'}), 12, 0},
      {"\x0f", 7, c},
      {Esc({0x0f}), 7, c},
      {Esc({'M'}) + "\x0f", 6, c},
      {"\x0f\x12", 12, 0},
      {Esc({'W', 1}), 24, w},
      {Esc({'W', '1'}), 24, w},
      {Esc({'W', 1}) + Esc({'W', 0}), 12, 0},
      {Esc({'W', 1}) + Esc({'W', 2}), 24, w},  // not an on/off value
      {"\x0f" + Esc({'W', 1}), 14, w | c},
      {"\x0e", 24, w},
      {Esc({0x0e}), 24, w},
      {"\x0e\x14", 12, 0},
      {Esc({'!', 0x01}), 10, 0},
      {Esc({'!', 0x04}), 7, c},
      {Esc({'!', 0x05}), 6, c},
      {Esc({'!', 0x20}), 24, w},
      {Esc({'!', 0xF8}), 24, b | d | w | i | u},
      {Esc({'E'}) + Esc({'!', 0}), 12, 0},
      {Esc({'E'}) + Esc({'G'}) + Esc({'4'}) + Esc({'-', 1}), 12, b | d | i | u},
      {Esc({'E'}) + Esc({'F'}), 12, 0},
      {Esc({'G'}) + Esc({'H'}), 12, 0},
      {Esc({'4'}) + Esc({'5'}), 12, 0},
      {Esc({'-', '1'}), 12, u},
      {Esc({'-', 1}) + Esc({'-', 0}), 12, 0},
      {Esc({'S', 0}), 12, sup},
      {Esc({'S', '1'}), 12, sub},
      {Esc({'S', 0}) + Esc({'S', 1}), 12, sub},
      {Esc({'S', 0}) + Esc({'T'}), 12, 0},
      {Esc({'S', 0}) + Esc({'!', 0}), 12, sup},  // master select leaves the script alone
      {Esc({'w', 1}), 12, kDoubleHeight},
      {Esc({'w', '1'}) + Esc({'w', 0}), 12, 0},
      {Esc({'w', 1}) + Esc({'@'}), 12, 0},
  };
  for (const auto& k : cases) {
    Printer printer;
    printer.Job(k.codes + "AB");
    ASSERT_EQ(printer.pages.size(), 1u) << k.codes;
    const std::vector<Glyph>& glyphs = printer.pages[0].glyphs;
    ASSERT_EQ(glyphs.size(), 2u) << k.codes;
    EXPECT_EQ(glyphs[1].x, k.advance) << k.codes;
    EXPECT_EQ(glyphs[0].advance, k.advance) << k.codes;
    EXPECT_EQ(glyphs[0].style, k.style) << k.codes;
  }
}

TEST(EscpInterpreter, OneLineDoubleWidthEndsWithTheLine) {
  const struct {
    std::string between;
    int advance_after;
  } cases[] = {
      {"", 24},     {"\r", 12},   {"\n", 12},          {"\f", 12},
      {"\x0b", 12}, {"\x14", 12}, {Esc({'W', 0}), 12}, {Esc({'!', 0}), 12},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(
        "\x0e"
        "A" +
        c.between + "B");
    EXPECT_EQ(Find(printer.pages, 'A').glyph.advance, 24) << c.between;
    EXPECT_EQ(Find(printer.pages, 'B').glyph.advance, c.advance_after) << c.between;
  }
  Printer printer;
  printer.Job(Esc({'W', 1}) + "A\nB");
  EXPECT_EQ(Find(printer.pages, 'B').glyph.advance, 24) << "ESC W lasts over lines";
}

TEST(EscpInterpreter, CarriageMovesOnTheLine) {
  const struct {
    std::string bytes;
    int x;  // of X
    int y;
  } cases[] = {
      {"ABC\rX", 0, 0},  // overprint
      {"AB\bX", 12, 0},
      {"\bX", 0, 0},
      {Esc({'l', 5}) + "\b\bX", 60, 0},
      {"\tX", 96, 0},
      {"ABCDEFGH\tX", 192, 0},  // a tab stop is passed only to the right
      {Esc({'M'}) + "\tX", 80, 0},
      {Esc({'W', 1}) + "\tX", 96, 0},  // double width does not widen the stops
      {Esc({'D', 5, 10, 0}) + "\tX", 60, 0},
      {Esc({'D', 5, 10, 0}) + "\t\tX", 120, 0},
      {Esc({'D', 5, 10, 0}) + "\t\t\tX", 120, 0},   // no stop left: ignored
      {Esc({'D', 5, 3, 10, 0}) + "\t\tX", 120, 0},  // a stop out of order is dropped
      {Esc({'D', 0}) + "\tX", 0, 0},
      {Esc({'l', 2}) + "\tX", 120, 0},    // stops count from the left margin
      {Esc({'Q', 10}) + "\t\tX", 96, 0},  // a stop past the right margin is not taken
      {Esc({'$', 10, 0}) + "X", 20, 0},
      {Esc({'$', 0xE1, 1}) + "X", 0, 0},  // past the right margin: ignored
      {"AB" + Esc({'\\', 0xFC, 0xFF}) + "X", 20, 0},
      {"A" + Esc({'J', 100}) + "X", 12, 100},
      {"\n\n" + Esc({'j', 30}) + "X", 0, 42},
      {"\n" + Esc({'j', 200}) + "X", 0, 0},
      {"A\x0b"
       "X",
       0, 36},  // no vertical tabs: a line feed
      {Esc({'B', 2, 5, 0}) + "\x0b\x0bX", 0, 180},
      {Esc({'B', 0}) + "A\x0bX", 0, 0},  // tabs cleared: VT is a carriage return
      {Esc({'B', 0}) + Esc({'@'}) + "A\x0bX", 0, 36},
      {"A" + Esc({'(', 'U', 1, 0, 5}) + Esc({'\\', 7, 0}) + "X", 13, 0},  // 7/720 inch
      {"\n\n" + Esc({'(', 'v', 2, 0, 0xF4, 0xFF}) + "X", 0, 64},          // up 12/360 inch
      {"\n" + Esc({'(', 'v', 2, 0, 0xFF, 0x7F}) + "X", 0, 36},            // off the page: ignored
      {"\n" + Esc({'(', 'V', 2, 0, 0xFF, 0x7F}) + "X", 0, 36},
      {"\n" + Esc({'(', 'V', 2, 0, 0, 0}) + "X", 0, 0},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(c.bytes);
    const Placed x = Find(printer.pages, 'X');
    EXPECT_EQ(x.glyph.x, c.x) << c.bytes;
    EXPECT_EQ(x.glyph.y, c.y) << c.bytes;
  }
}

TEST(EscpInterpreter, CharacterSpaceGoesRightOfEachCharacter) {
  const struct {
    std::string codes;
    int step;  // from one character to the next
    int advance;
  } cases[] = {
      {Esc({' ', 6}), 18, 12},
      {Esc({'W', 1}) + Esc({' ', 6}), 36, 24},  // doubled with the character
      {Esc({'M'}) + Esc({' ', 2}), 12, 10},
      {Esc({' ', 6}) + Esc({' ', 0}), 12, 12},
      {Esc({' ', 6}) + Esc({'@'}), 12, 12},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(c.codes + "ABC");
    const std::vector<Glyph>& glyphs = printer.pages.at(0).glyphs;
    ASSERT_EQ(glyphs.size(), 3u) << c.codes;
    EXPECT_EQ(glyphs[1].x, c.step) << c.codes;
    EXPECT_EQ(glyphs[2].x, 2 * c.step) << c.codes;
    EXPECT_EQ(glyphs[0].advance, c.advance) << c.codes;
  }
  // 24/120 inch a character: the 40th still fits the 8-inch line, the 41st wraps.
  Printer printer;
  printer.Job(Esc({' ', 12}) + std::string(41, 'A'));
  const std::vector<Glyph>& glyphs = printer.pages.at(0).glyphs;
  EXPECT_EQ(glyphs[39].x, 39 * 24);
  EXPECT_EQ(glyphs[39].y, 0);
  EXPECT_EQ(glyphs[40].x, 0);
  EXPECT_EQ(glyphs[40].y, 36);
}

TEST(EscpInterpreter, BlanksAreMarksOnlyWhenUnderlined) {
  Printer printer;
  printer.Job("A B\n" + Esc({'-', 1}) + "A B\tC");
  const std::vector<Glyph>& glyphs = printer.pages.at(0).glyphs;
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_EQ(glyphs[1].code, 'B');
  EXPECT_EQ(glyphs[3].code, ' ');
  EXPECT_EQ(glyphs[3].x, 12);
  EXPECT_EQ(glyphs[5].x, 96) << "the tab leaves no underlined blanks";
}

TEST(EscpInterpreter, MarginsAndWrapping) {
  const struct {
    std::string codes;
    std::string text;
    int x;  // of the last character
    int y;
    int advance;
  } cases[] = {
      {"", std::string(80, 'A'), 948, 0, 12},
      {"", std::string(81, 'A'), 0, 36, 12},
      {Esc({'M'}), std::string(97, 'A'), 0, 36, 10},
      {Esc({'W', 1}), std::string(41, 'A'), 0, 36, 24},
      {"\x0e", std::string(41, 'A'), 0, 36, 12},  // the wrap ends one-line double width
      {Esc({'Q', 10}), "ABCDEFGHIJK", 0, 36, 12},
      {Esc({'l', 5}) + Esc({'Q', 10}), "ABCDEF", 60, 36, 12},
      {Esc({'l', 10}), "A\rB", 120, 0, 12},
      {Esc({'l', 10}), "A\nB", 120, 36, 12},
      {"AB" + Esc({'l', 1}), "C", 24, 0, 12},            // mid-line the carriage stays
      {Esc({'Q', 0}), std::string(81, 'A'), 0, 36, 12},  // margins out of range: ignored
      {Esc({'Q', 81}), std::string(81, 'A'), 0, 36, 12},
      {Esc({'l', 80}), "A", 0, 0, 12},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(c.codes + c.text);
    const Glyph& last = printer.pages.at(0).glyphs.back();
    EXPECT_EQ(last.x, c.x) << c.codes << c.text;
    EXPECT_EQ(last.y, c.y) << c.codes << c.text;
    EXPECT_EQ(last.advance, c.advance) << c.codes << c.text;
  }
}

TEST(EscpInterpreter, FormLength) {
  const struct {
    std::string codes;
    int length;
  } cases[] = {
      {"", 2376},
      {Esc({'C', 10}), 360},
      {Esc({'C', 'A'}), 65 * 36},
      {Esc({'3', 18}) + Esc({'C', 40}), 720},
      {Esc({'C', 0, 1}), 216},
      {Esc({'C', 0, 22}), 22 * 216},
      {Esc({'3', 0}) + Esc({'C', 10}), 2376},  // a form of no length is ignored
      {Esc({'+', 1}) + Esc({'C', 1}), 2376},   // nor one shorter than 1/216 inch
      {Esc({'+', 2}) + Esc({'C', 1}), 2},      // 2/360 inch: rounded up to whole units
      {Esc({'C', 0, 0}), 2376},
      {Esc({'C', 0, 23}), 2376},
      {Esc({'C', 128}), 2376},
      {Esc({'(', 'C', 2, 0, 0x10, 0x0E}), 2160},                        // 3600/360 inch
      {Esc({'(', 'U', 1, 0, 60}) + Esc({'(', 'C', 2, 0, 30, 0}), 108},  // 30/60 inch
      {Esc({'(', 'C', 2, 0, 0xFF, 0xFF}), 2376},  // longer than 22 inches: ignored
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(c.codes + "A");
    ASSERT_EQ(printer.pages.size(), 1u) << c.codes;
    EXPECT_EQ(printer.pages[0].length, c.length) << c.codes;
    EXPECT_EQ(printer.pages[0].width, kLetter.width);
  }
}

// Found by fuzzing: text above the print line after a reverse feed (ESC j) lay past the end of
// a form length set after it.
TEST(EscpInterpreter, AShorterFormNeverLeavesPrintPastThePageEnd) {
  Printer printer;
  printer.Job(
      "\n"
      "l" +
      Esc({'j', 64}) + Esc({'C', 1}) + "m");
  ASSERT_FALSE(printer.pages.empty());
  for (const Page& page : printer.pages) {
    for (const Glyph& g : page.glyphs) EXPECT_LT(g.y, page.length) << static_cast<char>(g.code);
  }
  EXPECT_EQ(printer.pages.front().glyphs.at(0).code, 'l');
}

// Line k of a listing lands at k * spacing on continuous paper: page and place on it.
void ExpectLinesOnContinuousPaper(const std::vector<Page>& pages, int spacing, int length,
                                  int lines) {
  const std::vector<Placed> glyphs = AllGlyphs(pages);
  ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(lines));
  for (int k = 0; k < lines; ++k) {
    ASSERT_EQ(glyphs[k].page, k * spacing / length) << "line " << k;
    ASSERT_EQ(glyphs[k].glyph.y, k * spacing % length) << "line " << k;
    ASSERT_EQ(glyphs[k].glyph.x, 0) << "line " << k;
  }
}

TEST(EscpInterpreter, LinesRunOntoTheNextPage) {
  Printer printer;
  printer.Job(std::string(66, '\n') + "X" + std::string(65, '\n') + "Y\nZ");
  EXPECT_EQ(Find(printer.pages, 'X').page, 1) << "66 lines fill a page";
  EXPECT_EQ(Find(printer.pages, 'X').glyph.y, 0);
  EXPECT_EQ(Find(printer.pages, 'Y').page, 1);
  EXPECT_EQ(Find(printer.pages, 'Y').glyph.y, 2340);
  EXPECT_EQ(Find(printer.pages, 'Z').page, 2);
  EXPECT_EQ(Find(printer.pages, 'Z').glyph.y, 0);
  EXPECT_EQ(printer.pages.size(), 3u);

  // 7/72 inch does not divide the form: the line past the end lands as far into the next page.
  Printer odd;
  odd.Job(Esc({'1'}) + std::string(113, '\n') + "X\nY");
  EXPECT_EQ(Find(odd.pages, 'X').page, 0);
  EXPECT_EQ(Find(odd.pages, 'X').glyph.y, 2373);
  EXPECT_EQ(Find(odd.pages, 'Y').page, 1);
  EXPECT_EQ(Find(odd.pages, 'Y').glyph.y, 18);
}

TEST(EscpInterpreter, ThousandLineFeedsWithoutDrift) {
  const struct {
    std::string codes;
    int spacing;
  } cases[] = {{"", 36}, {Esc({'1'}), 21}, {Esc({'3', 18}), 18}};
  for (const auto& c : cases) {
    Printer printer;
    std::string listing = c.codes;
    for (int k = 0; k < 1000; ++k) listing += "L\n";
    printer.Job(listing + "X");
    ExpectLinesOnContinuousPaper(printer.pages, c.spacing, 2376, 1001);
  }
}

TEST(EscpInterpreter, SkipOverPerforation) {
  const auto lines = [](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += "L\n";
    return text;
  };
  const struct {
    std::string codes;
    int lines_per_page;
    int spacing = 36;
  } cases[] = {
      {Esc({'C', 10}) + Esc({'N', 2}), 8},
      {Esc({'C', 10}) + Esc({'N', 2}) + Esc({'O'}), 10},
      {Esc({'C', 10}) + Esc({'N', 2}) + Esc({'C', 10}), 10},      // a new form length cancels it
      {Esc({'C', 10}) + Esc({'N', 2}) + Esc({'3', 18}), 16, 18},  // two lines of its time
      {Esc({'C', 10}) + Esc({'N', 9}), 1},
      {Esc({'C', 10}) + Esc({'N', 127}), 1},  // longer than the form: one line is left
      {Esc({'C', 10}) + Esc({'N', 0}), 10},   // out of range: ignored
      {Esc({'C', 10}) + Esc({'N', 200}), 10},
  };
  for (const auto& c : cases) {
    Printer printer;
    printer.Job(c.codes + lines(20));
    const std::vector<Placed> glyphs = AllGlyphs(printer.pages);
    ASSERT_EQ(glyphs.size(), 20u) << c.codes;
    for (int k = 0; k < 20; ++k) {
      EXPECT_EQ(glyphs[k].page, k / c.lines_per_page) << c.codes << " line " << k;
      EXPECT_EQ(glyphs[k].glyph.y, k % c.lines_per_page * c.spacing) << c.codes << " line " << k;
    }
  }
}

TEST(EscpInterpreter, SkipOverPerforationWithoutCountTakesTheNextByte) {
  // The program's "Perf Skip ON" code is ESC N alone: the first byte of the text is the count
  // ('A' = 65 lines, more than the form), and is not printed.
  Printer printer;
  printer.Job(Esc({'C', 10}) + Esc({'N'}) + "AB\nC\nD");
  ASSERT_EQ(printer.pages.size(), 3u);
  EXPECT_EQ(AllGlyphs(printer.pages).size(), 3u);
  EXPECT_EQ(printer.pages[0].glyphs.at(0).code, 'B');
  EXPECT_EQ(printer.pages[2].glyphs.at(0).code, 'D');
  EXPECT_EQ(printer.pages[2].glyphs.at(0).y, 0);
}

TEST(EscpInterpreter, FormFeedEjectsEveryPageAsItGoes) {
  Printer printer;
  printer.escp().StartJob(kLetter);
  printer.escp().Feed(AsBytes("AB\f"));
  EXPECT_EQ(printer.pages.size(), 1u) << "handed over at the form feed";
  printer.escp().Feed(AsBytes("\f\fC"));
  EXPECT_EQ(printer.pages.size(), 3u);
  EXPECT_TRUE(printer.escp().EndJob());
  ASSERT_EQ(printer.pages.size(), 4u);
  EXPECT_TRUE(printer.pages[1].glyphs.empty());
  EXPECT_EQ(printer.pages[3].glyphs.at(0).x, 0);
  EXPECT_EQ(printer.pages[3].glyphs.at(0).y, 0);
  EXPECT_EQ(printer.pages[3].length, 2376);
}

TEST(EscpInterpreter, PaperMovementEndsWithBoundedPages) {
  // A 1-inch form and ten feeds of 255/216 inch: 2550 units, 11 whole forms.
  Printer printer;
  std::string feeds = Esc({'C', 0, 1});
  for (int k = 0; k < 10; ++k) feeds += Esc({'J', 255});
  printer.Job(feeds + "X");
  EXPECT_EQ(printer.pages.size(), 12u);
  EXPECT_EQ(Find(printer.pages, 'X').page, 11);
  EXPECT_EQ(Find(printer.pages, 'X').glyph.y, 2550 - 11 * 216);

  // Paper of no length is a form of one unit: a line feed passes 36 of them.
  Printer flat;
  flat.Job("A\nB", Paper{1020, 0});
  EXPECT_EQ(flat.pages.size(), 37u);
  EXPECT_EQ(Find(flat.pages, 'B').page, 36);

  // A skip over the whole form costs one page per line feed.
  Printer skipping;
  skipping.Job(Esc({'C', 2}) + Esc({'N', 127}) + std::string(50, '\n'));
  EXPECT_EQ(skipping.pages.size(), 50u);

  // A form shorter than the print line so far starts the next page at once.
  Printer shrunk;
  shrunk.Job(std::string(20, '\n') + "A" + Esc({'C', 0, 1}) + "B");
  ASSERT_EQ(shrunk.pages.size(), 2u);
  EXPECT_EQ(shrunk.pages[0].length, 2376) << "kept by the page printed on it";
  EXPECT_EQ(shrunk.pages[1].length, 216);
  EXPECT_EQ(Find(shrunk.pages, 'B').glyph.y, 0);
}

// Every command of the 9-pin set with its parameters, between two characters. Printable
// parameters and data show a command that takes too few bytes; a command that takes too many
// swallows the B.
const std::string kData = "x\033\n\fx\r";  // graphics data that must not be read as text
const struct CommandCase {
  std::string command;
  int x;  // of B
  int y;
} kCommands[] = {
    {Esc({' ', 'x'}), 12, 0},
    {Esc({'!', 0}), 12, 0},
    {Esc({'#'}), 12, 0},
    {Esc({'$', 'x', 0}), 240, 0},
    {Esc({'%', 'x'}), 12, 0},
    {Esc({'&', 0, 'A', 'B'}) + kData + kData + kData + kData, 12, 0},
    {Esc({'&', 0, 'B', 'A'}), 12, 0},  // no characters
    {Esc({'*', 0, 6, 0}) + kData, 24, 0},
    {Esc({'*', 5, 6, 0}) + kData, 22, 0},
    {Esc({'*', 9, 6, 0}) + kData, 12, 0},  // no such density: nothing moves
    {Esc({'-', 'x'}), 12, 0},
    {Esc({'/', 'x'}), 12, 0},
    {Esc({'0'}), 12, 0},
    {Esc({'1'}), 12, 0},
    {Esc({'2'}), 12, 0},
    {Esc({'3', 'x'}), 12, 0},
    {Esc({'4'}), 12, 0},
    {Esc({'5'}), 12, 0},
    {Esc({'6'}), 12, 0},
    {Esc({'7'}), 12, 0},
    {Esc({'8'}), 12, 0},
    {Esc({'9'}), 12, 0},
    {Esc({':', 0, 'x', 'x'}), 12, 0},
    {Esc({'<'}), 12, 0},
    {Esc({'='}), 12, 0},
    {Esc({'>'}), 12, 0},
    {Esc({'?', 'x', 'x'}), 12, 0},
    {Esc({'@'}), 0, 0},
    {Esc({'A', 'x'}), 12, 0},
    {Esc({'B', 'x', 'y', 0}), 12, 0},
    {Esc({'B'}) + std::string(16, 'x'), 12, 0},  // at most 16 stops, NUL or not
    {Esc({'C', 'x'}), 12, 0},
    {Esc({'C', 0, 'x'}), 12, 0},
    {Esc({'D', 'x', 'y', 0}), 12, 0},
    {Esc({'D'}) + "!\"#$%&'()*+,-./0123456789:;<=>?@", 12, 0},  // at most 32 stops
    {Esc({'E'}), 12, 0},
    {Esc({'F'}), 12, 0},
    {Esc({'G'}), 12, 0},
    {Esc({'H'}), 12, 0},
    {Esc({'I', 'x'}), 12, 0},
    {Esc({'J', 'x'}), 12, 120},
    {Esc({'K', 3, 0}) + "xxx", 18, 0},
    {Esc({'L', 3, 0}) + "xxx", 15, 0},
    {Esc({'Y', 3, 0}) + "xxx", 15, 0},
    {Esc({'Z', 4, 0}) + "xxxx", 14, 0},
    {Esc({'?', 'K', 1}) + Esc({'K', 3, 0}) + "xxx", 15, 0},
    {Esc({'K', 0, 3}) + std::string(768, 'x'), 0, 36},  // stops at the right margin
    {Esc({'M'}), 12, 0},
    {Esc({'N', 'x'}), 12, 0},
    {Esc({'O'}), 12, 0},
    {Esc({'P'}), 12, 0},
    {Esc({'Q', 'x'}), 12, 0},
    {Esc({'R', 'x'}), 12, 0},
    {Esc({'S', 'x'}), 12, 0},
    {Esc({'T'}), 12, 0},
    {Esc({'U', 'x'}), 12, 0},
    {Esc({'W', 'x'}), 12, 0},
    {Esc({'\\', 'x', 0}), 132, 0},
    {Esc({'^', 0, 3, 0}) + kData, 18, 0},
    {Esc({'a', 'x'}), 12, 0},
    {Esc({'b', 'x', 'y', 'z', 0}), 12, 0},
    {Esc({'e', 'x', 'x'}), 12, 0},
    {Esc({'f', 'x', 'x'}), 12, 0},
    {Esc({'i', 'x'}), 12, 0},
    {Esc({'j', 'x'}), 12, 0},
    {Esc({'k', 'x'}), 12, 0},
    {Esc({'l', 'x'}), 12, 0},
    {Esc({'m', 'x'}), 12, 0},
    {Esc({'p', 'x'}), 12, 0},
    {Esc({'q', 'x'}), 12, 0},
    {Esc({'r', 'x'}), 12, 0},
    {Esc({'s', 'x'}), 12, 0},
    {Esc({'t', 'x'}), 12, 0},
    {Esc({'w', 'x'}), 12, 0},
    {Esc({'x', 'x'}), 12, 0},
    {Esc({0x0e}), 12, 0},
    {Esc({0x0f}), 12, 0},
    {Esc({0x19, 'x'}), 12, 0},
    // Commands of the 24-pin and ESC/P 2 sets, by their own length.
    {Esc({'(', 'G', 1, 0, 1}), 12, 0},
    {Esc({'(', '^', 3, 0, 'x', 'y', 'z'}), 12, 0},
    {Esc({'(', 'B', 0, 1}) + std::string(256, 'x'), 12, 0},
    {Esc({'(', 'c', 4, 0, 'x', 0, 'y', 0}), 12, 0},
    {Esc({'(', 'U', 1, 0, 10}) + Esc({'$', 'x', 0}), 40, 0},  // x/360 inch
    {Esc({'(', 'v', 2, 0, 'x', 0}), 12, 72},                  // x/360 inch down
    {Esc({'(', 'V', 2, 0, 'x', 0}), 12, 72},
    {Esc({'(', 'C', 2, 0, 'x', 0}), 12, 0},
    {Esc({'(', 'x', 0, 0}), 12, 0},
    {Esc({'+', 'x'}), 12, 0},
    {Esc({'X', 0, 'x', 'x'}), 12, 0},
    {Esc({'c', 'x', 0}), 12, 0},
    {Esc({'h', 'x'}), 12, 0},
    {Esc({'g'}), 12, 0},
    {Esc({'.', 0, 10, 10, 2, 8, 0}) + "xx", 14, 0},
    {Esc({'.', 1, 20, 20, 1, 'x', 0}) + Bytes({0xFE, 'x'}) + Bytes({1, 'x', 'x'}) +
         Bytes({0x8F, 'x'}),
     92, 0},
    {Esc({'.', 2, 10, 10, 1, 0, 0}), 12, 0},
    {Esc({'.', 3, 10, 10, 2, 8, 0}) + "xx", 12, 0},  // not drawn, read by its plain length
    {Esc({'*', 39, 3, 0}) + kData + "xxx", 14, 0},
    {Esc({'*', 35, 3, 0}) + kData + "xxx", 12, 0},  // no such 24-dot density
    {Esc({'*', 72, 1, 0}) + "xxxxxx", 12, 0},       // 48 dots: six bytes, not drawn
    // Not commands at all: the command byte alone.
    {Esc({'y'}), 12, 0},
    {Esc({0xC4}), 12, 0},
    {Esc({'\r'}), 12, 0},
    {Esc({0x1b, 'F'}), 12, 0},  // ESC ESC: the command starts afresh
};

TEST(EscpInterpreter, EveryCommandTakesExactlyItsBytes) {
  for (const CommandCase& c : kCommands) {
    Printer printer;
    printer.Job("A" + c.command + "B");
    const std::vector<Placed> glyphs = AllGlyphs(printer.pages);
    ASSERT_EQ(glyphs.size(), 2u) << c.command;
    EXPECT_EQ(glyphs[1].glyph.code, 'B') << c.command;
    EXPECT_EQ(glyphs[1].glyph.x, c.x) << c.command;
    EXPECT_EQ(glyphs[1].glyph.y, c.y) << c.command;
  }
}

TEST(EscpInterpreter, FeedingInPiecesPrintsTheSame) {
  std::string stream;
  for (const CommandCase& c : kCommands) stream += "A" + c.command + "B\n";
  Printer whole;
  whole.Job(stream);
  const std::string expected = DumpPages(whole.pages);

  for (std::size_t piece : {1, 2, 7, 64}) {
    Printer pieces;
    pieces.escp().StartJob(kLetter);
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      pieces.escp().Feed(AsBytes(std::string_view(stream).substr(at, piece)));
    }
    pieces.escp().EndJob();
    EXPECT_EQ(DumpPages(pieces.pages), expected) << "pieces of " << piece;
  }
}

TEST(EscpInterpreter, CommandCutShortAtTheEndIsDropped) {
  const std::string cut[] = {
      Esc({}),
      Esc({'3'}),
      Esc({'C'}),
      Esc({'C', 0}),
      Esc({'D', 5}),
      Esc({'K', 5, 0}) + "xx",
      Esc({'&', 0, 'A', 'B'}) + "xyz",
      Esc({'^', 0, 2}),
  };
  for (const std::string& end : cut) {
    Printer printer;
    EXPECT_TRUE(printer.Job("A" + end)) << end;
    printer.Job("B\tC\nD");
    const std::vector<Glyph>& glyphs = printer.pages.at(1).glyphs;
    ASSERT_EQ(glyphs.size(), 3u) << end;
    EXPECT_EQ(glyphs[0].x, 0) << end;
    EXPECT_EQ(glyphs[1].x, 96) << end;
    EXPECT_EQ(glyphs[2].y, 36) << end;
    EXPECT_EQ(printer.pages[1].length, 2376) << end;
  }
}

TEST(EscpInterpreter, PrintableAndIgnoredBytes) {
  std::string all;
  for (int code = 0x80; code <= 0xFF; ++code) all += static_cast<char>(code);
  Printer printer;
  printer.Job(all);
  const std::vector<Placed> glyphs = AllGlyphs(printer.pages);
  ASSERT_EQ(glyphs.size(), 128u);
  for (int k = 0; k < 128; ++k) {
    EXPECT_EQ(glyphs[k].glyph.code, formats::Cp437Glyph(static_cast<std::uint8_t>(0x80 + k)));
  }
  EXPECT_EQ(glyphs[80].glyph.y, 36) << "the 81st wraps";

  for (int code : {0x00, 0x01, 0x07, 0x10, 0x11, 0x13, 0x18, 0x1A, 0x1C, 0x1F, 0x7F}) {
    Printer ignoring;
    ignoring.Job("A" + Bytes({code}) + "B");
    const std::vector<Placed> two = AllGlyphs(ignoring.pages);
    ASSERT_EQ(two.size(), 2u) << code;
    EXPECT_EQ(two[1].glyph.x, 12) << code;
  }
}

TEST(EscpInterpreter, StateLastsFromJobToJobUntilInitialised) {
  Printer printer;
  const std::string setup =
      Esc({'M'}) + Esc({'3', 18}) + Esc({'C', 10}) + Esc({'l', 5}) + Esc({'E'}) + Esc({'D', 2, 0});
  EXPECT_FALSE(printer.Job(setup));
  EXPECT_TRUE(printer.pages.empty());
  printer.Job("A\n\tB", Paper{480, 1000});
  ASSERT_EQ(printer.pages.size(), 1u);
  EXPECT_EQ(printer.pages[0].length, 180) << "the form length outlasts the paper";
  EXPECT_EQ(printer.pages[0].width, 480);
  const Glyph& a = printer.pages[0].glyphs.at(0);
  const Glyph& b = printer.pages[0].glyphs.at(1);
  EXPECT_EQ(a.x, 50);
  EXPECT_EQ(a.advance, 10);
  EXPECT_EQ(a.style, kEmphasized);
  EXPECT_EQ(b.x, 70);
  EXPECT_EQ(b.y, 18);

  const auto expect_power_on = [&](const Page& page) {
    EXPECT_EQ(page.length, 2376);
    ASSERT_EQ(page.glyphs.size(), 2u);
    EXPECT_EQ(page.glyphs[0].x, 0);
    EXPECT_EQ(page.glyphs[0].advance, 12);
    EXPECT_EQ(page.glyphs[0].style, 0);
    EXPECT_EQ(page.glyphs[1].x, 96);
    EXPECT_EQ(page.glyphs[1].y, 36);
  };
  printer.Job(Esc({'@'}) + "A\n\tB");
  expect_power_on(printer.pages.at(1));

  printer.Job(setup);
  printer.escp().Reset();
  printer.Job("A\n\tB");
  expect_power_on(printer.pages.at(2));
}

TEST(EscpInterpreter, JobResultTellsWhetherPaperWasUsed) {
  const struct {
    std::string bytes;
    bool used;
    std::size_t pages;
  } cases[] = {
      {"", false, 0},
      {Esc({'M'}) + Esc({'W', 1}), false, 0},
      {"\n\n\r", false, 0},
      {"   ", false, 0},
      {Esc({'K', 2, 0}) + Bytes({0, 0}), false, 0},  // graphics without a dot
      {Esc({'K', 2, 0}) + Bytes({0, 1}), true, 1},
      {Esc({'-', 1}) + " ", true, 1},
      {"A", true, 1},
      {"\f", true, 1},
      {"A\f", true, 1},
      {"A\f\n", true, 1},
  };
  for (const auto& c : cases) {
    Printer printer;
    EXPECT_EQ(printer.Job(c.bytes), c.used) << c.bytes;
    EXPECT_EQ(printer.pages.size(), c.pages) << c.bytes;
  }
}

}  // namespace
}  // namespace catprint::escp
