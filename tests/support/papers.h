// The two papers most rendering tests print on.
#pragma once

#include "render/render.h"

namespace catprint::testing {

inline constexpr render::SheetSize kA4Paper{595.276, 841.89};
inline constexpr render::SheetSize kLetterPaper{612, 792};

}  // namespace catprint::testing
