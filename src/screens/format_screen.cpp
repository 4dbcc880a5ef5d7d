#include "screens/format_screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "formats/numbers.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "settings/defaults_file.h"
#include "settings/program_settings.h"
#include "text/text.h"
#include "ui/colors.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

constexpr int kLightRed = 12;
constexpr int kHeaderCharOption = 8;

const std::array<std::string_view, kPrintOptionCount + 1> kOptionLabels = {
    "",
    " Filename                    ",
    " Size                        ",
    " Date                        ",
    " Comments                    ",
    " Characters/line             ",
    " Columns                     ",
    " Lines/form                  ",
};

int OptionRow(int n) {
  return 9 + n;
}

// The option whose row is at column col, row row; 0 for none.
int OptionAt(int col, int row) {
  const int n = row - OptionRow(0);
  const bool on_label = col >= 47 && col < 47 + static_cast<int>(kOptionLabels[1].size());
  return on_label && n >= 1 && n <= kPrintOptionCount ? n : 0;
}

// A typed number: leading blanks, then an integer as the runtime reads one (an optional sign,
// decimal digits or '$' and hex digits) and nothing after it. Anything else, or a value beyond
// 16 bits, is not a number: 0.
std::int16_t NumberOf(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  std::int32_t value = 0;
  if (start == std::string_view::npos ||
      !formats::ParseInteger(text.substr(start), /*allow_hex=*/true, value) || value < INT16_MIN ||
      value > INT16_MAX) {
    return 0;
  }
  return static_cast<std::int16_t>(value);
}

std::string EnterText(int max_len) {
  std::string text;
  EditLine(text, max_len);
  return text;
}

// Inches, a point and the quarters times 25, cut to 5 characters: 1.0, 3.50, 11.75.
std::string FormSizeText(int inches, int quarters) {
  return std::string(Cut(std::to_string(inches) + "." + std::to_string(quarters * 25), 5));
}

void DrawOptionRow(int n) {
  const int row = OptionRow(n);
  FastWrite(47, row, kOptionLabels[n]);
  if (Settings.Selected[n] != '*') return;
  FastWrite(47, row, "*");
  if (n <= kOptComments) FastWrite(62, row, std::to_string(Settings.StartCol[n]));
  FastWrite(71, row, std::to_string(Settings.Width[n]));
}

void ShowPrintOrder() {
  std::array<int, 5> order = {0, 1, 2, 3, 4};
  for (int i = 1; i <= 4; ++i) {
    for (int j = i + 1; j <= 4; ++j) {
      if (Settings.StartCol[order[i]] > Settings.StartCol[order[j]]) std::swap(order[i], order[j]);
    }
  }
  constexpr std::string_view kLetters = "FSDCV";
  std::string letters;
  for (int i = 1; i <= 4; ++i) {
    if (Settings.Selected[order[i]] == '*') {
      letters += kLetters[order[i] - 1];
      letters += ' ';
    }
  }
  FastWrite(62, 6, PadRight(letters, 12), OnBackground(kWindowBack, kLightRed));
}

// The texts that change with the F, A and H keys.
void DrawFlags() {
  TextAttr = ScreenColors();
  FastWrite(31, 7, Settings.FormfeedAfterVolume ? "Yes" : " No");
  FastWrite(31, 9, Settings.ArcPrint ? "Yes" : " No");
  FastWrite(31, 15, "\" " + Settings.HeaderChar + " \"");
}

void DrawFormatScreen() {
  TextAttr = WindowColors();
  const std::string_view blank_row = "│                             │"_cp437;
  FastWrite(46, 4, "┌────── Format Settings ──────┐"_cp437);
  FastWrite(46, 5, blank_row);
  FastWrite(46, 6, "│  Print Order:               │"_cp437);
  FastWrite(46, 7, blank_row);
  FastWrite(46, 8, "│ Option     Start-Col  Width │"_cp437);
  FastWrite(46, 9, "├─────────────────────────────┤"_cp437);
  for (int row = 10; row <= 17; ++row) FastWrite(46, row, blank_row);
  FastWrite(46, 18, "└─────────────────────────────┘"_cp437);

  TextAttr = ScreenColors();
  FastWrite(1, 7, "Formfeed after each volume ...");
  FastWrite(1, 9, "Print contents of archives ...  ");
  FastWrite(1, 11, "Form Size:");
  FastWrite(1, 12,
            "     Length - " +
                FormSizeText(Settings.FormLengthInches, Settings.FormLengthQuarters) + " \"  ");
  FastWrite(1, 13,
            "     Width  - " + FormSizeText(Settings.FormWidthInches, Settings.FormWidthQuarters) +
                " \"  ");
  FastWrite(1, 15, "Header character to use   : ");
  FastWrite(1, 22, "Formfeed labels/inserts.  Archives, comments not allowed if columns > 1.");
  DrawFlags();

  TextAttr = WindowColors();
  for (int n = 1; n <= kPrintOptionCount; ++n) DrawOptionRow(n);
  ShowPrintOrder();
}

void CheckOverlap() {
  bool overlap = false;
  for (int i = 1; i <= kOptComments; ++i) {
    for (int j = 1; j <= kOptComments; ++j) {
      if (i == j || Settings.Selected[i] != '*' || Settings.Selected[j] != '*') continue;
      const int start_i = Settings.StartCol[i], start_j = Settings.StartCol[j];
      if (start_i <= start_j && start_j < start_i + Settings.Width[i]) overlap = true;
    }
  }
  if (!overlap) return;
  ClearPromptRows();
  WritePrompt(10, 23, "ERROR:  Two or more fields overlap in current settings");
  platform::Console& console = platform::TheConsole();
  console.Sound(880);
  console.Delay(150);
  console.Sound(150);
  console.Delay(650);
  console.NoSound();
  WritePrompt(25, 24, "Please REDO ...");
}

// Options 1 to 7, or kHeaderCharOption for the header character.
void EditOption(int n) {
  ClearPromptRows();
  if (n <= kOptComments) {
    WritePrompt(1, 23, "Enter new Start-Column: ");
    const int start = NumberOf(EnterText(3));
    Settings.StartCol[n] = static_cast<std::int16_t>(start >= 1 && start <= 255 ? start : 1);
  }
  if (n <= kPrintOptionCount) {
    // Any width is taken as typed; a text that is not a number gives 0.
    WritePrompt(1, 24, "Enter new size: ");
    Settings.Width[n] = NumberOf(EnterText(3));
  }
  if (n == kHeaderCharOption) {
    WritePrompt(1, 23, "Enter new Header Character: ->  ");
    const std::string text = EnterText(1);
    if (!text.empty() && LastEditKey != key::kEsc) Settings.HeaderChar = text;
  }
  CheckOverlap();
}

// One form dimension typed to the nearest quarter inch: only the digit after the first point
// counts, and one that is not 0, 2, 5 or 7 leaves the quarters as they were.
void EnterFormSize(std::int16_t& inches, std::int16_t& quarters) {
  const std::string text = EnterText(5);
  const auto point = text.find('.');
  if (point == std::string::npos) {
    quarters = 0;
  } else if (point + 1 < text.size()) {
    switch (text[point + 1]) {
      case '0':
        quarters = 0;
        break;
      case '2':
        quarters = 1;
        break;
      case '5':
        quarters = 2;
        break;
      case '7':
        quarters = 3;
        break;
      default:
        break;
    }
  }
  inches = NumberOf(std::string_view(text).substr(0, point));
}

void EnterFormSizes() {
  ClearPromptRows();
  WritePrompt(1, 23, "Enter Form Length to nearest 0.25 inch ->  ");
  EnterFormSize(Settings.FormLengthInches, Settings.FormLengthQuarters);
  WritePrompt(1, 23, "");
  WritePrompt(1, 23, "Enter Form Width to nearest 0.25 inch ->  ");
  EnterFormSize(Settings.FormWidthInches, Settings.FormWidthQuarters);
  ComputeFormMetrics(Settings);
  DrawFormatScreen();
}

}  // namespace

void FormatSettingsScreen() {
  ClearBox(1, 1, 80, 24, kScreenBack);
  DrawFormatScreen();
  int current = 1;
  bool clicked = false;
  while (true) {
    WritePrompt(1, 23, "<ENTER> selects  <*>-selected   <W>rite defaults");
    WritePrompt(1, 24,
                "  <C>lear item   <H>eader character  <F>ormfeed   <A>rc-print    <ESC> to end");
    TextAttr = SelectColors();
    DrawOptionRow(current);
    CursorOnSelection(47, OptionRow(current), static_cast<int>(kOptionLabels[current].size()));
    // After a click the keys are not discarded, so the second click of a double click counts.
    LastKey = UpperKey(clicked ? ReadKeyRaw() : FlushAndReadKey());
    clicked = LastKey == key::kMouse;
    if (clicked) {
      const int was = current;
      LastKey = KeyOfBarClick(TakeMouseEvent(), OptionAt, current);
      TextAttr = WindowColors();
      if (current != was) DrawOptionRow(was);
      if (LastKey == 0) continue;  // 0 is no extended key's start here
    }
    if (LastKey == key::kEsc) return;

    switch (LastKey) {
      case key::kExtended: {
        const int scan = ReadKeyRaw();
        TextAttr = WindowColors();
        DrawOptionRow(current);
        if (scan == key::kDown) current = current % kPrintOptionCount + 1;
        if (scan == key::kUp) current = current == 1 ? kPrintOptionCount : current - 1;
        break;
      }
      case key::kEnter:
        Settings.Selected[current] = '*';
        FastWrite(47, OptionRow(current), "*", SelectColors());
        EditOption(current);
        ShowPrintOrder();
        break;
      case 'C':
        if (current <= kOptCharsPerLine) {
          Settings.Selected[current] = ' ';
          ShowPrintOrder();
        }
        break;
      case 'H':
        EditOption(kHeaderCharOption);
        ShowPrintOrder();
        break;
      case 'S':
        EnterFormSizes();
        break;
      case 'F':
        Settings.FormfeedAfterVolume = !Settings.FormfeedAfterVolume;
        break;
      case 'A':
        Settings.ArcPrint = !Settings.ArcPrint;
        break;
      case 'W':
        WriteDefaults(DefaultsFileName(), Settings);
        break;
      default:
        break;
    }
    DrawFlags();
  }
}

}  // namespace catprint
