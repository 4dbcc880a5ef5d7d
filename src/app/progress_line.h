// The progress of a long run from the command line: one line on standard error, written over in
// place, when standard error is a terminal.
#pragma once

#include <chrono>
#include <string_view>

namespace catprint {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Nothing is shown unless shown is true; the first line waits for first_after.
  explicit ProgressLine(bool shown, Clock::duration first_after = Clock::duration::zero());
  ~ProgressLine() { End(); }

  // Whether a line is due: the run has gone on for first_after, and none was shown for a tenth
  // of a second.
  bool Due() const;
  void Show(std::string_view text);
  // Shows the last line, if any was shown, and ends it.
  void End(std::string_view last = {});

  double Seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

 private:
  bool shown_;
  bool drawn_ = false;
  Clock::time_point started_ = Clock::now();
  Clock::time_point first_at_;
  Clock::time_point last_drawn_{};
};

}  // namespace catprint
