// Turns what the curses keyboard read delivers (wide characters and KEY_* codes) into the PC key
// codes the program reads: characters as code-page-437 codes, extended keys as 0 and a scan code.
// Alt-letters arrive from the terminal as Esc and the letter; an Esc with nothing after it for
// kAltWindowMs is a lone Esc. A bracketed paste (Esc [ 2 0 0 ~, the text, Esc [ 2 0 1 ~) comes
// out as one key::kPaste with its text. A mouse report in the terminal's SGR form (Esc [ < b ; x
// ; y M, or m for a release) comes out as one key::kMouse with its event. Time is given
// explicitly, so the decoder never reads a clock.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace catprint::platform {

// Teaches the curses keyboard read the keys past terminfo's names that the program takes
// (Ctrl-PgDn, Ctrl-PgUp); called once the terminal is set up.
void DefineExtraKeys();

// The PC scan code of Alt and a letter (either case); 0 for anything else.
int AltScanCode(char32_t letter);

// The PC codes of one item read from curses: key_code is true when get_wch answered with a KEY_*
// code, false for a character. Empty for what the program has no code for (KEY_RESIZE, mouse,
// characters outside code page 437).
std::vector<int> TranslateKey(bool key_code, std::uint32_t value);

class KeyDecoder {
 public:
  static constexpr int kAltWindowMs = 50;
  // The characters of a paste that are kept; no field is longer.
  static constexpr std::size_t kMaxPaste = 4096;
  static constexpr std::size_t kMaxMouseReport = 24;

  // One item from curses, read at now_ms (any monotonic clock in milliseconds).
  void Push(bool key_code, std::uint32_t value, std::int64_t now_ms);
  // Releases a held Esc as a lone Esc once kAltWindowMs have passed without another character.
  void Tick(std::int64_t now_ms);
  // The milliseconds until a held Esc is released (0 when due); none when no Esc is held.
  std::optional<int> MsUntilRelease(std::int64_t now_ms) const;
  bool HoldingEsc() const { return holding_esc_; }

  bool HasCode() const { return !codes_.empty(); }
  // The next decoded code; none when there is none.
  std::optional<int> PopCode();
  // The text of the paste whose key::kPaste was popped last: code page 437, without control
  // characters and characters the code page lacks.
  std::string TakePaste();
  // The event of the key::kMouse popped last.
  MouseEvent TakeMouse() const { return popped_mouse_; }
  // Two presses of the left button on one cell this close are a double click.
  static constexpr int kDoubleClickMs = 500;
  // Forgets the typed keys decoded and a held Esc; pastes stay.
  void Clear();
  // The terminal was not asked for mouse reports (--no-mouse): one that comes all the same is
  // read whole and dropped, never taken for Esc and letters or for a click.
  void IgnoreMouse() { mouse_ignored_ = true; }

 private:
  void Emit(const std::vector<int>& codes) {
    codes_.insert(codes_.end(), codes.begin(), codes.end());
  }

  // A held Esc turned out not to start a paste: it and what followed it are typed keys.
  void ReleaseEsc();
  // The report "b;x;y" ended by M (a press) or m (a release).
  void TakeMouseReport(bool press, std::int64_t now_ms);

  std::deque<int> codes_;
  bool holding_esc_ = false;
  std::int64_t esc_at_ms_ = 0;
  std::string esc_tail_;  // what followed a held Esc, while it may still start a paste
  bool pasting_ = false;
  std::u32string paste_;       // the paste's first characters, its end marker once it comes
  std::u32string paste_tail_;  // its last characters, where the end marker shows
  std::size_t paste_length_ = 0;
  std::deque<std::string> pastes_;  // one for each key::kPaste not yet popped
  std::string popped_paste_;
  bool in_mouse_report_ = false;
  bool mouse_ignored_ = false;
  std::string mouse_report_;
  std::deque<MouseEvent> mice_;  // one for each key::kMouse not yet popped
  MouseEvent popped_mouse_;
  MouseEvent last_press_;
  std::int64_t last_press_ms_ = -1000000;
};

}  // namespace catprint::platform
