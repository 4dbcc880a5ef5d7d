// The keyboard, the display refresh, the tone and the clock: what a console offers the program.
// The terminal backend and the headless one used by the tests both implement it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace catprint::platform {

struct Date {
  int year = 1990;
  int month = 1;
  int day = 1;
};

// What the mouse did, at a cell of the screen (columns and rows from 1).
struct MouseEvent {
  enum Kind : std::uint8_t { kPress, kRelease, kWheelUp, kWheelDown };
  Kind kind = kPress;
  int button = 0;  // 0 left, 1 middle, 2 right
  int col = 0;
  int row = 0;
  bool double_click = false;  // a press of the left button on the cell it was pressed on last
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

class Console {
 public:
  virtual ~Console() = default;

  // Blocks until a key comes and returns its code: ordinary keys as their code-page-437 codes,
  // an extended key as 0 and then its PC scan code on the next call.
  virtual int ReadKey() = 0;
  // True when a key is waiting; never blocks.
  virtual bool KeyPressed() = 0;
  // Blocks until a key is waiting, without reading it.
  virtual void WaitForKey() = 0;
  // Discards every waiting key; a paste is no typed key and stays.
  virtual void FlushKeys() = 0;
  // The text of the paste that the key code key::kPaste announced, in code page 437 without
  // control characters.
  virtual std::string TakePaste() { return {}; }
  // The event that the key code key::kMouse announced.
  virtual MouseEvent TakeMouse() { return {}; }

  // Lets the display catch up during long work; called often, must be cheap.
  virtual void Idle() {}

  // Pictures: whether the terminal shows them (asked of it the first time only), and a PNG
  // shown over the screen's cells from col, row in at most cols x rows of them, keeping its
  // shape, until HidePicture. A console that shows none sends nothing for them.
  virtual bool ShowsPictures() { return false; }
  virtual void ShowPicture(std::string_view /*png*/, int /*col*/, int /*row*/, int /*cols*/,
                           int /*rows*/) {}
  virtual void HidePicture() {}

  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(int ms) = 0;

  virtual Date Today() = 0;
};

}  // namespace catprint::platform
