// The ESC/P printer on arbitrary byte streams. The input starts with a header of eight bytes:
// the paper's width, the first job's paper length and the second's (16 bits each, little
// endian; a length of 0 is the shortest form), a byte that places the split between the two
// jobs (as a fraction of the stream) and, in its top bit, leaves the first job unended, and a
// byte that chooses the code page. The rest is the stream.
//
// Every page, glyph and bit image must lie where the printer can put them, no control code may
// become a glyph, every image must hold its own bytes and at least one dot, each page's text
// dump must come out, a job must report paper movement exactly when it handed over a page, and
// the number of pages must stay within what the bytes can feed: a page costs at least one unit
// of paper, and no byte moves the paper more than a page plus 765 units.
#include <cstdint>
#include <span>
#include <string>

#include "escp/dump.h"
#include "escp/interpreter.h"
#include "fuzz_check.h"

namespace catprint::escp {
namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr int kCodePages = 5;
constexpr int kMaxRightMargin = 960;  // the 8-inch line
constexpr int kWidestCell = 24;       // double-width pica
constexpr int kMaxMoveBeyondPage = 765;

// A cell is the pitch (pica 12, elite 10, condensed 7 or 6), doubled for double width.
bool CellFitsStyle(int advance, std::uint16_t style) {
  const int pitch = (style & kDoubleWidth) != 0 ? advance / 2 : advance;
  if ((style & kDoubleWidth) != 0 && advance % 2 != 0) return false;
  return (style & kCondensed) != 0 ? (pitch == 6 || pitch == 7) : (pitch == 10 || pitch == 12);
}

void CheckPage(const Page& page, std::int32_t paper_width, std::size_t number) {
  FUZZ_CHECK(page.width == paper_width);
  FUZZ_CHECK(page.length >= 1);
  for (const Glyph& g : page.glyphs) {
    FUZZ_CHECK(g.x >= 0 && g.x <= kMaxRightMargin);
    FUZZ_CHECK(g.x + g.advance <= kMaxRightMargin + kWidestCell);
    FUZZ_CHECK(g.y >= 0 && g.y < page.length);
    FUZZ_CHECK(CellFitsStyle(g.advance, g.style));
    FUZZ_CHECK((g.style & ~0x1FF) == 0);
    FUZZ_CHECK(g.code >= 0x20 && g.code != 0x7F && !(g.code >= 0x80 && g.code < 0xA0));
    FUZZ_CHECK(g.code != ' ' || (g.style & kUnderline) != 0);
  }
  std::size_t bytes = 0;
  for (const BitImage& image : page.images) {
    FUZZ_CHECK(image.offset == bytes);  // each image holds its own bytes, in print order
    bytes += image.by_rows ? std::size_t{image.stride} * image.rows
                           : std::size_t{image.columns} * ((image.rows + 7) / 8);
    FUZZ_CHECK(bytes <= page.dots.size());
    FUZZ_CHECK(image.columns >= 1 && image.rows >= 1 && image.column_pitch >= 1);
    FUZZ_CHECK(image.row_pitch >= 1 && image.dot_width >= 1);
    FUZZ_CHECK(!image.by_rows || image.stride * 8 >= image.columns);
    FUZZ_CHECK(image.x >= 0);
    FUZZ_CHECK(image.x + std::int64_t{image.columns - 1} * image.column_pitch <
               kMaxRightMargin * kFinePerUnitX);
    FUZZ_CHECK(image.y >= 0 && image.y < page.length * kFinePerUnitY);
    bool inked = false;
    for (std::uint32_t column = 0; column < image.columns && !inked; ++column) {
      for (int row = 0; row < image.rows && !inked; ++row) {
        inked = HasDot(page.dots, image, column, row);
      }
    }
    FUZZ_CHECK(inked);
  }
  FUZZ_CHECK(bytes == page.dots.size());
  const std::string dump = DumpPage(page, static_cast<int>(number));
  FUZZ_CHECK(dump.starts_with("page " + std::to_string(number) + " "));
}

}  // namespace
}  // namespace catprint::escp

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint::escp;
  if (size < kHeaderBytes) return 0;
  const auto word = [data](int at) { return data[at] | data[at + 1] << 8; };
  const Paper first_paper{word(0), word(2)};
  const Paper second_paper{word(0), word(4)};
  const bool end_first_job = (data[6] & 0x80) == 0;
  const std::span<const std::uint8_t> stream(data + kHeaderBytes, size - kHeaderBytes);
  const std::size_t split = stream.size() * (data[6] & 0x7F) / 0x7F;

  std::size_t pages = 0;
  const auto code_page = static_cast<CodePage>(data[7] % kCodePages);
  Interpreter printer([&](Page&& page) { CheckPage(page, first_paper.width, ++pages); }, code_page);

  printer.StartJob(first_paper);
  std::size_t before = pages;
  printer.Feed(stream.first(split));
  if (end_first_job) FUZZ_CHECK(printer.EndJob() == (pages > before));

  // A page the first job left in progress is handed over as the second one starts.
  printer.StartJob(second_paper);
  before = pages;
  printer.Feed(stream.subspan(split));
  FUZZ_CHECK(printer.EndJob() == (pages > before));

  FUZZ_CHECK(pages <= (1 + kMaxMoveBeyondPage) * stream.size() + 3);
  return 0;
}
