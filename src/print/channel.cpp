// Stub until printing lands.
#include "print/channel.h"

namespace catprint {
void OpenPrinterDevice() {}
}  // namespace catprint
