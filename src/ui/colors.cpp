#include "ui/colors.h"

#include "platform/state_reset.h"
#include "settings/program_settings.h"

namespace catprint {
namespace {

bool monochrome = false;
const bool registered = platform::RegisterStateReset([] { monochrome = false; });

// The colour of each slot without colour: light grey on black, the selection the other way
// round (the terminal's reverse), the highlighted letters bright (its bold).
int MonochromeColor(ColorSlot slot) {
  switch (slot) {
    case kSelectBack:
      return 7;
    case kSelectText:
      return 0;
    case kMenuHigh:
      return 15;
    case kScreenText:
    case kWindowText:
    case kMenuText:
      return 7;
    default:
      return 0;
  }
}

int ColorIn(const SettingsRecord& settings, ColorSlot slot) {
  return monochrome ? MonochromeColor(slot) : settings.Colors[slot];
}

std::uint8_t Pair(ColorSlot back, ColorSlot text) {
  return OnBackground(back, ColorOf(text));
}

}  // namespace

void UseMonochrome(bool on) {
  monochrome = on;
}

std::uint8_t OnBackground(ColorSlot back, int foreground) {
  // Without colour a foreground keeps only its brightness and its blinking.
  if (monochrome) foreground = (foreground & 0x88) | (foreground & 0x07 ? 0x07 : 0);
  return static_cast<std::uint8_t>(ColorOf(back) * 16 + foreground);
}
int ColorOf(ColorSlot slot) {
  return ColorIn(Settings, slot);
}
std::uint8_t PairOf(const SettingsRecord& settings, ColorSlot back, ColorSlot text) {
  return static_cast<std::uint8_t>(ColorIn(settings, back) * 16 + ColorIn(settings, text));
}
std::uint8_t ScreenColors() {
  return Pair(kScreenBack, kScreenText);
}
std::uint8_t WindowColors() {
  return Pair(kWindowBack, kWindowText);
}
std::uint8_t SelectColors() {
  return Pair(kSelectBack, kSelectText);
}
std::uint8_t MenuColors() {
  return Pair(kMenuBack, kMenuText);
}

}  // namespace catprint
