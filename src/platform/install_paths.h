// Where the program's own files are: found from the running program, so an installed
// /usr/bin/catprint finds /usr/share/catprint/forms, and one run from its build folder finds
// the forms of the source tree it was built from.
#pragma once

#include <string>

namespace catprint::platform {

// The folder of the ready-made forms (defaults files): share/catprint/forms beside the
// program's bin folder when it is there, else the source tree's when that is there, else the
// installed place, where it would be.
std::string FormsFolder();

}  // namespace catprint::platform
