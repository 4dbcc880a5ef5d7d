// Which paper a name means for the rendering printers: "form" (each page the size of its form)
// or any paper libpaper knows ("a4", "letter", "legal", "a5", ...); without a name, the
// machine's own paper (platform/system_paper.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/render.h"

namespace catprint::targets {

struct PaperChoice {
  std::string name;                        // "form", or libpaper's name: "a4", "letter"
  std::optional<render::SheetSize> sheet;  // none: the form's own
};

std::optional<PaperChoice> ParsePaper(std::string_view name);
// The machine's paper; problem says why a setting it has was passed over (letter stands).
PaperChoice SystemPaperChoice(std::string& problem);

// What the paper option takes, for its messages: "form or a paper name (a4, letter, legal, ...)".
inline constexpr const char* kPaperNames =
    "form or a paper libpaper knows (a4, letter, legal, a5, ...)";

}  // namespace catprint::targets
