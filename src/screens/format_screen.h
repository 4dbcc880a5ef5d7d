// The format settings screen behind the main menu's "Format output" choice.
#pragma once

namespace catprint {

void FormatSettingsScreen();

}  // namespace catprint
