#include "escp/dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "escp/printer.h"
#include "formats/cp437.h"

namespace catprint::escp {
namespace {

TEST(EscpDump, PrintedPages) {
  Printer printer;
  printer.Job(Esc({'C', 0, 1}) + "Disk 1" + Esc({'E'}) + "ok" + Esc({'F'}) + "\r______\n" + "\x0e" +
                  std::string("┌─┐"_cp437) + "\f" + Esc({'-', 1}) + "a b",
              Paper{480, 300});
  EXPECT_EQ(DumpPages(printer.pages),
            "page 1 480x216\n"
            "0 0 12 - |Disk 1|\n"
            "0 72 12 B |ok|\n"
            "0 0 12 - |______|\n"
            "36 0 24 W |┌─┐|\n"
            "page 2 480x216\n"
            "0 0 12 U |a b|\n");
}

TEST(EscpDump, RunsBreakAndSortByLine) {
  Page page;
  page.width = 480;
  page.length = 216;
  const auto glyph = [](int y, int x, char code, std::uint16_t style = 0) {
    return Glyph{x, y, static_cast<char32_t>(code), 12, style};
  };
  page.glyphs = {
      glyph(36, 0, 'b'),
      glyph(0, 0, 'a'),
      glyph(0, 30, 'c'),  // not a whole cell on from a
      glyph(0, 42, 'd', kSuperscript | kItalic),
      glyph(0, 54, 'e', kSuperscript | kItalic),
      glyph(0, 54, 'f', kSuperscript | kItalic),                         // overprint
      Glyph{0, 36, U'█', 10, kCondensed | kEmphasized | kDoubleHeight},  // another cell width
  };
  EXPECT_EQ(DumpPage(page, 7),
            "page 7 480x216\n"
            "0 0 12 - |a|\n"
            "0 30 12 - |c|\n"
            "0 42 12 I^ |de|\n"
            "0 54 12 I^ |f|\n"
            "36 0 12 - |b|\n"
            "36 0 10 BCH |█|\n");
}

}  // namespace
}  // namespace catprint::escp
