// The characters the printer prints: the code page of bytes 128 to 255, the national sets of
// ESC R, the italic table, and which bytes are characters and which are control codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escp/character_tables.h"
#include "escp/dump.h"
#include "escp/printer.h"
#include "formats/utf8.h"

namespace catprint::escp {
namespace {

// What the page shows of each glyph, in print order, as UTF-8.
std::string TextOf(const std::vector<Page>& pages) {
  std::string text;
  for (const Page& page : pages) {
    for (const Glyph& glyph : page.glyphs) formats::AppendUtf8(text, glyph.code);
  }
  return text;
}

std::string Printed(std::string_view stream, CodePage code_page = CodePage::k437) {
  Printer printer(code_page);
  printer.Job(stream);
  return TextOf(printer.pages);
}

TEST(EscpCharacters, NationalSetsReplaceTheirTwelveCharacters) {
  const std::string twelve = "#$@[\\]^`{|}~";
  const struct {
    int n;
    std::string shown;
  } cases[] = {
      {0, "#$@[\\]^`{|}~"},  {1, "#$à°ç§^`éùè¨"},  {2, "#$§ÄÖÜ^`äöüß"},
      {3, "£$@[\\]^`{|}~"},  {4, "#$@ÆØÅ^`æøå~"},  {5, "#¤ÉÄÖÅÜéäöåü"},
      {6, "#$@°\\é^ùàòèì"},  {7, "₧$@¡Ñ¿^`¨ñ}~"},  {8, "#$@[¥]^`{|}~"},
      {9, "#¤ÉÆØÅÜéæøåü"},   {10, "#$ÉÆØÅÜéæøåü"}, {11, "#$á¡Ñ¿é`íñóú"},
      {12, "#$á¡Ñ¿éüíñóú"},  {13, "#$@[₩]^`{|}~"}, {64, "#$§°’”¶`©®†™"},
      {14, "#$@[\\]^`{|}~"},  // no such set: the one before stays (USA)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printed(Esc({'R', c.n}) + twelve + "AZaz09"), c.shown + "AZaz09") << c.n;
  }
  EXPECT_EQ(Printed(Esc({'R', 2}) + "[" + Esc({'R', 99}) + "[" + Esc({'@'}) + "["), "ÄÄ[")
      << "an unknown set is ignored; ESC @ brings back USA";
}

TEST(EscpCharacters, CodePagesGiveTheUpperHalf) {
  const struct {
    CodePage page;
    std::string shown;  // of bytes 0x80 0x9B 0xA8 0xC4 0xE1 0xFE
  } cases[] = {
      {CodePage::k437, "Ç¢¿─ß■"}, {CodePage::k850, "Çø¿─ß■"},       {CodePage::k852, "ÇŤĘ─ß■"},
      {CodePage::k866, "АЫи─с■"}, {CodePage::kKamenicky, "ČŠš─ß■"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printed(Bytes({0x80, 0x9B, 0xA8, 0xC4, 0xE1, 0xFE}), c.page), c.shown);
    // ESC R acts on ASCII within any code page.
    EXPECT_EQ(Printed(Esc({'R', 2}) + "@", c.page), "§");
  }
  EXPECT_EQ(ParseCodePage("437"), CodePage::k437);
  EXPECT_EQ(ParseCodePage("Kamenicky"), CodePage::kKamenicky);
  EXPECT_EQ(ParseCodePage("895"), CodePage::kKamenicky);
  EXPECT_EQ(ParseCodePage("866"), CodePage::k866);
  EXPECT_EQ(ParseCodePage("1252"), std::nullopt);
  EXPECT_EQ(ParseCodePage(""), std::nullopt);
}

TEST(EscpCharacters, TheItalicTablePrintsTheUpperHalfAsItalicAscii) {
  Printer printer;
  printer.Job(Esc({'t', 0}) + Bytes({0xC1, 0xE1, 0xA3}) + "A" + Esc({'R', 3}) + Bytes({0xA3}) +
              Esc({'t', '1'}) + Bytes({0xC1}));
  EXPECT_EQ(TextOf(printer.pages), "Aa#A£┴");
  const std::vector<Glyph>& glyphs = printer.pages.at(0).glyphs;
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_EQ(glyphs[0].style, kItalic);
  EXPECT_EQ(glyphs[3].style, 0) << "ASCII stays upright";
  EXPECT_EQ(glyphs[4].style, kItalic) << "the national set acts in the italic half";
  EXPECT_EQ(glyphs[5].style, 0);
}

TEST(EscpCharacters, ControlCodeRangesPrintOrActAsTheManualSays) {
  const std::string upper = Bytes({0x80, 0x8D, 0x9F});  // Ç, or CR as a control code
  const std::string lower = Bytes({0x01, 0x0D, 0x1F});  // ☺ and ▼ when printable; CR always acts
  const struct {
    std::string codes;
    std::string shown;
  } cases[] = {
      {"", "ÇìƒX"},  // at power-on 128 to 159 print, as the catalogue's names need
      {Esc({'7'}), "X"},
      {Esc({'7'}) + Esc({'6'}), "ÇìƒX"},
      {Esc({'m', 0}), "X"},
      {Esc({'m', 0}) + Esc({'m', 4}), "ÇìƒX"},
      {Esc({'m', 1}), "ÇìƒX"},  // not a value of ESC m
      {Esc({'I', 0}), "X"},
      {Esc({'I', 1}) + Esc({'7'}), "X"},
  };
  for (const auto& c : cases) {
    // Printed as control codes, 0x8D is a carriage return: X overprints at the margin.
    Printer printer;
    printer.Job(c.codes + upper + "X");
    EXPECT_EQ(TextOf(printer.pages), c.shown) << c.codes;
    EXPECT_EQ(printer.pages.at(0).glyphs.back().x, c.shown.size() == 1 ? 0 : 36) << c.codes;
  }
  EXPECT_EQ(Printed(lower + "X"), "X");
  EXPECT_EQ(Printed(Esc({'I', 1}) + lower + "X"), "☺▼X");
  Printer printer;
  printer.Job(Esc({'I', '1'}) + lower + "X");
  EXPECT_EQ(printer.pages.at(0).glyphs.back().x, 12) << "CR still returns the carriage";
}

}  // namespace
}  // namespace catprint::escp
