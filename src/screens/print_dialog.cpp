#include "screens/print_dialog.h"

#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "platform/keys.h"
#include "print/print_run.h"
#include "screens/code_entry.h"
#include "screens/screen_questions.h"
#include "settings/program_settings.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

constexpr std::string_view kBoxTop = "┌─────── Print Catalog ───────┐"_cp437;
constexpr std::string_view kBoxYes = "│ <Y>es - to printer          │"_cp437;
constexpr std::string_view kBoxNo = "│ <N>o  - abort printing      │"_cp437;
constexpr std::string_view kBoxEmpty = "│                             │"_cp437;
constexpr std::string_view kBoxReady = "│          Is printer ready?  │"_cp437;
constexpr std::string_view kBoxBottom = "└─────────────────────────────┘"_cp437;

void ShowSetupString() {
  if (Settings.SetupStringError) {
    Settings.SetupString.length = 0;
    WritePrompt(1, 23, "<ERROR>");
    return;
  }
  std::string text;
  const SetupBytes& setup = Settings.SetupString;
  for (std::size_t k = 0; k < setup.length; ++k) text += std::to_string(setup.bytes[k]) + " ";
  if (text.size() > 80) text.resize(80);
  if (text.empty()) {
    WritePrompt(1, 23, "<NONE>");
  } else {
    FastWrite(1, 23, text, MenuColors());
  }
}

void DrawBox(int x, int y, const PrintFlags& flags) {
  const std::uint8_t window = WindowColors();
  FastWrite(x, y, kBoxTop, window);
  FastWrite(x, y + 1, kBoxYes, window);
  FastWrite(x, y + 2, kBoxNo, window);
  FastWrite(x, y + 3, kBoxEmpty, window);
  FastWrite(x, y + 4, kBoxEmpty, window);
  FastWrite(x, y + 5, kBoxReady, window);
  FastWrite(x, y + 6, kBoxBottom, window);
  if (flags.LabelPrint) {
    FastWrite(x + 9, y, "Print Label(s)", window);
  } else if (flags.InsertPrint) {
    FastWrite(x + 9, y, "Print Insert(s)", window);
  }
  const auto caution = OnBackground(kWindowBack, 140);
  FastWrite(x + 2, y + 5, "CAUTION!", caution);
}

int ReadAnswer() {
  for (;;) {
    // An extended key comes back as 0 and answers nothing.
    LastKey = ReadCommandKey();
    if (LastKey == key::kEsc || LastKey == '*' || LastKey == 'N' || LastKey == 'Y') return LastKey;
  }
}

}  // namespace

void PrintDialog(const Catalog& catalog, const EntryList& list, int x, int y, std::int32_t index,
                 const PrintFlags& flags) {
  ClearPromptRows();
  WritePrompt(1, 24, "Printer Set Up String      (enter \"*\" to change ... ) ");
  WritePrompt(65, 24, "<ESC> to abort");
  ShowSetupString();
  DrawBox(x, y, flags);
  TextAttr = WindowColors();

  // LastKey tells how the dialog ended: Esc unless a set-up string was typed or a run printed to
  // its end.
  switch (ReadAnswer()) {
    case 'N':
      LastKey = key::kEsc;
      break;
    case '*':
      WritePrompt(1, 23, "");
      WritePrompt(1, 23, "Enter set-up string to be sent to printer");
      WritePrompt(1, 24, "");
      Settings.SetupStringError = ParseCodeText(Settings.SetupString);
      break;
    case 'Y': {
      const std::uint8_t window = WindowColors();
      FastWrite(x + 1, y + 4, "        Printing...       ",
                static_cast<std::uint8_t>(window | 0x80));
      FastWrite(x + 1, y + 5, std::string(29, ' '), window);
      TextAttr = window;
      PrintRun run(catalog, MaskSettings, Settings, ScreenPrintQuestions(), flags);
      PrintVolumes(run, list, index);
      if (run.Stopped) LastKey = key::kEsc;
      break;
    }
    default:
      break;
  }
  ClearBox(x, y, x + 30, y + 6, kScreenBack);
}

}  // namespace catprint
