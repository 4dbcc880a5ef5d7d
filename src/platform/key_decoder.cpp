#include "platform/key_decoder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "formats/cp437.h"
#include "platform/keys.h"

namespace catprint::platform {
namespace {

// The scan codes of the letter keys, by letter, as the PC keyboard numbers them: the rows
// QWERTYUIOP (16..25), ASDFGHJKL (30..38) and ZXCVBNM (44..50).
constexpr int kLetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};

// Key codes of our own for keys terminfo has no standard name for, past curses' own.
constexpr int kCursesCtrlPgDn = KEY_MAX + 1;
constexpr int kCursesCtrlPgUp = KEY_MAX + 2;

int ScanCodeOfCursesKey(std::uint32_t key) {
  if (key >= static_cast<std::uint32_t>(KEY_F(1)) && key <= static_cast<std::uint32_t>(KEY_F(10))) {
    return key::kF1 + static_cast<int>(key - KEY_F(1));
  }
  switch (key) {
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return key::kHome;
    case KEY_UP:
      return key::kUp;
    case KEY_PPAGE:
    case KEY_A3:
      return key::kPgUp;
    case KEY_LEFT:
      return key::kLeft;
    case KEY_B2:
      return 76;  // the keypad's centre key
    case KEY_RIGHT:
      return key::kRight;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return key::kEnd;
    case KEY_DOWN:
      return key::kDown;
    case KEY_NPAGE:
    case KEY_C3:
      return key::kPgDn;
    case KEY_IC:
      return key::kIns;
    case KEY_DC:
      return key::kDel;
    case KEY_F(11):
      return 133;
    case KEY_F(12):
      return 134;
    case KEY_BTAB:
      return 15;  // Shift-Tab
    case kCursesCtrlPgDn:
      return key::kCtrlPgDn;
    case kCursesCtrlPgUp:
      return key::kCtrlPgUp;
    default:
      return 0;
  }
}

}  // namespace

void DefineExtraKeys() {
  // What xterm and its followers (tmux, VTE, kitty) send for Ctrl-PgDn and Ctrl-PgUp.
  define_key("\x1b[6;5~", kCursesCtrlPgDn);
  define_key("\x1b[5;5~", kCursesCtrlPgUp);
  // The mouse reports are read by the decoder, not by curses.
  const char* mouse = tigetstr("kmous");
  if (mouse != nullptr && mouse != reinterpret_cast<const char*>(-1)) define_key(mouse, 0);
}

int AltScanCode(char32_t letter) {
  if (letter >= U'a' && letter <= U'z') return kLetterScanCodes[letter - U'a'];
  if (letter >= U'A' && letter <= U'Z') return kLetterScanCodes[letter - U'A'];
  return 0;
}

std::vector<int> TranslateKey(bool key_code, std::uint32_t value) {
  if (key_code) {
    if (value == static_cast<std::uint32_t>(KEY_ENTER)) return {key::kEnter};
    if (value == static_cast<std::uint32_t>(KEY_BACKSPACE)) return {key::kBackspace};
    const int scan = ScanCodeOfCursesKey(value);
    if (scan != 0) return {key::kExtended, scan};
    return {};
  }
  // Raw mode: control characters are keys of their own (Ctrl-C is 3).
  if (value == '\n' || value == '\r') return {key::kEnter};
  if (value == 127) return {key::kBackspace};
  if (value < 127) return {static_cast<int>(value)};
  // A typed picture character (☺, ¶ ...) must not pose as a control key, so only codes from 128
  // on are taken.
  const std::optional<std::uint8_t> code = formats::UnicodeToCp437(static_cast<char32_t>(value));
  if (code && *code >= 128) return {*code};
  return {};
}

namespace {

constexpr std::string_view kPasteStart = "[200~";  // after an Esc
constexpr std::u32string_view kPasteEnd = U"\x1b[201~";

// The pasted characters a text field can take.
std::string PastedText(std::u32string_view pasted) {
  std::string text;
  for (const char32_t c : pasted) {
    const std::optional<std::uint8_t> code = formats::UnicodeToCp437(c);
    if (code && *code >= 32 && *code != 127) {
      text.push_back(static_cast<char>(*code));
    }
  }
  return text;
}

}  // namespace

void KeyDecoder::ReleaseEsc() {
  holding_esc_ = false;
  Emit({key::kEsc});
  for (const char c : esc_tail_) Emit(TranslateKey(false, static_cast<unsigned char>(c)));
  esc_tail_.clear();
}

void KeyDecoder::Push(bool key_code, std::uint32_t value, std::int64_t now_ms) {
  if (pasting_) {
    if (key_code) return;  // a paste holds characters only
    // No field holds more than a line: past kMaxPaste characters a paste is only looked
    // through for its end, so memory stays bounded whatever arrives.
    const auto c = static_cast<char32_t>(value);
    ++paste_length_;
    if (paste_.size() < kMaxPaste) paste_.push_back(c);
    paste_tail_.push_back(c);
    if (paste_tail_.size() > kPasteEnd.size()) paste_tail_.erase(0, 1);
    if (paste_tail_ == kPasteEnd) {
      paste_.resize(std::min(paste_.size(), paste_length_ - kPasteEnd.size()));
      pastes_.push_back(PastedText(paste_));
      paste_.clear();
      paste_tail_.clear();
      paste_length_ = 0;
      pasting_ = false;
      Emit({key::kPaste});
    }
    return;
  }
  if (in_mouse_report_) {
    const auto c = static_cast<char32_t>(value);
    if (!key_code && (c == U'M' || c == U'm')) {
      in_mouse_report_ = false;
      TakeMouseReport(c == U'M', now_ms);
    } else if (key_code || !((c >= U'0' && c <= U'9') || c == U';') ||
               mouse_report_.size() >= kMaxMouseReport) {
      in_mouse_report_ = false;  // not a report after all: dropped
    } else {
      mouse_report_.push_back(static_cast<char>(c));
    }
    return;
  }
  if (holding_esc_ && !key_code && esc_tail_ == "[" && value == '<') {
    holding_esc_ = false;
    esc_tail_.clear();
    in_mouse_report_ = true;
    mouse_report_.clear();
    return;
  }
  if (holding_esc_ && !key_code && esc_tail_.size() < kPasteStart.size() &&
      value == static_cast<unsigned char>(kPasteStart[esc_tail_.size()])) {
    esc_tail_.push_back(static_cast<char>(value));
    if (esc_tail_ == kPasteStart) {
      holding_esc_ = false;
      esc_tail_.clear();
      pasting_ = true;
    }
    return;
  }
  if (holding_esc_ && !esc_tail_.empty()) ReleaseEsc();
  if (holding_esc_) {
    holding_esc_ = false;
    const int alt = key_code ? 0 : AltScanCode(static_cast<char32_t>(value));
    if (alt != 0 && now_ms - esc_at_ms_ < kAltWindowMs) {
      Emit({key::kExtended, alt});
      return;
    }
    Emit({key::kEsc});
  }
  if (!key_code && value == static_cast<std::uint32_t>(key::kEsc)) {
    holding_esc_ = true;
    esc_at_ms_ = now_ms;
    return;
  }
  Emit(TranslateKey(key_code, value));
}

void KeyDecoder::TakeMouseReport(bool press, std::int64_t now_ms) {
  if (mouse_ignored_) return;
  int fields[3] = {0, 0, 0};
  int field = 0;
  for (const char c : mouse_report_) {
    if (c == ';') {
      if (++field > 2) return;
    } else if (fields[field] < 100000) {
      fields[field] = fields[field] * 10 + (c - '0');
    }
  }
  if (field != 2) return;
  const int code = fields[0];
  MouseEvent event;
  event.col = fields[1];
  event.row = fields[2];
  event.button = code & 3;
  if ((code & 32) != 0) return;  // a move with a button held: not asked for
  if ((code & 64) != 0) {
    if (!press || event.button > 1) return;
    event.kind = event.button == 0 ? MouseEvent::kWheelUp : MouseEvent::kWheelDown;
    event.button = 0;
  } else {
    event.kind = press ? MouseEvent::kPress : MouseEvent::kRelease;
  }
  if (event.kind == MouseEvent::kPress && event.button == 0) {
    event.double_click = now_ms - last_press_ms_ < kDoubleClickMs && last_press_.col == event.col &&
                         last_press_.row == event.row && !last_press_.double_click;
    last_press_ = event;
    last_press_ms_ = now_ms;
  }
  mice_.push_back(event);
  Emit({key::kMouse});
}

void KeyDecoder::Tick(std::int64_t now_ms) {
  if (holding_esc_ && now_ms - esc_at_ms_ >= kAltWindowMs) ReleaseEsc();
}

std::optional<int> KeyDecoder::MsUntilRelease(std::int64_t now_ms) const {
  if (!holding_esc_) return std::nullopt;
  const std::int64_t left = esc_at_ms_ + kAltWindowMs - now_ms;
  return left > 0 ? static_cast<int>(left) : 0;
}

std::optional<int> KeyDecoder::PopCode() {
  if (codes_.empty()) return std::nullopt;
  const int code = codes_.front();
  codes_.pop_front();
  if (code == key::kPaste) {
    popped_paste_ = std::move(pastes_.front());
    pastes_.pop_front();
  }
  if (code == key::kMouse) {
    popped_mouse_ = mice_.front();
    mice_.pop_front();
  }
  return code;
}

std::string KeyDecoder::TakePaste() {
  return std::exchange(popped_paste_, {});
}

void KeyDecoder::Clear() {
  std::erase_if(codes_, [](int code) { return code != key::kPaste; });
  mice_.clear();
  holding_esc_ = false;
  esc_tail_.clear();
}

}  // namespace catprint::platform
