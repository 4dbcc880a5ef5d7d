// The paper the machine is set to, and the sizes of the papers it knows by name, through
// libpaper: the PAPERSIZE variable, then the file PAPERCONF names or /etc/papersize.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace catprint::platform {

struct NamedPaper {
  std::string name;  // as libpaper spells it: "a4", "letter"
  double width = 0;  // points
  double height = 0;
};

// A paper libpaper knows ("A4", "legal", "a5"), in any case; none for a name it does not know.
std::optional<NamedPaper> PaperNamed(std::string_view name);

// The machine's paper; letter where none is set. A setting that names no paper libpaper knows
// is said in problem ("PAPERSIZE names no paper: 'a13'") and letter stands.
NamedPaper SystemPaper(std::string& problem);

}  // namespace catprint::platform
