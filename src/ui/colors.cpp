#include "ui/colors.h"

#include "settings/program_settings.h"

namespace catprint {
namespace {

std::uint8_t Pair(ColorSlot back, ColorSlot text) {
  return OnBackground(back, ColorOf(text));
}

}  // namespace

std::uint8_t OnBackground(ColorSlot back, int foreground) {
  return static_cast<std::uint8_t>(ColorOf(back) * 16 + foreground);
}
int ColorOf(ColorSlot slot) {
  return Settings.Colors[slot];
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
