#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "escp/printer.h"
#include "render/dot_rows.h"
#include "render/ink.h"
#include "render/page_text.h"
#include "render/render.h"
#include "support/papers.h"
#include "support/pdf_tools.h"
#include "support/programs.h"
#include "support/scratch_dir.h"

namespace catprint::render {
namespace {

using catprint::testing::PdfText;
using catprint::testing::PutFile;
using catprint::testing::ReadPdfInfo;
using catprint::testing::ScratchDir;
using escp::Esc;
using testing::BlankPage;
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
  explicit PdfFile(const std::vector<escp::Page>& pages, const SheetLayout& layout = {})
      : path_(dir_.PathOf("out.pdf")) {
    std::string bytes;
    PdfDocument document(layout, [&bytes](std::string_view more) {
      bytes.append(more);
      return true;
    });
    for (const escp::Page& page : pages) document.AddPage(page);
    EXPECT_EQ(document.PageCount(), static_cast<int>(pages.size()));
    EXPECT_TRUE(document.Finish());
    PutFile(path_, bytes);
  }
  const std::string& Path() const { return path_; }

 private:
  ScratchDir dir_{"render_pdf"};
  std::string path_;
};

// poppler's tools read every PDF of these tests back.
class PdfPages : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = catprint::testing::MissingProgram(
        {"pdfinfo", "pdftotext", "pdfimages", "pdftoppm"}, "poppler-utils");
    if (!why.empty()) GTEST_SKIP() << why;
  }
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

TEST_F(PdfPages, EachPageHasTheSizeOfItsSheet) {
  escp::Page letter_form = BlankPage(kLetterWidth, kLetterLength);
  PutText(letter_form, 0, 0, "page");
  const escp::Page label = BlankPage(420, 216);  // 3.5 x 1 inch
  const escp::Page no_size = BlankPage(0, -5);
  struct Case {
    std::optional<SheetSize> paper;
    std::vector<SheetPoints> sizes;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {{612, 792}, {252, 72}, {0.6, 1.0 / 3}}},
      {catprint::testing::kA4Paper, {{595.276, 841.89}, {595.276, 841.89}, {595.276, 841.89}}},
      {catprint::testing::kLetterPaper, {{612, 792}, {612, 792}, {612, 792}}},
  };
  for (const Case& c : cases) {
    const PdfFile pdf({letter_form, label, no_size}, c.paper);
    EXPECT_EQ(ReadPdfInfo(pdf.Path()).pages, 3);
    const std::vector<SheetPoints> sizes = PageSizes(pdf.Path(), 3);
    ASSERT_EQ(sizes.size(), 3u);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_NEAR(sizes[i].width, c.sizes[i].width, 0.01) << c.paper.has_value() << " " << i;
      EXPECT_NEAR(sizes[i].height, c.sizes[i].height, 0.01) << c.paper.has_value() << " " << i;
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
  escp::Page page = BlankPage(kLetterWidth, kLetterLength);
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

TEST_F(PdfPages, TheTextReadsBackLineByLine) {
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
  // The rows are named before they go into the lines: clang 14 crashes on a "…"_cp437 inside
  // the braces of a call that also takes the lines apart.
  const std::string_view box[] = {
      "╔═══════════════════════╗"_cp437, "║ Müller    Ångström    ║"_cp437,
      "╟───────────┬───────────╢"_cp437, "║ café.txt  │ Größe ½ £ ║"_cp437,
      "║ niño.doc  │ 12·34 ±5° ║"_cp437, "╚═══════════╧═══════════╝"_cp437,
  };
  const escp::Page frame = PageOf(
      {{{box[0]}}, {{box[1]}}, {{box[2]}}, {{box[3]}}, {{box[4]}}, {{box[5]}}}, kEighthInch, seen);
  const PdfFile pdf({listing, frame});
  const std::string text = PdfText(pdf.Path());
  EXPECT_EQ(WordsByLine(text), WordsByLine(seen)) << text;
}

// Every code, 32 to a line, reads back as its PC glyph; blanks are gaps between words.
TEST_F(PdfPages, EveryCodeReadsBackAsItsGlyph) {
  escp::Page page = BlankPage(kLetterWidth, kLetterLength);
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

TEST_F(PdfPages, DegeneratePagesStillMakeAFile) {
  const escp::Page every_style = testing::EveryCodeInEveryStyle();
  const escp::Page nothing = testing::NothingOnThePaper();
  escp::Page zero = BlankPage(0, 0);
  PutText(zero, 0, 0, "nothing fits", escp::kUnderline);
  escp::Page negative = BlankPage(-120, -216);
  PutText(negative, 0, 0, "less than nothing");
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  escp::Page huge = BlankPage(kMax, kMax);
  PutText(huge, 0, 0, "a long form");
  for (std::optional<SheetSize> paper :
       {std::optional<SheetSize>(), std::optional(catprint::testing::kA4Paper)}) {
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

using Word = catprint::testing::PdfWord;

std::vector<Word> WordBoxes(const std::string& path) {
  return catprint::testing::PdfWordBoxes(path);
}

const Word& Named(const std::vector<Word>& words, const std::string& text) {
  static const Word kNone;
  for (const Word& word : words) {
    if (word.text == text) return word;
  }
  ADD_FAILURE() << "no word " << text;
  return kNone;
}

// The document of a stream printed on the paper.
PdfFile PdfOf(const std::string& stream, escp::Paper paper, const SheetLayout& layout = {}) {
  return PdfFile(testing::Print(stream, paper), layout);
}

TEST_F(PdfPages, TheFormSitsInsideTheMarginAndShrinksToFit) {
  // A label fits an A4 sheet: a quarter inch (18 points) right and down, unscaled.
  const escp::Paper label{420, 216};
  const std::string stream = "TOP\r\n          X";
  const std::vector<Word> on_form = WordBoxes(PdfOf(stream, label).Path());
  const struct {
    SheetLayout layout;
    double shift;
  } cases[] = {{{catprint::testing::kA4Paper}, 18},
               {{catprint::testing::kLetterPaper, 0}, 0},
               {{catprint::testing::kA4Paper, 1}, 72}};
  for (const auto& c : cases) {
    const std::vector<Word> on_sheet = WordBoxes(PdfOf(stream, label, c.layout).Path());
    for (const char* text : {"TOP", "X"}) {
      EXPECT_NEAR(Named(on_sheet, text).x_min, Named(on_form, text).x_min + c.shift, 0.01);
      EXPECT_NEAR(Named(on_sheet, text).y_min, Named(on_form, text).y_min + c.shift, 0.01);
    }
  }

  // A letter form does not fit a letter sheet inside the margin: it shrinks to fit between the
  // side margins (576 of its 612 points), and its last line stays off the bottom edge.
  const escp::Paper letter{1020, 2376};
  const std::string page = "A" + std::string(65, '\n') + std::string(79, ' ') + "B";
  const std::vector<Word> form = WordBoxes(PdfOf(page, letter).Path());
  const PdfFile sheet = PdfOf(page, letter, {catprint::testing::kLetterPaper});
  const std::vector<Word> fitted = WordBoxes(sheet.Path());
  EXPECT_NEAR(ReadPdfInfo(sheet.Path()).width_pt, 612, 0.01);
  EXPECT_NEAR(ReadPdfInfo(sheet.Path()).height_pt, 792, 0.01);
  const double scale = 576.0 / 612;
  for (const char* text : {"A", "B"}) {
    const Word& on_sheet = Named(fitted, text);
    const Word& on_form = Named(form, text);
    EXPECT_NEAR(on_sheet.x_min, 18 + scale * on_form.x_min, 0.01) << text;
    EXPECT_NEAR(on_sheet.y_min, 18 + scale * on_form.y_min, 0.01) << text;
    EXPECT_NEAR(on_sheet.y_max, 18 + scale * on_form.y_max, 0.01) << text;
  }
  EXPECT_LE(Named(fitted, "B").x_max, 612 - 18);
  EXPECT_LE(Named(fitted, "B").y_max, 792 - 18);
}

TEST_F(PdfPages, CharacterSpaceAndDoubleHeightInTheText) {
  // X, a blank and X again with 12/120 inch of space after each: 2 × 24/120 inch, 28.8 points.
  // Then, a line of 1/3 inch (24 points) down, a double-height T and a plain one.
  std::vector<Word> words = WordBoxes(PdfOf(Esc({' ', 12}) + "X X" + Esc({' ', 0}) + "\r\n\n" +
                                                Esc({'w', 1}) + "T" + Esc({'w', 0}) + " T",
                                            {1020, 2376})
                                          .Path());
  ASSERT_EQ(words.size(), 4u);
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return std::pair(std::round(a.y_min), a.x_min) < std::pair(std::round(b.y_min), b.x_min);
  });
  EXPECT_NEAR(words[1].x_min - words[0].x_min, 28.8, 0.01);
  const Word& tall = words[2];
  const Word& plain = words[3];
  EXPECT_NEAR((tall.y_max - tall.y_min) / (plain.y_max - plain.y_min), 2.0, 0.01);
  EXPECT_NEAR(tall.y_min - 24, 2 * (plain.y_min - 24), 0.01) << "it grows down from the line";
}

TEST_F(PdfPages, TheNewerSetCommandsLeaveOnlyTheTwoWords) {
  const std::string commands =
      Esc({'(', 'G', 1, 0, 1}) + Esc({'(', 'U', 1, 0, 10}) + Esc({'(', 'C', 2, 0, 0x10, 0x0E}) +
      Esc({'(', 'c', 4, 0, 0, 0, 0x10, 0x0E}) + Esc({'(', 'V', 2, 0, 0x40, 0}) +
      Esc({'(', 'v', 2, 0, 0x40, 0}) + Esc({'(', '^', 3, 0, 'a', 'b', 'c'}) +
      Esc({'(', 't', 3, 0, 1, 14, 0}) + Esc({'(', '-', 3, 0, 1, 1, 1}) +
      Esc({'(', 'B', 4, 0, 'c', 'o', 'd', 'e'}) + Esc({'(', 'i', 1, 0, 0}) + Esc({'X', 0, 24, 0}) +
      Esc({'c', 'H', 0}) + Esc({'+', 48}) + Esc({'i', 1}) + Esc({'$', 20, 0}) + Esc({'\\', 16, 0}) +
      Esc({'g'}) + Esc({'h', 1}) + Esc({'.', 1, 10, 10, 1, 32, 0}) + escp::Bytes({0xFD, 'x'}) +
      Esc({'*', 39, 2, 0}) + "xyzxyz" + Esc({'(', 'K', 2, 0, 0, 1});
  const PdfFile pdf = PdfOf("one " + commands + " two", {1020, 2376});
  std::vector<std::string> words;
  for (const auto& line : WordsByLine(PdfText(pdf.Path()))) {
    words.insert(words.end(), line.begin(), line.end());
  }
  EXPECT_EQ(words, (std::vector<std::string>{"one", "two"})) << PdfText(pdf.Path());
}

TEST_F(PdfPages, EachBitImageIsOneStencilMask) {
  // Twenty bands of 480 columns of double density, each 8 dots high: 20 masks of 1/720 inch
  // across (479 steps of 6 and a dot of 10) by a row a dot.
  std::string stream = Esc({'3', 24});
  for (int band = 0; band < 20; ++band)
    stream += Esc({'L', 224, 1}) + std::string(480, 'U') + "\r\n";
  const PdfFile pdf = PdfOf(stream, {1020, 2376});
  FILE* pipe = popen(("pdfimages -list '" + pdf.Path() + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[512];
  int masks = 0;
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    int page = 0;
    int number = 0;
    char type[32];
    int width = 0;
    int height = 0;
    if (std::sscanf(line, "%d %d %31s %d %d", &page, &number, type, &width, &height) != 5) continue;
    ++masks;
    EXPECT_STREQ(type, "stencil");
    EXPECT_EQ(width, 479 * 6 + 10);
    EXPECT_EQ(height, 8);
  }
  pclose(pipe);
  EXPECT_EQ(masks, 20);
}

TEST_F(PdfPages, BitImageDotsLieWhereTheHeadPutThem) {
  for (const testing::DotRow& row : testing::DotRows()) {
    const PdfFile pdf = PdfOf(row.stream, testing::kSmallForm);
    const testing::Ink ink = testing::RenderPdfPage(pdf.Path(), testing::kDotsPerInch);
    ASSERT_EQ(ink.width, 720) << row.name;
    // poppler may give a mask's far edges a pixel more where it does not start on one.
    const testing::Runs across = testing::RowRuns(ink, row.top + row.height / 2);
    ASSERT_EQ(across.size(), 2u) << row.name;
    EXPECT_EQ(across[0], std::make_pair(0, row.dot_width)) << row.name;
    EXPECT_EQ(across[1].first, 10 * row.pitch) << row.name;
    EXPECT_NEAR(across[1].second, 10 * row.pitch + row.dot_width, 1) << row.name;
    const testing::Runs down = testing::ColumnRuns(ink, 1);
    ASSERT_EQ(down.size(), 1u) << row.name;
    EXPECT_EQ(down[0].first, row.top) << row.name;
    EXPECT_NEAR(down[0].second, row.top + row.height, 1) << row.name;
  }
}

}  // namespace
}  // namespace catprint::render
