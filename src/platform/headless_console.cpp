#include "platform/headless_console.h"

#include <utility>

#include "platform/keys.h"
#include "platform/platform.h"

namespace catprint::platform {

void HeadlessConsole::Keys(std::string_view text) {
  for (char c : text) script_.push_back({static_cast<unsigned char>(c)});
}

void HeadlessConsole::Keys(std::initializer_list<int> codes) {
  for (int code : codes) script_.push_back({code});
}

void HeadlessConsole::Paste(std::string_view text) {
  script_.push_back({key::kPaste});
  pastes_.emplace_back(text);
}

void HeadlessConsole::Mouse(const MouseEvent& event) {
  script_.push_back({key::kMouse});
  mice_.push_back(event);
}

MouseEvent HeadlessConsole::TakeMouse() {
  return read_mouse_;
}

void HeadlessConsole::Burst(std::string_view text) {
  if (text.empty()) return;
  std::vector<int>& burst = script_.emplace_back();
  for (char c : text) burst.push_back(static_cast<unsigned char>(c));
}

std::size_t HeadlessConsole::ScriptLeft() const {
  std::size_t left = typed_.size();
  for (const std::vector<int>& keys : script_) left += keys.size();
  return left;
}

void HeadlessConsole::FlushKeys() {
  // A mouse event goes with the keys; its record too, as the keys come in order.
  for (int code : typed_) {
    if (code == key::kMouse) mice_.pop_front();
  }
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
  if (code == key::kMouse) {
    read_mouse_ = mice_.front();
    mice_.pop_front();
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
  const auto arrive = [this] {
    typed_.insert(typed_.end(), script_.front().begin(), script_.front().end());
    script_.pop_front();
  };
  arrive();
  // An extended key arrives as its two codes together.
  if (!typed_.empty() && typed_.back() == 0 && !script_.empty()) arrive();
}

void HeadlessConsole::Delay(int ms) {
  if (!tones_.empty() && tones_.back().ms == 0) {
    tones_.back().ms = ms;
  } else {
    tones_.push_back({-1, ms});
  }
}

}  // namespace catprint::platform
