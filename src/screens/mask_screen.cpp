#include "screens/mask_screen.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "platform/keys.h"
#include "settings/program_settings.h"
#include "text/text.h"
#include "ui/colors.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {

namespace {

constexpr int kBoxCol = 46;
constexpr int kExcludeCol = 49;
constexpr int kIncludeCol = 62;
constexpr int kFirstMaskRow = 7;
// Bar positions: 1 to 9 the include masks, 10 to 18 the exclude masks.
constexpr int kBarPositions = 2 * kMaskCount;
constexpr int kFirstExclude = kMaskCount + 1;
constexpr char kMarkOn = U'»'_cp437;
constexpr char kMarkOff = U'«'_cp437;

// The box: single-line frame, a rule above the legend.
constexpr std::string_view kBoxTop = "┌───────  Mask Settings ──────┐"_cp437;
constexpr std::string_view kBoxTitles = "│    Exclude       Include    │"_cp437;
constexpr std::string_view kBoxBlank = "│                             │"_cp437;
constexpr std::string_view kBoxColumns = "│              │              │"_cp437;
constexpr std::string_view kBoxRule = "├─────────────────────────────┤"_cp437;
constexpr std::string_view kBoxLegend = "│      »...«    selected      │"_cp437;
constexpr std::string_view kBoxBottom = "└─────────────────────────────┘"_cp437;

// This screen draws with the colours of its own settings instance.
std::uint8_t MaskPair(ColorSlot back, ColorSlot text) {
  return PairOf(MaskSettings, back, text);
}

std::string& MaskAt(int bar) {
  return bar <= kMaskCount ? MaskSettings.IncludeMasks[bar]
                           : MaskSettings.ExcludeMasks[bar - kMaskCount];
}

std::string RightAligned(const std::string& mask) {
  return PadLeft(Cut(mask, kMaskCapacity), static_cast<int>(kMaskCapacity));
}

// The bar position of the mask at column col, row row; 0 for none.
int MaskAtCell(int col, int row) {
  const int k = row - kFirstMaskRow + 1;
  if (k < 1 || k > kMaskCount) return 0;
  const int width = static_cast<int>(kMaskCapacity);
  if (col >= kIncludeCol && col < kIncludeCol + width) return k;
  if (col >= kExcludeCol && col < kExcludeCol + width) return k + kMaskCount;
  return 0;
}

int NextBar(int bar) {
  return bar == kBarPositions ? 1 : bar + 1;
}

void DrawBox() {
  const std::uint8_t window = MaskPair(kWindowBack, kWindowText);
  FastWrite(kBoxCol, 4, kBoxTop, window);
  FastWrite(kBoxCol, 5, kBoxTitles, window);
  FastWrite(kBoxCol, 6, kBoxBlank, window);
  for (int row = kFirstMaskRow; row < kFirstMaskRow + kMaskCount; ++row) {
    FastWrite(kBoxCol, row, kBoxColumns, window);
  }
  FastWrite(kBoxCol, 16, kBoxRule, window);
  FastWrite(kBoxCol, 17, kBoxLegend, window);
  FastWrite(kBoxCol, 18, kBoxBottom, window);
}

void DrawMarks(int left, int right, bool on) {
  const std::uint8_t window = MaskPair(kWindowBack, kWindowText);
  FastWrite(left, 5, std::string(1, on ? kMarkOn : ' '), window);
  FastWrite(right, 5, std::string(1, on ? kMarkOff : ' '), window);
}

void DrawScreen(int bar) {
  WritePrompt(1, 23, "");
  WritePrompt(1, 23, "  Include-list  Exclude-list  Clear item");
  WritePrompt(1, 24, "");
  WritePrompt(1, 24, "  UP/DN arrow moves bar   <ENTER> selects item                 <ESC> to end");

  const std::uint8_t window = MaskPair(kWindowBack, kWindowText);
  for (int k = 1; k <= kMaskCount; ++k) {
    FastWrite(kExcludeCol, kFirstMaskRow - 1 + k, RightAligned(MaskSettings.ExcludeMasks[k]),
              window);
    FastWrite(kIncludeCol, kFirstMaskRow - 1 + k, RightAligned(MaskSettings.IncludeMasks[k]),
              window);
  }
  const bool include = bar <= kMaskCount;
  const int bar_row = kFirstMaskRow - 1 + (include ? bar : bar - kMaskCount);
  FastWrite(include ? kIncludeCol : kExcludeCol, bar_row, RightAligned(MaskAt(bar)),
            MaskPair(kSelectBack, kSelectText));

  DrawMarks(50, 58, MaskSettings.UseExcludeMasks);
  DrawMarks(64, 72, MaskSettings.UseIncludeMasks);
  CursorOnSelection(include ? kIncludeCol : kExcludeCol, bar_row,
                    static_cast<int>(RightAligned(MaskAt(bar)).size()));
}

// Asks for a new mask for the bar's position; a text that is empty or starts below '!' (a
// blank, a control code, the Esc of a cancelled edit) leaves the mask as it was.
void EnterMask(int bar) {
  WritePrompt(1, 24, "");
  WritePrompt(1, 23, "input new mask spec -> ");
  std::string text;
  EditLine(text, static_cast<int>(kMaskCapacity));
  if (!text.empty() && static_cast<unsigned char>(text[0]) >= '!') MaskAt(bar) = UpperCase(text);
}

}  // namespace

void MaskSettingsScreen() {
  CursorOff();
  DrawBox();
  int bar = kFirstExclude;
  for (;;) {
    DrawScreen(bar);
    int k = ReadKeyRaw();
    if (k == key::kMouse) {
      k = KeyOfBarClick(TakeMouseEvent(), MaskAtCell, bar);
      if (k == 0) continue;  // 0 is no extended key's start here
    }
    if (k == key::kExtended) {
      switch (ReadKeyRaw()) {
        case key::kUp:
          bar = bar == 1 ? kBarPositions : bar - 1;
          break;
        case key::kDown:
          bar = NextBar(bar);
          break;
        case key::kLeft:
        case key::kRight:
          bar = bar <= kMaskCount ? bar + kMaskCount : bar - kMaskCount;
          break;
        case key::kHome:
          bar = kFirstExclude;
          break;
        case key::kEnd:
          bar = kMaskCount;
          break;
        default:
          break;
      }
      continue;
    }
    switch (UpperKey(k)) {
      case 'I':
        MaskSettings.UseIncludeMasks = !MaskSettings.UseIncludeMasks;
        break;
      case 'E':
        MaskSettings.UseExcludeMasks = !MaskSettings.UseExcludeMasks;
        break;
      case 'C':
        MaskAt(bar) = " ";
        bar = NextBar(bar);
        break;
      case key::kEnter:
        EnterMask(bar);
        bar = NextBar(bar);
        break;
      case key::kEsc:
        return;
      default:
        break;
    }
  }
}

}  // namespace catprint
