// Stub until the screen lands.
#include "masks/mask_screen.h"

namespace catprint {
void MaskSettingsScreen() {}
}  // namespace catprint
