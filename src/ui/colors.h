// The colours every screen draws in: the colour slots of the settings.
#pragma once

#include <cstdint>

#include "settings/settings.h"

namespace catprint {

// Attributes of the colour pairs (background x 16 + foreground) of Settings.
std::uint8_t ScreenColors();
std::uint8_t WindowColors();
std::uint8_t SelectColors();
std::uint8_t MenuColors();
int ColorOf(ColorSlot slot);
// The attribute of a foreground colour (128 added for blinking) on the colour of slot back.
std::uint8_t OnBackground(ColorSlot back, int foreground);
// The pair of two slots of another record's colours (the mask screen draws in MaskSettings').
std::uint8_t PairOf(const SettingsRecord& settings, ColorSlot back, ColorSlot text);
// Draws without colour (NO_COLOR, --color never): every slot light grey on black but the
// selection, which is reversed, and the highlighted letters, which are bright. The settings keep
// their colours.
void UseMonochrome(bool on);

}  // namespace catprint
