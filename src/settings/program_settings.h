// The program's two settings instances, for its whole run. Only the screens, the screen toolkit
// (which draws in their colours) and the top of the program reach them; everything below the
// screens is handed the record it works on.
#pragma once

#include "settings/settings.h"

namespace catprint {

// The main instance: every screen and the printer use it; the defaults file reads and writes it.
extern SettingsRecord Settings;
// The mask screen's and the matcher's own instance; never read from or written to a file.
extern SettingsRecord MaskSettings;

}  // namespace catprint
