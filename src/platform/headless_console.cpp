#include "platform/headless_console.h"

#include <utility>

#include "platform/keys.h"
#include "platform/platform.h"

namespace catprint::platform {

void HeadlessConsole::Keys(std::string_view text) {
  for (char c : text) script_.push_back(static_cast<unsigned char>(c));
}

void HeadlessConsole::Keys(std::initializer_list<int> codes) {
  script_.insert(script_.end(), codes.begin(), codes.end());
}

void HeadlessConsole::Paste(std::string_view text) {
  script_.push_back(key::kPaste);
  pastes_.emplace_back(text);
}

void HeadlessConsole::FlushKeys() {
  std::erase_if(typed_, [](int code) { return code != key::kPaste; });
}

std::string HeadlessConsole::TakePaste() {
  return std::exchange(read_paste_, {});
}

void HeadlessConsole::TypeAhead(std::initializer_list<int> codes) {
  typed_.insert(typed_.end(), codes.begin(), codes.end());
}

int HeadlessConsole::ReadKey() {
  if (typed_.empty()) WaitForKey();
  const int code = typed_.front();
  typed_.pop_front();
  if (code == key::kPaste) {
    read_paste_ = std::move(pastes_.front());
    pastes_.pop_front();
  }
  return code;
}

void HeadlessConsole::WaitForKey() {
  if (!typed_.empty()) return;
  if (record_screens_) {
    std::string text;
    for (int row = 1; row <= Screen::kRows; ++row) text += TheScreen().RowText(row) + "\n";
    screens_.push_back(std::move(text));
  }
  if (script_.empty()) throw ScriptExhausted();
  // An extended key arrives as its two codes together.
  typed_.push_back(script_.front());
  script_.pop_front();
  if (typed_.back() == 0 && !script_.empty()) {
    typed_.push_back(script_.front());
    script_.pop_front();
  }
}

void HeadlessConsole::Delay(int ms) {
  if (!tones_.empty() && tones_.back().ms == 0) {
    tones_.back().ms = ms;
  } else {
    tones_.push_back({-1, ms});
  }
}

}  // namespace catprint::platform
