// The monospace faces the glyphs are drawn in, found through fontconfig once for the process.
#pragma once

#include <cairo.h>

namespace catprint::render {

// Emphasized or double-struck text is bold; both at once is heavier still, as four passes of
// the print head are.
enum class Weight { kNormal, kBold, kHeavy };

struct MonospaceFace {
  cairo_font_face_t* face = nullptr;
  double advance_per_em = 0;  // the width of every cell, in ems
};

const MonospaceFace& FaceOf(Weight weight, bool italic);

}  // namespace catprint::render
