// The console of printing from the command line (catprint --print): no terminal, no keyboard.
// No key is ever waiting, a program that waits for one gets Esc at once (every question gives
// up), tones are silent, and the date is the system's.
#pragma once

#include "platform/console.h"

namespace catprint::platform {

class BatchConsole : public Console {
 public:
  int ReadKey() override;
  bool KeyPressed() override { return false; }
  void WaitForKey() override {}
  void FlushKeys() override {}
  void Sound(int) override {}
  void NoSound() override {}
  void Delay(int) override {}
  Date Today() override;
};

}  // namespace catprint::platform
