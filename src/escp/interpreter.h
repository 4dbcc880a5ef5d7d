// The printer: an Epson ESC/P 9-pin interpreter. Bytes go in as the program sends them; every
// page comes out as it leaves the printer (form feed, or text running past the form length).
// The printer keeps its state (pitch, spacing, styles, margins, tabs, a form length set by the
// stream) from job to job, as a real printer does, until ESC @ or Reset.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "escp/page.h"

namespace catprint::escp {

class Interpreter {
 public:
  using PageSink = std::function<void(Page&&)>;
  explicit Interpreter(PageSink sink);

  // A job starts on a fresh sheet of paper at the top of the form. The page length is the
  // paper's length unless the stream has set a form length (ESC C) that is still in force.
  void StartJob(const Paper& paper);
  void Feed(std::span<const std::uint8_t> bytes);
  // Hands over the page in progress when something was printed on it; a command cut short at
  // the end of the job is dropped. True when the job put a mark on paper or fed a page.
  bool EndJob();
  // The power-on state.
  void Reset();

  // ... private state
};

}  // namespace catprint::escp
