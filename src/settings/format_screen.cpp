// Stub until the screen lands.
#include "settings/format_screen.h"

namespace catprint {
void FormatSettingsScreen() {}
}  // namespace catprint
