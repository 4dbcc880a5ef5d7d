#include "app/progress_line.h"

#include <cstdio>
#include <string>

#include "platform/messages.h"

namespace catprint {

ProgressLine::ProgressLine(bool shown, Clock::duration first_after)
    : shown_(shown), first_at_(started_ + first_after) {}

bool ProgressLine::Due() const {
  if (!shown_) return false;
  const auto now = Clock::now();
  return now >= first_at_ && now - last_drawn_ >= std::chrono::milliseconds(100);
}

void ProgressLine::Show(std::string_view text) {
  if (!shown_) return;
  last_drawn_ = Clock::now();
  const std::string safe = platform::TerminalSafe(text);
  std::fprintf(stderr, "\rcatprint: %s ", safe.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressLine::End(std::string_view last) {
  if (!drawn_) return;
  if (!last.empty()) Show(last);
  std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace catprint
