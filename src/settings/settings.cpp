#include "settings/settings.h"

namespace catprint {
namespace {

PrinterCode Code(std::initializer_list<std::uint8_t> bytes) {
  PrinterCode code;
  for (std::uint8_t b : bytes) code.bytes[code.length++] = b;
  return code;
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

void ComputeFormMetrics(SettingsRecord& settings) {
  // Signed 16-bit arithmetic throughout, truncating toward zero.
  auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
  std::int16_t cpi = 0;
  if (settings.Pica) {
    cpi = 10;
    if (settings.Condensed) cpi = i16(cpi + cpi / 2 + 2);
  } else if (settings.Elite) {
    cpi = 12;
    if (settings.Condensed) cpi = i16(cpi + cpi / 2 + 2);
  }
  if (settings.DoubleWide) cpi = i16(cpi / 2);
  settings.CharsPerLine() =
      i16(cpi * settings.FormWidthInches + i16(cpi * settings.FormWidthQuarters) / 4);

  std::int16_t lpi = 0;
  if (settings.Lpi6) {
    lpi = 6;
  } else if (settings.Lpi8) {
    lpi = 8;
  } else if (settings.Lpi12) {
    lpi = 12;
  }
  settings.LinesPerForm() =
      i16(lpi * settings.FormLengthInches + i16(lpi * settings.FormLengthQuarters) / 4);
}

}  // namespace catprint
