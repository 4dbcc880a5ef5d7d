// What a print run asks and tells while it prints, apart from how it is answered: in the
// full-screen program the prompt rows and message boxes of the screen, without the screen
// (catprint --print) standard error and the exit status. Each job is handed the answers it asks
// for; the same run sends the same bytes either way.
#pragma once

#include <optional>
#include <string_view>

namespace catprint {

class PrintQuestions {
 public:
  virtual ~PrintQuestions() = default;
  // A key typed while printing, when there is one; Esc stops the run.
  virtual std::optional<int> TypedKey() = 0;
  // The printer is not ready, for the reason given when the port knows one ("cannot create
  // /x/y.pdf: No such file or directory"): true to test it again, false to give up (the write
  // is refused).
  virtual bool RetryNotReady(std::string_view reason) = 0;
  // The readiness test before a write is over, whatever it found.
  virtual void ReadinessTested() = 0;
  // The run stops or is refused for this reason (the width check, too little memory).
  virtual void RunStopped(std::string_view message) = 0;
  // A write failed with this I/O result code (a full disk, a device fault, a time-out).
  virtual void PrinterFailed(int code) = 0;
};

}  // namespace catprint
