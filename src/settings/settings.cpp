#include "settings/settings.h"

#include "platform/state_reset.h"

namespace catprint {

SettingsRecord Settings = DefaultSettings();
SettingsRecord MaskSettings = DefaultSettings();
bool FormfeedAfterVolume = false;
bool ArcPrint = false;
std::string PrinterName = "Epson LX-800";
bool LabelPrint = false;
bool SingleVolume = false;
bool SetupStringError = false;

namespace {
const bool registered = platform::RegisterStateReset(&ResetSettingsState);
}

namespace {

PrinterCode Code(std::initializer_list<std::uint8_t> bytes) {
  PrinterCode code;
  for (std::uint8_t b : bytes) code.bytes[code.length++] = b;
  return code;
}

std::uint8_t Pair(ColorSlot back, ColorSlot text) {
  return OnBackground(back, ColorOf(text));
}

}  // namespace

SettingsRecord DefaultSettings() {
  SettingsRecord s;
  s.ColorNames = {"",
                  "Screen background",
                  "Screen text",
                  "Window background",
                  "Window text",
                  "Select background",
                  "Select text",
                  "Menu background",
                  "Menu text",
                  "Menu highlights"};
  s.Colors = {0, 0, 15, 1, 7, 7, 0, 1, 7, 14};
  const std::string blank(kMaskCapacity, ' ');
  s.IncludeMasks = {"", "*.COM", "*.EXE", "*.TXT", "*.DOC", "*.ARC", "*.ZIP", blank, blank, blank};
  s.ExcludeMasks.fill(blank);
  s.ExcludeMasks[0] = "";
  s.PrinterCodes = {PrinterCode{},        Code({27, 87, 1}),  Code({27, 87, 0}), Code({15}),
                    Code({18}),           Code({27, 83, 0}),  Code({27, 84}),    Code({27, 51, 18}),
                    Code({27, 48}),       Code({27, 52}),     Code({27, 53}),    Code({27, 80}),
                    Code({27, 77}),       Code({27, 78}),     Code({27, 79}),    Code({27, 69}),
                    Code({27, 70}),       Code({27, 64}),     Code({27, 33, 0}), Code({27, 67, 40}),
                    Code({27, 67, 0, 1}), Code({27, 51, 18}), Code({27, 65, 6})};
  s.StartCol = {0, 1, 17, 28, 40, 0, 0, 0};
  s.Width = {0, 14, 7, 9, 40, 30, 2, 6};
  s.Selected = {' ', '*', '*', ' ', ' ', '*', '*', '*'};
  s.HeaderChar = "_";
  s.RuleChar = "-";
  return s;
}

void ResetSettingsState() {
  Settings = DefaultSettings();
  MaskSettings = DefaultSettings();
  FormfeedAfterVolume = false;
  ArcPrint = false;
  PrinterName = "Epson LX-800";
  LabelPrint = false;
  SingleVolume = false;
  SetupStringError = false;
}

void ComputeFormMetrics() {
  // Signed 16-bit arithmetic throughout, truncating toward zero.
  auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
  std::int16_t cpi = 0;
  if (Settings.Pica) {
    cpi = 10;
    if (Settings.Condensed) cpi = i16(cpi + cpi / 2 + 2);
  } else if (Settings.Elite) {
    cpi = 12;
    if (Settings.Condensed) cpi = i16(cpi + cpi / 2 + 2);
  }
  if (Settings.DoubleWide) cpi = i16(cpi / 2);
  Settings.CharsPerLine() =
      i16(cpi * Settings.FormWidthInches + i16(cpi * Settings.FormWidthQuarters) / 4);

  std::int16_t lpi = 0;
  if (Settings.Lpi6) {
    lpi = 6;
  } else if (Settings.Lpi8) {
    lpi = 8;
  } else if (Settings.Lpi12) {
    lpi = 12;
  }
  Settings.LinesPerForm() =
      i16(lpi * Settings.FormLengthInches + i16(lpi * Settings.FormLengthQuarters) / 4);
}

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
