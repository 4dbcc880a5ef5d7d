// Typing a printer code or the set-up string in the code notation.
#pragma once

#include "settings/settings.h"

namespace catprint {

// Lets the user type a code text at the cursor (EditLine, 40 characters) and converts it into
// dest; true when a #number in it was unusable.
bool ParseCodeText(PrinterCode& dest);
bool ParseCodeText(SetupBytes& dest);

}  // namespace catprint
