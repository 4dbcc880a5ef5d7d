#include "ui/keyboard.h"

#include "formats/ascii_case.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/state_reset.h"

namespace catprint {

int LastKey = 0;

namespace {
const bool registered = platform::RegisterStateReset([] { LastKey = 0; });
}

void FlushKeyboard() {
  platform::TheConsole().FlushKeys();
}
int ReadKeyRaw() {
  return platform::TheConsole().ReadKey();
}
int FlushAndReadKey() {
  FlushKeyboard();
  return ReadKeyRaw();
}
bool KeyWaiting() {
  return platform::TheConsole().KeyPressed();
}
std::string TakePastedText() {
  return platform::TheConsole().TakePaste();
}
void WaitForKeyPress() {
  platform::TheConsole().WaitForKey();
}
int UpperKey(int code) {
  return code >= 0 && code < 0x80 ? formats::UpperLetter(static_cast<char>(code)) : code;
}

int ReadCommandKey() {
  const int code = ReadKeyRaw();
  if (code == key::kExtended) {
    ReadKeyRaw();
    return 0;
  }
  return UpperKey(code);
}

}  // namespace catprint
