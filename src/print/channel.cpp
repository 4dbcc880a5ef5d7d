#include "print/channel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/io_result.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "text/messages.h"

namespace catprint {
namespace {

// The printer output stream: bytes wait in the buffer and go to the port when it is full and at
// the end of every write. error is the status byte of the byte the port refused, 0 while none.
struct PrinterDeviceRecord {
  int port = 0;
  std::string_view name = PortNames[0];
  std::array<std::uint8_t, kPrinterBufferSize> buffer{};
  std::size_t count = 0;
  std::uint8_t error = 0;

  void Open(int port_number) {
    port = port_number;
    name = PortNames[port_number];
    count = 0;
    error = 0;
  }

  void Flush() {
    if (count == 0 || error != 0) return;
    std::size_t accepted = 0;
    const std::uint8_t status =
        platform::ThePrinterPort().PrintBytes(buffer.data(), count, accepted);
    // Bytes behind a refused one are dropped: the run that wrote them ends there.
    if (accepted < count) error = status;
    count = 0;
  }

  // Fills the buffer a run of bytes at a time: a loop of single bytes, which must store the count
  // for every byte, ran at half its speed or less as the code around it moved.
  void Append(std::string_view text) {
    while (!text.empty() && error == 0) {
      if (count == buffer.size()) Flush();
      if (error != 0) return;
      const std::size_t run = std::min(text.size(), buffer.size() - count);
      std::memcpy(buffer.data() + count, text.data(), run);
      count += run;
      text.remove_prefix(run);
    }
  }
};

// The device is opened once for the program; between writes it holds no bytes.
PrinterDeviceRecord PrinterDevice;
PrintProgress progress;

// Tells the port about a job before its first status read, with the form it is printed on.
void BeginJobOnce(PrinterJob& job) {
  if (job.begun) return;
  job.begun = true;
  job.failure_told = false;
  platform::PrinterPort& port = platform::ThePrinterPort();
  if (const std::string refusal = port.FormRefusal(job.form); !refusal.empty()) {
    job.refused = true;
    job.questions.RunStopped(refusal);
    return;
  }
  port.BeginJob(job.form);
}

bool Write(PrinterJob& job, std::string_view text, bool line_end) {
  BeginJobOnce(job);
  if (job.refused) return false;
  if (!PrinterReady(job)) return false;
  PrinterDevice.error = 0;
  PrinterDevice.Append(text);
  if (line_end) PrinterDevice.Append("\r\n");
  PrinterDevice.Flush();
  if (PrinterDevice.error == 0) {
    progress.bytes += static_cast<long long>(text.size() + (line_end ? 2 : 0));
    if (line_end) ++progress.lines;
    return true;
  }
  platform::SetIoResult(PrinterDevice.error);
  PrinterDevice.error = 0;
  PrinterDevice.count = 0;
  job.failure_told = CheckPrinterIOError(job);
  return false;
}

}  // namespace

platform::FormSize FormOf(const SettingsRecord& settings) {
  return {settings.FormWidthInches * 4 + settings.FormWidthQuarters,
          settings.FormLengthInches * 4 + settings.FormLengthQuarters};
}

void OpenPrinterDevice() {
  PrinterDevice.Open(0);
}

PrintProgress& ThePrintProgress() {
  return progress;
}

bool EscPending(PrinterJob& job) {
  return job.questions.TypedKey() == key::kEsc;
}

bool PrinterReady(PrinterJob& job) {
  PrintQuestions& questions = job.questions;
  platform::PrinterPort& port = platform::ThePrinterPort();
  const auto ready = [&port] { return (port.ReadStatus() & platform::kStatusIoError) == 0; };
  bool is_ready = ready();
  while (!is_ready && questions.RetryNotReady(port.NotReadyReason())) is_ready = ready();
  const bool go_on = is_ready && !EscPending(job);
  questions.ReadinessTested();
  return go_on;
}

bool PrinterWrite(PrinterJob& job, std::string_view text) {
  return Write(job, text, false);
}
bool PrinterWriteLine(PrinterJob& job, std::string_view text) {
  return Write(job, text, true);
}

std::string_view PrinterIOErrorMessage(int code) {
  if (code == platform::io::kInvalidNumber) return "Improper numeric format";
  return IOErrorMessage(code);
}

bool CheckPrinterIOError(PrinterJob& job) {
  const int code = platform::TakeIoResult();
  if (code == 0) return false;
  job.questions.PrinterFailed(code);
  return true;
}

bool EndPrinterJob(PrinterJob& job) {
  job.begun = false;
  const std::uint8_t status = platform::ThePrinterPort().EndJob();
  if (platform::StatusAccepted(status)) return true;
  // The write that failed said why; the job that ends with it fails without a second word.
  if (job.failure_told) return false;
  platform::SetIoResult(status);
  CheckPrinterIOError(job);
  return false;
}

}  // namespace catprint
