// The printer port on Linux: the target named on the command line (catprint --printer TARGET).
//   a path to a regular file   bytes are appended (default LPT1.PRN in the current directory);
//   a character device         bytes are written to it, its status read where the driver has it;
//   a FIFO                     bytes go to whatever reads it;
//   |COMMAND                   bytes are piped to the user's command (run by /bin/sh), started at
//                              the first byte of a job and closed at its end; the job has failed
//                              unless the command reads all of it and exits 0.
// A target that cannot be opened yet answers the I/O-error status (the user sees "PRINTER NOT
// READY"); it is opened again on every status read. A failed write answers a status with bit
// 0x10 clear. A device that takes no byte for the time-out answers the time-out status 0x01.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/printer_port.h"

namespace catprint::platform {

inline constexpr std::string_view kDefaultPrinterTarget = "LPT1.PRN";
inline constexpr int kPrinterTimeoutMs = 10000;

// Status bytes of a failed write: their codes carry the messages "Disk write error - Disk Full ?"
// and "Device write fault", and neither has bit 0x10 set.
inline constexpr std::uint8_t kStatusDiskFull = 101;
inline constexpr std::uint8_t kStatusWriteFault = 160;

// Never fails: a target that cannot be reached yet answers "not ready" until it can. Ignores
// SIGPIPE for the whole program, so a reader or command that goes away is a write error.
std::unique_ptr<PrinterPort> OpenPrinterTarget(std::string_view target,
                                               int timeout_ms = kPrinterTimeoutMs);

// The BIOS status byte for a parallel port status register as Linux reports it (LPGETSTATUS):
// the ERROR and ACK lines are active low.
constexpr std::uint8_t BiosStatusFromLpStatus(int lp_status) {
  return static_cast<std::uint8_t>((lp_status & 0xF8) ^ 0x48);
}

}  // namespace catprint::platform
