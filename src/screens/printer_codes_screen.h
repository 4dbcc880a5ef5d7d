// The printer codes screen behind the main menu's "Set printer" choice.
#pragma once

namespace catprint {

void PrinterCodesScreen();

}  // namespace catprint
