// The printer channel: every printed string passes the readiness test and goes to the printer
// device, a 128-byte buffer that hands each byte to the printer port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/printer_port.h"
#include "print/print_questions.h"
#include "settings/settings.h"

namespace catprint {

// One job of the printer: a print run, or one code sent from the printer codes screen. Its
// writes ask its questions; the port learns of the job, with its form, before its first write.
struct PrinterJob {
  PrinterJob(PrintQuestions& questions, platform::FormSize form)
      : questions(questions), form(form) {}

  PrintQuestions& questions;
  platform::FormSize form;
  bool begun = false;         // the port has been told
  bool refused = false;       // the port cannot print the form: nothing of the job is sent
  bool failure_told = false;  // a failed write was reported: the end of the job says no more
};

// The form a job is printed on: the form size of the settings.
platform::FormSize FormOf(const SettingsRecord& settings);

// Opens the printer device on the first port with an empty buffer (start-up only).
void OpenPrinterDevice();
// True when the whole text was accepted; false when the readiness test refused it or the device
// failed part way (and the failure has been reported).
bool PrinterWrite(PrinterJob& job, std::string_view text);
// As PrinterWrite, with CR LF after the text.
bool PrinterWriteLine(PrinterJob& job, std::string_view text);
bool PrinterReady(PrinterJob& job);
// Takes one waiting key, if any; true when it was Esc.
bool EscPending(PrinterJob& job);
bool CheckPrinterIOError(PrinterJob& job);
// The message CheckPrinterIOError shows for a code (before upper-casing): the file and device
// messages plus 106 "Improper numeric format".
std::string_view PrinterIOErrorMessage(int code);
// Tells the port that the job has ended; false when the job failed at its end, which has then
// been reported.
bool EndPrinterJob(PrinterJob& job);

// How far the print run has come, for a progress report: the volumes it prints and has
// printed (set by the run), the lines and bytes the printer has taken (since start-up).
struct PrintProgress {
  int volumes_done = 0;
  int volumes = 0;
  long long lines = 0;
  long long bytes = 0;
};
PrintProgress& ThePrintProgress();

inline constexpr std::size_t kPrinterBufferSize = 128;
// Port names of the device, by port number.
inline constexpr std::string_view PortNames[3] = {"LPT1", "LPT2", "LPT3"};

}  // namespace catprint
