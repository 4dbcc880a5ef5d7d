// The main menu and the exit confirmation.
#pragma once

namespace catprint {

// Runs until the user confirms the exit.
void MainMenu();
// The "EXIT TO DOS" box: true when the user confirms with Y.
bool ExitConfirm();

}  // namespace catprint
