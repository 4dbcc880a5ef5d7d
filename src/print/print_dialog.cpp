// Stub until printing lands.
#include "print/print_dialog.h"

namespace catprint {
void PrintDialog(const EntryList&, int, int, std::int16_t) {}
}  // namespace catprint
