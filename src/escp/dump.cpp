#include "escp/dump.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "escp/character_tables.h"
#include "formats/utf8.h"

namespace catprint::escp {
namespace {

struct Run {
  int y = 0;
  int x = 0;
  int advance = 0;
  std::uint16_t style = 0;
  int end = 0;  // x after the last cell
  std::string text;
};

std::string StyleToken(std::uint16_t style) {
  constexpr std::pair<std::uint16_t, char> kLetters[] = {
      {kEmphasized, 'B'},  {kDoubleStrike, 'D'}, {kItalic, 'I'},
      {kUnderline, 'U'},   {kSuperscript, '^'},  {kSubscript, '_'},
      {kDoubleWidth, 'W'}, {kCondensed, 'C'},    {kDoubleHeight, 'H'},
  };
  std::string token;
  for (const auto& [bit, letter] : kLetters) {
    if ((style & bit) != 0) token += letter;
  }
  return token.empty() ? "-" : token;
}

bool Continues(const Run& run, const Glyph& glyph) {
  const int gap = glyph.x - run.end;
  return glyph.y == run.y && glyph.style == run.style && glyph.advance == run.advance && gap >= 0 &&
         glyph.advance > 0 && gap % glyph.advance == 0;
}

// The inked dots, counted and hashed (FNV-1a over their places, row by row).
std::string DumpImage(const Page& page, const BitImage& image) {
  std::uint32_t hash = 2166136261u;
  long inked = 0;
  for (int row = 0; row < image.rows; ++row) {
    for (std::uint32_t column = 0; column < image.columns; ++column) {
      if (!HasDot(page.dots, image, column, row)) continue;
      ++inked;
      for (std::uint32_t part : {column, static_cast<std::uint32_t>(row)}) {
        hash = (hash ^ part) * 16777619u;
      }
    }
  }
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return "image " + std::to_string(image.y) + " " + std::to_string(image.x) + " " +
         std::to_string(image.columns) + "x" + std::to_string(image.rows) + " pitch " +
         std::to_string(image.column_pitch) + "x" + std::to_string(image.row_pitch) + " dot " +
         std::to_string(image.dot_width) + ": " + std::to_string(inked) + " dots " + hex + "\n";
}

}  // namespace

std::string DumpPage(const Page& page, int number) {
  std::vector<Run> runs;
  for (const Glyph& glyph : page.glyphs) {
    if (runs.empty() || !Continues(runs.back(), glyph)) {
      runs.push_back({glyph.y, glyph.x, glyph.advance, glyph.style, glyph.x, {}});
    }
    Run& run = runs.back();
    run.text.append(static_cast<std::size_t>((glyph.x - run.end) / glyph.advance), ' ');
    formats::AppendUtf8(run.text, glyph.code);
    run.end = glyph.x + glyph.advance;
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.y < b.y; });

  std::string out = "page " + std::to_string(number) + " " + std::to_string(page.width) + "x" +
                    std::to_string(page.length) + "\n";
  for (const Run& run : runs) {
    out += std::to_string(run.y) + " " + std::to_string(run.x) + " " + std::to_string(run.advance) +
           " " + StyleToken(run.style) + " |" + run.text + "|\n";
  }
  for (const BitImage& image : page.images) out += DumpImage(page, image);
  return out;
}

std::string DumpPages(std::span<const Page> pages) {
  std::string out;
  for (std::size_t i = 0; i < pages.size(); ++i) out += DumpPage(pages[i], static_cast<int>(i) + 1);
  return out;
}

}  // namespace catprint::escp
