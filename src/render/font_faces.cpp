#include "render/font_faces.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <array>

namespace catprint::render {
namespace {

// DejaVu Sans Mono draws every glyph of code page 437 and joins its box lines cell to cell;
// any other monospace font the system has stands in when it is missing.
cairo_font_face_t* MatchFace(Weight weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern, FC_WEIGHT,
                      weight == Weight::kNormal ? FC_WEIGHT_REGULAR : FC_WEIGHT_BOLD);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) {
    // No fonts at all: cairo's own built-in face still draws.
    return cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                      CAIRO_FONT_WEIGHT_NORMAL);
  }
  // The bold face made bolder by the font engine.
  if (weight == Weight::kHeavy) {
    FcPatternDel(match, FC_EMBOLDEN);
    FcPatternAddBool(match, FC_EMBOLDEN, FcTrue);
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return face;
}

double AdvancePerEm(cairo_font_face_t* face) {
  cairo_matrix_t one_em;
  cairo_matrix_init_identity(&one_em);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &one_em, &one_em, options);
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(font, "0", &extents);
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
  return extents.x_advance > 0 ? extents.x_advance : 0.6;
}

struct Faces {
  std::array<MonospaceFace, 6> faces;
  Faces() {
    for (int i = 0; i < 6; ++i) {
      cairo_font_face_t* face = MatchFace(static_cast<Weight>(i / 2), i % 2 == 1);
      faces[i] = {face, AdvancePerEm(face)};
    }
  }
  // Fontconfig keeps its configuration until told to let go; leak checkers count it otherwise.
  ~Faces() {
    for (MonospaceFace& face : faces) cairo_font_face_destroy(face.face);
    FcFini();
  }
};

}  // namespace

const MonospaceFace& FaceOf(Weight weight, bool italic) {
  static const Faces faces;
  return faces.faces[static_cast<int>(weight) * 2 + (italic ? 1 : 0)];
}

}  // namespace catprint::render
