#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "render/page_text.h"
#include "render/render.h"
#include "support/pdf_tools.h"
#include "support/scratch_dir.h"

namespace catprint::render {
namespace {

using catprint::testing::PdfText;
using catprint::testing::PdfToolsMissing;
using catprint::testing::PutFile;
using catprint::testing::ReadPdfInfo;
using catprint::testing::ScratchDir;
using testing::kEighthInch;
using testing::kLetterLength;
using testing::kLetterWidth;
using testing::kPica;
using testing::kSixthInch;
using testing::PutText;
using testing::Utf8Of;

// The document, in a file of its own for poppler's tools to read.
class PdfFile {
 public:
  explicit PdfFile(const std::vector<escp::Page>& pages, PaperSize paper = PaperSize::kForm)
      : path_(dir_.PathOf("out.pdf")) {
    PdfDocument document(paper);
    for (const escp::Page& page : pages) document.AddPage(page);
    EXPECT_EQ(document.PageCount(), static_cast<int>(pages.size()));
    PutFile(path_, document.Finish());
  }
  const std::string& Path() const { return path_; }

 private:
  ScratchDir dir_{"render_pdf"};
  std::string path_;
};

struct SheetPoints {
  double width = 0;
  double height = 0;
};

// Every page's size from one run of pdfinfo: "Page    2 size: 612 x 792 pts (letter)".
std::vector<SheetPoints> PageSizes(const std::string& path, int pages) {
  const std::string command = "pdfinfo -f 1 -l " + std::to_string(pages) + " '" + path + "'";
  std::vector<SheetPoints> sizes;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return sizes;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    int page = 0;
    SheetPoints size;
    if (std::sscanf(line, "Page %d size: %lf x %lf", &page, &size.width, &size.height) == 3) {
      sizes.push_back(size);
    }
  }
  pclose(pipe);
  return sizes;
}

// The words of each line that has any: pdftotext lays words out in columns of its own making,
// so only the words and their order count.
std::vector<std::vector<std::string>> WordsByLine(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> found;
    for (std::string word; words >> word;) found.push_back(word);
    if (!found.empty()) lines.push_back(found);
  }
  return lines;
}

TEST(ParsePaperSize, NamesInAnyCase) {
  const std::vector<std::pair<std::string, std::optional<PaperSize>>> cases = {
      {"form", PaperSize::kForm}, {"FORM", PaperSize::kForm},     {"a4", PaperSize::kA4},
      {"A4", PaperSize::kA4},     {"Letter", PaperSize::kLetter}, {"lEtTeR", PaperSize::kLetter},
      {"", std::nullopt},         {"a5", std::nullopt},           {"a4 ", std::nullopt},
      {"letters", std::nullopt},  {"legal", std::nullopt},
  };
  for (const auto& [text, paper] : cases) EXPECT_EQ(ParsePaperSize(text), paper) << text;
}

TEST(PdfDocument, EachPageHasTheSizeOfItsSheet) {
  if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  escp::Page letter_form{kLetterWidth, kLetterLength, {}};
  PutText(letter_form, 0, 0, "page");
  const escp::Page label{420, 216, {}};  // 3.5 x 1 inch
  const escp::Page no_size{0, -5, {}};
  struct Case {
    PaperSize paper;
    std::vector<SheetPoints> sizes;
  };
  const std::vector<Case> cases = {
      {PaperSize::kForm, {{612, 792}, {252, 72}, {0.6, 1.0 / 3}}},
      {PaperSize::kA4, {{595.276, 841.89}, {595.276, 841.89}, {595.276, 841.89}}},
      {PaperSize::kLetter, {{612, 792}, {612, 792}, {612, 792}}},
  };
  for (const Case& c : cases) {
    const PdfFile pdf({letter_form, label, no_size}, c.paper);
    EXPECT_EQ(ReadPdfInfo(pdf.Path()).pages, 3);
    const std::vector<SheetPoints> sizes = PageSizes(pdf.Path(), 3);
    ASSERT_EQ(sizes.size(), 3u);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_NEAR(sizes[i].width, c.sizes[i].width, 0.01) << static_cast<int>(c.paper) << " " << i;
      EXPECT_NEAR(sizes[i].height, c.sizes[i].height, 0.01)
          << static_cast<int>(c.paper) << " " << i;
    }
  }
}

// A stretch of one style on a line; a line's stretches follow each other.
struct Stretch {
  std::string_view cp437;
  std::uint16_t style = 0;
  int advance = kPica;
};
using Line = std::vector<Stretch>;

// Lines from the top of a new page, each spacing below the last; seen gets what a reader sees.
escp::Page PageOf(const std::vector<Line>& lines, int spacing, std::string& seen) {
  escp::Page page{kLetterWidth, kLetterLength, {}};
  int y = 0;
  for (const Line& line : lines) {
    int x = 0;
    for (const Stretch& s : line) {
      PutText(page, x, y, s.cp437, s.style, s.advance);
      x += static_cast<int>(s.cp437.size()) * s.advance;
      seen += Utf8Of(s.cp437);
    }
    seen += '\n';
    y += spacing;
  }
  return page;
}

TEST(PdfDocument, TheTextReadsBackLineByLine) {
  if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  using escp::Style;
  std::string seen;
  const escp::Page listing = PageOf(
      {
          {{"DISKS", Style::kDoubleWidth | Style::kEmphasized, 2 * kPica}, {"  volume 12"}},
          {{"plain "},
           {"bold", Style::kEmphasized},
           {" "},
           {"struck", Style::kDoubleStrike},
           {" "},
           {"heavy", Style::kEmphasized | Style::kDoubleStrike},
           {" "},
           {"slanted", Style::kItalic},
           {" "},
           {"under line", Style::kUnderline}},
          {{"condensed: 137 files in 12 folders, 1,048,576 bytes", Style::kCondensed, 7}},
      },
      kSixthInch, seen);
  const escp::Page frame = PageOf({{{"╔═══════════════════════╗"_cp437}},
                                   {{"║ Müller    Ångström    ║"_cp437}},
                                   {{"╟───────────┬───────────╢"_cp437}},
                                   {{"║ café.txt  │ Größe ½ £ ║"_cp437}},
                                   {{"║ niño.doc  │ 12·34 ±5° ║"_cp437}},
                                   {{"╚═══════════╧═══════════╝"_cp437}}},
                                  kEighthInch, seen);
  const PdfFile pdf({listing, frame});
  const std::string text = PdfText(pdf.Path());
  EXPECT_EQ(WordsByLine(text), WordsByLine(seen)) << text;
}

// Every code, 32 to a line, reads back as its PC glyph; blanks are gaps between words.
TEST(PdfDocument, EveryCodeReadsBackAsItsGlyph) {
  if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  escp::Page page{kLetterWidth, kLetterLength, {}};
  std::string seen;
  for (int line = 0; line < 8; ++line) {
    std::string codes;
    for (int code = line * 32; code < line * 32 + 32; ++code) codes += static_cast<char>(code);
    PutText(page, 0, line * kSixthInch, codes);
    if (line == 7) codes.pop_back();  // 255, the no-break space, is as blank as 0 and 32
    seen += Utf8Of(codes) + "\n";
  }
  const PdfFile pdf({page});
  const std::string text = PdfText(pdf.Path());
  EXPECT_EQ(WordsByLine(text), WordsByLine(seen)) << text;
}

TEST(PdfDocument, DegeneratePagesStillMakeAFile) {
  if (std::string why = PdfToolsMissing(); !why.empty()) GTEST_SKIP() << why;
  const escp::Page every_style = testing::EveryCodeInEveryStyle();
  const escp::Page nothing = testing::NothingOnThePaper();
  escp::Page zero{0, 0, {}};
  PutText(zero, 0, 0, "nothing fits", escp::kUnderline);
  escp::Page negative{-120, -216, {}};
  PutText(negative, 0, 0, "less than nothing");
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  escp::Page huge{kMax, kMax, {}};
  PutText(huge, 0, 0, "a long form");
  for (PaperSize paper : {PaperSize::kForm, PaperSize::kA4}) {
    const PdfFile pdf({nothing, zero, negative, huge}, paper);
    EXPECT_EQ(ReadPdfInfo(pdf.Path()).pages, 4);
    EXPECT_NE(PdfText(pdf.Path()).find("a long form"), std::string::npos);
    // Thousands of glyphs overprinted take pdftotext seconds to lay out; a page count shows the
    // file is whole.
    EXPECT_EQ(ReadPdfInfo(PdfFile({every_style}, paper).Path()).pages, 1);
  }
  // No larger than the largest page PDF readers take, 200 inches each way.
  const PdfFile pdf({huge});
  const std::vector<SheetPoints> sizes = PageSizes(pdf.Path(), 1);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].width, 14400);
  EXPECT_EQ(sizes[0].height, 14400);
}

}  // namespace
}  // namespace catprint::render
