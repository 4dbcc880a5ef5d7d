// The main menu and the exit confirmation.
#pragma once

#include "catalog/catalog.h"

namespace catprint {

// Runs over the catalogue until the user confirms the exit.
void MainMenu(Catalog& catalog);
// The "EXIT TO DOS" box: true when the user confirms with Y.
bool ExitConfirm();

}  // namespace catprint
