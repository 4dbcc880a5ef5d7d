#include "print/channel.h"

#include <array>

#include "platform/io_result.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "platform/state_reset.h"
#include "print/print_questions.h"
#include "settings/settings.h"
#include "ui/messages.h"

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

  void Append(std::string_view text) {
    for (const char c : text) {
      if (error != 0) return;
      if (count == buffer.size()) Flush();
      if (error != 0) return;
      buffer[count++] = static_cast<std::uint8_t>(c);
    }
  }
};

PrinterDeviceRecord PrinterDevice;
// A job begins at its first write and ends with EndPrinterJob.
bool job_begun = false;
PrintProgress progress;
[[maybe_unused]] const bool registered = platform::RegisterStateReset([] {
  PrinterDevice.Open(0);
  job_begun = false;
  progress = {};
});

// Tells the port about a job before its first status read, with the form it is printed on.
void BeginJobOnce() {
  if (job_begun) return;
  job_begun = true;
  platform::ThePrinterPort().BeginJob(
      {Settings.FormWidthInches * 4 + Settings.FormWidthQuarters,
       Settings.FormLengthInches * 4 + Settings.FormLengthQuarters});
}

bool Write(std::string_view text, bool line_end) {
  BeginJobOnce();
  if (!PrinterReady()) return false;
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
  CheckPrinterIOError();
  return false;
}

}  // namespace

void OpenPrinterDevice() {
  PrinterDevice.Open(0);
}

PrintProgress& ThePrintProgress() {
  return progress;
}

bool EscPending() {
  return ThePrintQuestions().TypedKey() == key::kEsc;
}

bool PrinterReady() {
  PrintQuestions& questions = ThePrintQuestions();
  platform::PrinterPort& port = platform::ThePrinterPort();
  const auto ready = [&port] { return (port.ReadStatus() & platform::kStatusIoError) == 0; };
  bool is_ready = ready();
  while (!is_ready && questions.RetryNotReady(port.NotReadyReason())) is_ready = ready();
  const bool go_on = is_ready && !EscPending();
  questions.ReadinessTested();
  return go_on;
}

bool PrinterWrite(std::string_view text) {
  return Write(text, false);
}
bool PrinterWriteLine(std::string_view text) {
  return Write(text, true);
}

std::string_view PrinterIOErrorMessage(int code) {
  if (code == platform::io::kInvalidNumber) return "Improper numeric format";
  return IOErrorMessage(code);
}

bool CheckPrinterIOError() {
  const int code = platform::TakeIoResult();
  if (code == 0) return false;
  ThePrintQuestions().PrinterFailed(code);
  return true;
}

bool EndPrinterJob() {
  job_begun = false;
  const std::uint8_t status = platform::ThePrinterPort().EndJob();
  if (platform::StatusAccepted(status)) return true;
  platform::SetIoResult(status);
  CheckPrinterIOError();
  return false;
}

}  // namespace catprint
