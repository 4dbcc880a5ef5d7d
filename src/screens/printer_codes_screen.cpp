#include "screens/printer_codes_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "print/channel.h"
#include "screens/code_entry.h"
#include "screens/screen_questions.h"
#include "settings/defaults_file.h"
#include "settings/program_settings.h"
#include "text/text.h"
#include "ui/colors.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/messages.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

constexpr int kItemCount = kSavedPrinterCodes;
constexpr int kBarCells = 19;

struct Item {
  int row;
  int col;  // of the bytes and the bar
  std::string_view naming;
};

const std::array<Item, kItemCount + 1> kItems = {{
    {0, 0, ""},
    {5, 18, "turn Double Wide on."},
    {6, 18, "turn Double Wide off."},
    {8, 18, "turn Condensed on."},
    {9, 18, "turn Condensed off."},
    {11, 18, "turn Superscript on."},
    {12, 18, "turn Superscript off."},
    {14, 18, "turn 1/216\" Linefeed on."},
    {15, 18, "turn 1/8\" Linefeed off."},
    {17, 18, "turn Italics on."},
    {18, 18, "turn Italics off."},
    {5, 59, "turn Pica on."},
    {6, 59, "turn Elite on."},
    {8, 59, "turn Perf Skip on."},
    {9, 59, "turn Perf Skip off."},
    {11, 59, "turn Bold on."},
    {12, 59, "turn Bold off."},
    {14, 59, "clear the printer."},
    {15, 59, "set master code select."},
    {17, 59, "set the lines per form."},
    {18, 59, "set form length in inches."},
}};

struct Label {
  int col, row;
  std::string_view text;
};

constexpr Label kLabels[] = {
    {3, 5, "Double Wide"},
    {15, 5, "ON"},
    {42, 5, "Pica"},
    {14, 6, "OFF"},
    {42, 6, "Elite"},
    {3, 8, "Condensed"},
    {15, 8, "ON"},
    {42, 8, "Perf Skip"},
    {56, 8, "ON"},
    {14, 9, "OFF"},
    {55, 9, "OFF"},
    {3, 11, "Superscript"},
    {15, 11, "ON"},
    {42, 11, "Bold"},
    {56, 11, "ON"},
    {14, 12, "OFF"},
    {55, 12, "OFF"},
    {3, 14, "1/12\" Linefeed"},
    {42, 14, "Clear Printer"},
    {4, 15, "1/8\" Linefeed"},
    {42, 15, "Master Select"},
    {3, 17, "Italics"},
    {15, 17, "ON"},
    {42, 17, "Lines/form"},
    {14, 18, "OFF"},
    {42, 18, "Inches/form"},
};

void DrawCode(int n) {
  std::string text;
  if (Settings.CodeError[n]) {
    text = "  <Error>           ";
  } else {
    for (std::uint8_t byte : Settings.PrinterCodes[n].bytes) {
      text += PadLeft(std::to_string(byte), 3) + " ";
    }
  }
  FastWrite(kItems[n].col, kItems[n].row, text, WindowColors());
}

void DrawPrinterName() {
  FastWrite(
      24, 21,
      Settings.PrinterName.empty() ? std::string(41, ' ') : "Defaults for " + Settings.PrinterName,
      ScreenColors());
}

void DrawCodesScreen() {
  TextAttr = WindowColors();
  FastWrite(1, 4, U'┌'_cp437 + std::string(77, U'─'_cp437) + U'┐'_cp437);
  const std::string side = U'│'_cp437 + std::string(77, ' ') + U'│'_cp437;
  for (int row = 5; row <= 19; ++row) FastWrite(1, row, side);
  FastWrite(1, 20, U'└'_cp437 + std::string(77, U'─'_cp437) + U'┘'_cp437);
  for (const Label& label : kLabels) FastWrite(label.col, label.row, label.text);
  for (int n = 1; n <= kItemCount; ++n) DrawCode(n);
  DrawPrinterName();
}

// The code whose bar is at column col, row row; 0 for none.
int ItemAt(int col, int row) {
  for (int n = 1; n <= kItemCount; ++n) {
    if (kItems[n].row == row && col >= kItems[n].col && col < kItems[n].col + kBarCells) return n;
  }
  return 0;
}

void SetBar(int n, std::uint8_t attr) {
  platform::TheScreen().ChangeAttribute(kBarCells, kItems[n].col, kItems[n].row, attr);
}

// Sending a code tells the system which pitch and spacing the printer is in.
void TrackPrinterState(int n) {
  SettingsRecord& s = Settings;
  switch (n) {
    case 1:
      s.DoubleWide = true;
      break;
    case 2:
      s.DoubleWide = false;
      break;
    case 3:
      s.Condensed = true;
      break;
    case 4:
      s.Condensed = false;
      break;
    case 5:
      s.Superscript = true;
      break;
    case 6:
      s.Superscript = false;
      break;
    case 7:
      s.Lpi12 = true, s.Lpi8 = false, s.Lpi6 = false;
      break;
    case 8:
      s.Lpi8 = true, s.Lpi12 = false, s.Lpi6 = false;
      break;
    case 11:
      s.Pica = true, s.Elite = false;
      break;
    case 12:
      s.Elite = true, s.Pica = false;
      break;
    case 17:
      s.Lpi6 = true, s.Pica = true;
      s.Lpi8 = s.Lpi12 = s.DoubleWide = s.Condensed = s.Superscript = s.Elite = false;
      break;
    default:
      break;
  }
}

// Sends code n byte by byte as one printer job, so a print command runs once for it; false when
// the printer refused it or the job failed at its end (reported there).
bool SendCode(int n) {
  const PrinterCode& code = Settings.PrinterCodes[n];
  PrinterJob job(ScreenPrintQuestions(), FormOf(Settings));
  bool sent = true;
  for (std::uint8_t i = 0; i < code.length && sent; ++i) {
    sent = PrinterWrite(job, std::string(1, static_cast<char>(code.bytes[i])));
  }
  const bool ended = EndPrinterJob(job);
  return sent && ended;
}

// Retypes printer code n and records whether its text held a bad number.
void EditPrinterCode(int n) {
  Settings.CodeError[n] = ParseCodeText(Settings.PrinterCodes[n]);
}

void EnterPrinterName() {
  ClearPromptRows();
  WritePrompt(65, 24, "<ESC> to end");
  WritePrompt(1, 23, " Enter new printer name:  ");
  std::string name;
  EditLine(name, 30);
  if (!name.empty() && LastEditKey != key::kEsc) Settings.PrinterName = name;
  FastWrite(24, 21, "Defaults for " + Settings.PrinterName + std::string(12, ' '), ScreenColors());
}

}  // namespace

void PrinterCodesScreen() {
  int item = 1;
  bool clicked = false;
  DrawCodesScreen();
  platform::SavedRect saved;
  if (!platform::TheScreen().SaveRect(1, 1, 79, 22, saved)) return;
  while (true) {
    WritePrompt(1, 23, "<W>rite defaults  <C>lear/reset item  <ENTER> sends code NOW ");
    WritePrompt(1, 24,
                "<R>ead defaults   <N>ame of printer    arrows move bar cursor      <ESC> to end");
    SetBar(item, SelectColors());
    CursorOnSelection(kItems[item].col, kItems[item].row, kBarCells);
    // After a click the keys are not discarded, so the second click of a double click counts.
    LastKey = UpperKey(clicked ? ReadKeyRaw() : FlushAndReadKey());
    clicked = LastKey == key::kMouse;
    if (clicked) {
      const int was = item;
      LastKey = KeyOfBarClick(TakeMouseEvent(), ItemAt, item);
      if (item != was) SetBar(was, WindowColors());
      if (LastKey == 0) continue;  // 0 is no extended key's start here
    }
    if (LastKey == key::kEsc) break;

    switch (LastKey) {
      case key::kExtended: {
        const int scan = ReadKeyRaw();
        SetBar(item, WindowColors());
        switch (scan) {
          case key::kDown:
            item = item % kItemCount + 1;
            break;
          case key::kUp:
            item = item == 1 ? kItemCount : item - 1;
            break;
          case key::kLeft:
          case key::kRight:
            item = item <= 10 ? item + 10 : item - 10;
            break;
          case key::kHome:
            item = 1;
            break;
          case key::kEnd:
            item = kItemCount;
            break;
          default:
            break;
        }
        break;
      }
      case key::kEnter:
        if (Settings.CodeError[item]) {
          MessageBox("Printer Not Active");
        } else if (!SendCode(item)) {
          // The user gave up at the printer prompt: back to the main menu at once.
          platform::TheScreen().RestoreRect(saved);
          return;
        }
        TrackPrinterState(item);
        FastWrite(20, 3, std::string(kItems[item].naming) + "..last processed        ",
                  ScreenColors());
        ComputeFormMetrics(Settings);
        break;
      case 'C':
        WritePrompt(1, 23, "");
        WritePrompt(1, 23, "Enter string to " + std::string(kItems[item].naming));
        WritePrompt(1, 24, "");
        EditPrinterCode(item);
        DrawCode(item);
        break;
      case 'N':
        EnterPrinterName();
        break;
      case 'R':
        ReadDefaults(DefaultsFileName(), Settings);
        DrawCodesScreen();
        break;
      case 'W':
        WriteDefaults(DefaultsFileName(), Settings);
        break;
      default:
        break;
    }
  }
  platform::TheScreen().RestoreRect(saved);
}

}  // namespace catprint
