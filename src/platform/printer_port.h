// The printer port: reads a status byte and prints one byte, answering with the status after it,
// as the PC's BIOS printer service does. Status bits: 0x01 time-out, 0x08 I/O error,
// 0x10 selected, 0x20 out of paper, 0x40 acknowledge, 0x80 not busy.
#pragma once

#include <cstddef>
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

// The printer has taken a byte when the status after it is selected, or 0.
inline constexpr bool StatusAccepted(std::uint8_t status) {
  return status == 0 || (status & kStatusSelected) != 0;
}

// The form a job is printed on, in quarter inches (the form size settings). A printer that
// renders pages sizes them by it; one that passes bytes on has no use for it.
struct FormSize {
  int width_quarters = 0;
  int length_quarters = 0;
  friend bool operator==(const FormSize&, const FormSize&) = default;
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual std::uint8_t ReadStatus() = 0;
  virtual std::uint8_t PrintByte(std::uint8_t byte) = 0;
  // Prints bytes in order as PrintByte would and stops at the first one refused; accepted counts
  // the bytes taken. Returns the status after the last byte tried (0 when count is 0). A port
  // that reaches the machine with one call per block overrides it.
  virtual std::uint8_t PrintBytes(const std::uint8_t* bytes, std::size_t count,
                                  std::size_t& accepted);
  // A job (a print run, or one code sent from the printer codes screen) starts: called before
  // its first status read.
  virtual void BeginJob(const FormSize& /*form*/) {}
  // Why the port cannot print a job on the form at all (a form larger than the labels of the
  // sheet it prints onto); empty when it can. Asked before the job's first byte.
  virtual std::string FormRefusal(const FormSize& /*form*/) const { return {}; }
  // What the port would say of a job on the form that it prints all the same (an offset that
  // puts the form past the paper's edge); empty when there is nothing to say.
  virtual std::string FormWarning(const FormSize& /*form*/) const { return {}; }
  // Why the last status read found the printer not ready, in plain words ("cannot create
  // /x/y.pdf: No such file or directory"); empty when the status says all there is to say.
  virtual std::string NotReadyReason() const { return {}; }
  // Why the last write or job end that failed did, in plain words ("the print command 'lp'
  // ended before it read the whole job"); empty when the status says all there is to say.
  virtual std::string FailureReason() const { return {}; }
  // A job (a print run, or one code sent from the printer codes screen) has ended. Returns 0, or
  // a status with bit 0x10 clear when the job failed at its end (a print command that exits
  // with a failure).
  virtual std::uint8_t EndJob() { return 0; }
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
  std::string not_ready_reason;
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
  // The forms of the jobs begun, in order.
  std::vector<FormSize> job_forms;

  std::uint8_t ReadStatus() override;
  std::uint8_t PrintByte(std::uint8_t byte) override;
  // Status EndJob answers (0 = the job ended well).
  std::uint8_t end_job_status = 0;
  void BeginJob(const FormSize& form) override { job_forms.push_back(form); }
  std::string NotReadyReason() const override { return not_ready_reason; }
  std::uint8_t EndJob() override {
    ++jobs_ended;
    return end_job_status;
  }
};

}  // namespace catprint::platform
