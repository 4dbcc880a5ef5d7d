#include "platform/printer_port.h"

#include "platform/state_reset.h"

namespace catprint::platform {
namespace {

HeadlessPrinter& DefaultPort() {
  static HeadlessPrinter port;
  return port;
}

PrinterPort* installed = nullptr;

void ResetPrinterPort() {
  installed = nullptr;
  DefaultPort() = HeadlessPrinter();
}
[[maybe_unused]] const bool registered = RegisterStateReset(ResetPrinterPort);

}  // namespace

std::uint8_t PrinterPort::PrintBytes(const std::uint8_t* bytes, std::size_t count,
                                     std::size_t& accepted) {
  accepted = 0;
  std::uint8_t status = 0;
  while (accepted < count) {
    status = PrintByte(bytes[accepted]);
    if (!StatusAccepted(status)) break;
    ++accepted;
  }
  return status;
}

PrinterPort& ThePrinterPort() {
  return installed ? *installed : DefaultPort();
}
void InstallPrinterPort(PrinterPort& port) {
  installed = &port;
}

std::uint8_t HeadlessPrinter::ReadStatus() {
  ++status_reads;
  if (not_ready_reads > 0) {
    --not_ready_reads;
    return not_ready_status;
  }
  return kStatusReady;
}

std::uint8_t HeadlessPrinter::PrintByte(std::uint8_t byte) {
  if (fail_after >= 0 && static_cast<long>(output.size()) >= fail_after) return fail_status;
  output.push_back(static_cast<char>(byte));
  if (hook && static_cast<long>(output.size()) == hook_after) {
    hook_after = -1;
    hook();
  }
  return accept_status;
}

}  // namespace catprint::platform
