// The printer channel: every printed string passes the readiness test and goes to the printer
// device, a 128-byte buffer that hands each byte to the printer port.
#pragma once

#include <string_view>

namespace catprint {

// Opens the printer device on the first port with an empty buffer (start-up only).
void OpenPrinterDevice();
// True when the whole text was accepted; false when the readiness test refused it or the device
// failed part way (and the failure has been reported).
bool PrinterWrite(std::string_view text);
// As PrinterWrite, with CR LF after the text.
bool PrinterWriteLine(std::string_view text);
bool PrinterReady();
// Takes one waiting key, if any; true when it was Esc.
bool EscPending();
bool CheckPrinterIOError();

}  // namespace catprint
