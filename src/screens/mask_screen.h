// The mask settings screen behind the main menu's Masks command.
#pragma once

namespace catprint {

// Runs until Esc. The caller saves and restores the screen area it covers.
void MaskSettingsScreen();

}  // namespace catprint
