// A console without a terminal: keys come from a script, the screen is only the cell grid, tones
// are recorded. Keys of the script are typed one at a time, when the program waits for a key;
// keys given with TypeAhead are already waiting. Reading past the end of the script throws
// ScriptExhausted, so a test that expects more keys than it gave fails at once instead of hanging.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace catprint::platform {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted()
      : std::runtime_error("the program waited for a key after the last scripted key") {}
};

struct ToneEvent {
  int hz;  // 0 = silence
  int ms;  // delay that followed, 0 when none
};

class HeadlessConsole : public Console {
 public:
  // Appends keys typed when the program next waits: Keys("abc"), Keys({0, key::kDown}).
  void Keys(std::string_view text);
  void Keys(std::initializer_list<int> codes);
  // Appends a paste of text (code page 437), arriving whole when the program next waits.
  void Paste(std::string_view text);
  // Appends a mouse event, arriving when the program next waits.
  void Mouse(const MouseEvent& event);
  // Appends keys that all arrive at once when the program next waits, as a fast typist, a slow
  // link or a script delivers them: Burst("tree.cat\r").
  void Burst(std::string_view text);
  // Puts keys in the keyboard buffer now, as if typed ahead.
  void TypeAhead(std::initializer_list<int> codes);
  std::size_t ScriptLeft() const;
  // With recording on, the screen's text is kept each time the program waits for a key that has
  // not been typed yet: the screens a person would have seen.
  void RecordScreens(bool on) { record_screens_ = on; }
  const std::vector<std::string>& Screens() const { return screens_; }

  int ReadKey() override;
  bool KeyPressed() override { return !typed_.empty(); }
  void WaitForKey() override;
  void FlushKeys() override;
  std::string TakePaste() override;
  MouseEvent TakeMouse() override;

  void Sound(int hz) override { tones_.push_back({hz, 0}); }
  void NoSound() override { tones_.push_back({0, 0}); }
  void Delay(int ms) override;
  const std::vector<ToneEvent>& Tones() const { return tones_; }

  Date Today() override { return today_; }
  void SetToday(Date date) { today_ = date; }

 private:
  // Each entry arrives at one wait: a key, or the keys of a burst.
  std::deque<std::vector<int>> script_;
  std::deque<int> typed_;
  std::deque<std::string> pastes_;  // one for each key::kPaste not yet read
  std::string read_paste_;
  std::deque<MouseEvent> mice_;  // one for each key::kMouse not yet read
  MouseEvent read_mouse_;
  std::vector<ToneEvent> tones_;
  bool record_screens_ = false;
  std::vector<std::string> screens_;
  Date today_{1990, 3, 7};
};

}  // namespace catprint::platform
