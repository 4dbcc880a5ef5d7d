#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "render/page_text.h"
#include "render/render.h"

namespace catprint::render {
namespace {

using testing::kEighthInch;
using testing::kLetterLength;
using testing::kLetterWidth;
using testing::kPica;
using testing::PutText;

// How dark each pixel of a decoded PNG is, 0 (paper) to 255 (full ink).
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<int> darkness;

  int At(int x, int y) const { return darkness[static_cast<std::size_t>(y) * width + x]; }
  long Total() const {
    long total = 0;
    for (int d : darkness) total += d;
    return total;
  }
};

struct Reader {
  const std::string& bytes;
  std::size_t at = 0;
};

cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
  Reader& reader = *static_cast<Reader*>(closure);
  if (reader.bytes.size() - reader.at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.bytes.data() + reader.at, length);
  reader.at += length;
  return CAIRO_STATUS_SUCCESS;
}

Ink Decode(const std::string& png) {
  Reader reader{png};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(Read, &reader);
  Ink ink;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* rgb =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                   cairo_image_surface_get_height(image));
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(rgb);
    ink.width = cairo_image_surface_get_width(rgb);
    ink.height = cairo_image_surface_get_height(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    const int stride = cairo_image_surface_get_stride(rgb);
    for (int y = 0; y < ink.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < ink.width; ++x) ink.darkness.push_back(255 - (row[x] & 0xFF));
    }
    cairo_surface_destroy(rgb);
  }
  cairo_surface_destroy(image);
  return ink;
}

// The smallest box holding every pixel darker than half ink.
struct Box {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = -1;
  int bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

Box InkedBox(const Ink& ink) {
  Box box;
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) {
      if (ink.At(x, y) < 128) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

Ink Text(std::string_view cp437, std::uint16_t style, int advance = kPica) {
  escp::Page page{kLetterWidth, 216, {}};
  PutText(page, kPica, 36, cp437, style, advance);
  return Decode(RenderPng(page));
}

TEST(RenderPng, TheImageIsTheSheetAtTheResolution) {
  struct Case {
    PaperSize paper;
    escp::Page page;
    int dots_per_inch;
    int width;
    int height;
  };
  const std::vector<Case> cases = {
      {PaperSize::kForm, {kLetterWidth, kLetterLength, {}}, 144, 1224, 1584},
      {PaperSize::kForm, {420, 216, {}}, 100, 350, 100},
      {PaperSize::kA4, {420, 216, {}}, 72, 596, 842},
      {PaperSize::kLetter, {0, 0, {}}, 100, 850, 1100},
      {PaperSize::kForm, {0, -216, {}}, 144, 2, 1},
  };
  for (const Case& c : cases) {
    const Ink ink = Decode(RenderPng(c.page, c.paper, c.dots_per_inch));
    EXPECT_EQ(ink.width, c.width) << c.page.width << " at " << c.dots_per_inch;
    EXPECT_EQ(ink.height, c.height) << c.page.length << " at " << c.dots_per_inch;
    EXPECT_EQ(ink.Total(), 0);
  }
}

TEST(RenderPng, BoldTextCarriesMoreInk) {
  constexpr std::string_view kText = "The quick brown fox 0123456789";
  const long plain = Text(kText, 0).Total();
  ASSERT_GT(plain, 0);
  const long emphasized = Text(kText, escp::kEmphasized).Total();
  EXPECT_GT(emphasized, plain * 5 / 4);
  EXPECT_GT(Text(kText, escp::kDoubleStrike).Total(), plain * 5 / 4);
  EXPECT_GT(Text(kText, escp::kEmphasized | escp::kDoubleStrike).Total(), emphasized);
}

TEST(RenderPng, DoubleWidthIsTwiceAsWideAndAsHigh) {
  constexpr std::string_view kText = "WIDE TITLE";
  const Box normal = InkedBox(Text(kText, 0));
  const Box wide = InkedBox(Text(kText, escp::kDoubleWidth, 2 * kPica));
  EXPECT_NEAR(static_cast<double>(wide.Width()) / normal.Width(), 2.0, 0.1);
  EXPECT_EQ(wide.Height(), normal.Height());
}

TEST(RenderPng, ScriptsAreTwoThirdsHighAtTheTopOrBottomOfTheCell) {
  const Box normal = InkedBox(Text("HHHH", 0));
  const Box super = InkedBox(Text("HHHH", escp::kSuperscript));
  const Box sub = InkedBox(Text("HHHH", escp::kSubscript));
  EXPECT_NEAR(static_cast<double>(super.Height()) / normal.Height(), 2.0 / 3, 0.1);
  EXPECT_EQ(sub.Height(), super.Height());
  EXPECT_LT(super.bottom, normal.bottom);
  EXPECT_GT(sub.top, normal.top);
  EXPECT_GT(sub.bottom, super.bottom);
}

// The row from..to-1 with the most ink between left and right: a horizontal rule.
int DarkestRow(const Ink& ink, int from, int to, int left, int right) {
  int darkest = from;
  long most = -1;
  for (int y = from; y < to; ++y) {
    long sum = 0;
    for (int x = left; x <= right; ++x) sum += ink.At(x, y);
    if (sum > most) {
      most = sum;
      darkest = y;
    }
  }
  return darkest;
}

int DarkestColumn(const Ink& ink, int from, int to, int top, int bottom) {
  int darkest = from;
  long most = -1;
  for (int x = from; x < to; ++x) {
    long sum = 0;
    for (int y = top; y <= bottom; ++y) sum += ink.At(x, y);
    if (sum > most) {
      most = sum;
      darkest = x;
    }
  }
  return darkest;
}

// A frame printed at 1/8 inch line spacing has no gaps: its top rule runs unbroken from corner
// to corner and its sides from the top rule to the bottom one.
TEST(RenderPng, BoxLinesJoinCellToCell) {
  escp::Page page{escp::kUnitsPerInchX, escp::kUnitsPerInchY, {}};
  const std::string_view frame[] = {"┌──────┐"_cp437, "│      │"_cp437, "│      │"_cp437,
                                    "└──────┘"_cp437};
  for (int line = 0; line < 4; ++line) PutText(page, 0, line * kEighthInch, frame[line]);
  constexpr int kDotsPerInch = 288;
  const Ink ink = Decode(RenderPng(page, PaperSize::kForm, kDotsPerInch));
  const Box box = InkedBox(ink);
  ASSERT_GT(box.Width(), 0);
  const int cell = kPica * kDotsPerInch / escp::kUnitsPerInchX;
  const int top = DarkestRow(ink, box.top, box.top + cell, box.left, box.right);
  const int bottom = DarkestRow(ink, box.bottom + 1 - cell, box.bottom + 1, box.left, box.right);
  const int left = DarkestColumn(ink, box.left, box.left + cell, box.top, box.bottom);
  const int right = DarkestColumn(ink, box.right + 1 - cell, box.right + 1, box.top, box.bottom);
  for (int x = left; x <= right; ++x) {
    ASSERT_GE(ink.At(x, top), 128) << "gap in the top rule at x " << x;
    ASSERT_GE(ink.At(x, bottom), 128) << "gap in the bottom rule at x " << x;
  }
  for (int y = top; y <= bottom; ++y) {
    ASSERT_GE(ink.At(left, y), 128) << "gap in the left side at y " << y;
    ASSERT_GE(ink.At(right, y), 128) << "gap in the right side at y " << y;
  }
}

TEST(RenderPng, DegeneratePagesStillMakeAnImage) {
  EXPECT_GT(Decode(RenderPng(testing::EveryCodeInEveryStyle(), PaperSize::kForm, 36)).Total(), 0);
  const Ink nothing = Decode(RenderPng(testing::NothingOnThePaper(), PaperSize::kForm, 36));
  EXPECT_EQ(nothing.width, 306);
  EXPECT_EQ(nothing.Total(), 0);
  // No larger than the largest PDF page, 200 inches each way.
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  escp::Page huge{kMax, kMax, {}};
  PutText(huge, 0, 0, "a long form");
  const Ink ink = Decode(RenderPng(huge, PaperSize::kForm, 10));
  EXPECT_EQ(ink.width, 2000);
  EXPECT_EQ(ink.height, 2000);
  EXPECT_GT(ink.Total(), 0);
}

}  // namespace
}  // namespace catprint::render
