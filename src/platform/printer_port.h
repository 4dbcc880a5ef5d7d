// The printer port: reads a status byte and prints one byte, answering with the status after it,
// as the PC's BIOS printer service does. Status bits: 0x01 time-out, 0x08 I/O error,
// 0x10 selected, 0x20 out of paper, 0x40 acknowledge, 0x80 not busy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace catprint::platform {

inline constexpr std::uint8_t kStatusTimeout = 0x01;
inline constexpr std::uint8_t kStatusIoError = 0x08;
inline constexpr std::uint8_t kStatusSelected = 0x10;
inline constexpr std::uint8_t kStatusOutOfPaper = 0x20;
inline constexpr std::uint8_t kStatusAcknowledge = 0x40;
inline constexpr std::uint8_t kStatusNotBusy = 0x80;
inline constexpr std::uint8_t kStatusReady = kStatusSelected | kStatusNotBusy;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual std::uint8_t ReadStatus() = 0;
  virtual std::uint8_t PrintByte(std::uint8_t byte) = 0;
  // A job (a print run, or one code sent from the printer codes screen) has ended.
  virtual void EndJob() {}
};

// The installed port; until one is installed (and after every state reset) a HeadlessPrinter
// that takes everything.
PrinterPort& ThePrinterPort();
void InstallPrinterPort(PrinterPort& port);

// A printer for tests: keeps what it is sent; its status and failures are scripted.
class HeadlessPrinter : public PrinterPort {
 public:
  std::string output;
  // Status answered by ReadStatus while not_ready_reads is above 0 (each read counts it down).
  int not_ready_reads = 0;
  std::uint8_t not_ready_status = kStatusIoError;
  // After this many accepted bytes every byte is refused with fail_status; -1 never.
  long fail_after = -1;
  std::uint8_t fail_status = kStatusIoError;
  int jobs_ended = 0;
  // Status answered for an accepted byte (0 also counts as accepted).
  std::uint8_t accept_status = kStatusReady;
  // Called once, as soon as output holds hook_after bytes (e.g. to type Esc mid-run); -1 never.
  long hook_after = -1;
  std::function<void()> hook;
  int status_reads = 0;

  std::uint8_t ReadStatus() override;
  std::uint8_t PrintByte(std::uint8_t byte) override;
  void EndJob() override { ++jobs_ended; }
};

}  // namespace catprint::platform
