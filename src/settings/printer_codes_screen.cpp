// Stub until the screen lands.
#include "settings/printer_codes_screen.h"

namespace catprint {
void PrinterCodesScreen() {}
}  // namespace catprint
