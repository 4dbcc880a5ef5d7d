#include "render/glyph_painter.h"

#include <string>

#include "escp/character_tables.h"
#include "formats/utf8.h"
#include "render/font_faces.h"

namespace catprint::render {
namespace {

using escp::Glyph;

// A character cell is an em of 1/9 inch, the height of the nine pins; its box lines then reach
// just past 1/8 inch and join from line to line at the usual graphics spacing. Super- and
// subscripts are two thirds of it, at the top or the bottom of the cell.
constexpr double kEmUnits = 24;
constexpr double kBaselineUnits = 22;
constexpr double kScriptScale = 2.0 / 3.0;
constexpr double kUnderlineTopUnits = 24;
constexpr double kUnderlineUnits = 2;

constexpr std::uint16_t kBoldBits = escp::kEmphasized | escp::kDoubleStrike;
// The bits that change how a glyph is drawn; underline is drawn apart from the glyphs.
constexpr std::uint16_t kFontBits =
    kBoldBits | escp::kItalic | escp::kSuperscript | escp::kSubscript | escp::kDoubleHeight;

Weight WeightOf(std::uint16_t style) {
  const std::uint16_t bold = style & kBoldBits;
  if (bold == kBoldBits) return Weight::kHeavy;
  return bold != 0 ? Weight::kBold : Weight::kNormal;
}

bool Blank(char32_t code) {
  return code == U' ' || code == U'\u00A0';
}

// Double height draws the cell twice as tall, downwards from the top of the line.
double HeightOf(std::uint16_t style) {
  return (style & escp::kDoubleHeight) != 0 ? 2.0 : 1.0;
}

// A cell of no width holds nothing to see, and no font can be scaled to it.
bool HasCell(const Glyph& glyph) {
  return glyph.advance > 0;
}

std::uint32_t FontKey(std::uint16_t style, std::int16_t advance) {
  return (static_cast<std::uint32_t>(style & kFontBits) << 16) |
         static_cast<std::uint16_t>(advance);
}

}  // namespace

GlyphPainter::GlyphPainter(double device_units_per_inch) : units_per_inch_(device_units_per_inch) {
  SetScale(1);
}

GlyphPainter::~GlyphPainter() {
  for (auto& [key, font] : fonts_) cairo_scaled_font_destroy(font.scaled);
}

void GlyphPainter::SetScale(double scale) {
  if (scale == scale_) return;
  for (auto& [key, font] : fonts_) cairo_scaled_font_destroy(font.scaled);
  fonts_.clear();
  scale_ = scale;
  x_scale_ = units_per_inch_ * scale / escp::kUnitsPerInchX;
  y_scale_ = units_per_inch_ * scale / escp::kUnitsPerInchY;
}

GlyphPainter::Font& GlyphPainter::FontFor(std::uint16_t style, std::int16_t advance) {
  const auto [it, made] = fonts_.try_emplace(FontKey(style, advance));
  Font& font = it->second;
  if (!made) return font;

  const MonospaceFace& face = FaceOf(WeightOf(style), (style & escp::kItalic) != 0);
  const bool script = (style & (escp::kSuperscript | escp::kSubscript)) != 0;
  const double size = script ? kScriptScale : 1.0;
  const double height = HeightOf(style);
  // Wide enough that one advance of the font fills the cell, however narrow or wide the pitch.
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, advance * x_scale_ / face.advance_per_em,
                          kEmUnits * size * height * y_scale_);
  cairo_matrix_t device;
  cairo_matrix_init_identity(&device);
  // Unhinted, so that glyphs sit exactly where the printer put them.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  font.scaled = cairo_scaled_font_create(face.face, &matrix, &device, options);
  cairo_font_options_destroy(options);

  const double top = (style & escp::kSubscript) != 0 ? kEmUnits * (1 - kScriptScale) : 0;
  font.baseline = (top + kBaselineUnits * size) * height * y_scale_;
  font.low.fill(kUnknown);
  return font;
}

unsigned long GlyphPainter::IndexOf(Font& font, char32_t code) {
  unsigned long* known = nullptr;
  if (code < font.low.size()) {
    known = &font.low[code];
  } else {
    known = &font.high.try_emplace(code, kUnknown).first->second;
  }
  if (*known != kUnknown) return *known;
  std::string utf8;
  formats::AppendUtf8(utf8, code);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long index = 0;
  if (cairo_scaled_font_text_to_glyphs(font.scaled, 0, 0, utf8.data(),
                                       static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                       nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0) {
    index = glyphs[0].index;
  }
  cairo_glyph_free(glyphs);
  *known = index;
  return index;
}

void GlyphPainter::DrawRun(cairo_t* cr, Font& font) {
  if (run_.empty()) return;
  cairo_set_scaled_font(cr, font.scaled);
  cairo_show_glyphs(cr, run_.data(), static_cast<int>(run_.size()));
  run_.clear();
}

void GlyphPainter::Paint(cairo_t* cr, const escp::Page& page, double left, double top,
                         double scale) {
  SetScale(scale);
  left_ = left;
  top_ = top;
  cairo_set_source_rgb(cr, 0, 0, 0);
  Font* font = nullptr;
  std::uint32_t run_key = 0;
  std::int32_t run_y = 0;
  std::int64_t run_end = 0;  // the right edge of the run's last cell
  std::int16_t run_advance = 0;
  for (const Glyph& glyph : page.glyphs) {
    if (Blank(glyph.code) || !HasCell(glyph)) continue;
    // The blank cells up to the next mark on the line go into the PDF's text as spaces, so a
    // reader of the text sees the columns the printer made instead of guessing them.
    if (font != nullptr && glyph.y == run_y) {
      const unsigned long space = IndexOf(*font, ' ');
      for (; run_end + run_advance <= glyph.x; run_end += run_advance) {
        run_.push_back(
            {space, left_ + run_end * x_scale_, top_ + run_y * y_scale_ + font->baseline});
      }
    }
    const std::uint32_t key = FontKey(glyph.style, glyph.advance);
    if (font == nullptr || key != run_key || glyph.y != run_y) {
      if (font != nullptr) DrawRun(cr, *font);
      font = &FontFor(glyph.style, glyph.advance);
      run_key = key;
      run_y = glyph.y;
      run_advance = glyph.advance;
    }
    run_.push_back({IndexOf(*font, glyph.code), left_ + glyph.x * x_scale_,
                    top_ + glyph.y * y_scale_ + font->baseline});
    run_end = std::int64_t{glyph.x} + glyph.advance;
  }
  if (font != nullptr) DrawRun(cr, *font);
  DrawUnderlines(cr, page);
}

// One bar per stretch of underlined cells side by side, blanks included, as the printer does.
void GlyphPainter::DrawUnderlines(cairo_t* cr, const escp::Page& page) {
  bool any = false;
  double left = 0;
  double right = 0;
  double height = 1;
  std::int32_t bar_y = 0;
  std::int64_t bar_end = 0;
  const auto add_bar = [&] {
    cairo_rectangle(cr, left_ + left, top_ + (bar_y + kUnderlineTopUnits * height) * y_scale_,
                    right - left, kUnderlineUnits * height * y_scale_);
  };
  for (const Glyph& glyph : page.glyphs) {
    if ((glyph.style & escp::kUnderline) == 0 || !HasCell(glyph)) continue;
    if (any && glyph.y == bar_y && glyph.x == bar_end && HeightOf(glyph.style) == height) {
      bar_end = std::int64_t{glyph.x} + glyph.advance;
      right = bar_end * x_scale_;
      continue;
    }
    if (any) add_bar();
    any = true;
    bar_y = glyph.y;
    height = HeightOf(glyph.style);
    bar_end = std::int64_t{glyph.x} + glyph.advance;
    left = glyph.x * x_scale_;
    right = bar_end * x_scale_;
  }
  if (!any) return;
  add_bar();
  cairo_fill(cr);
}

}  // namespace catprint::render
