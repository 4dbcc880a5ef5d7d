#include "screens/print_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/printer_port.h"
#include "preview/pager.h"
#include "preview/preview_pages.h"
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
constexpr std::string_view kBoxView = "│ <V>iew - on screen          │"_cp437;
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
  FastWrite(x, y + 3, kBoxView, window);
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
  CursorOnSelection(x + 3, y + 1, 1);  // on the Y of <Y>es
}

int ReadAnswer() {
  for (;;) {
    // An extended key comes back as 0 and answers nothing.
    LastKey = ReadCommandKey();
    if (LastKey == key::kEsc || LastKey == '*' || LastKey == 'N' || LastKey == 'Y' ||
        LastKey == 'V') {
      return LastKey;
    }
  }
}

// The run's questions while it prints into the preview: the keys go to the pager, and Esc there
// stops the run; a run that stops or fails says why as it would on paper.
class PreviewQuestions : public PrintQuestions {
 public:
  explicit PreviewQuestions(preview::Pager& pager) : pager_(pager) {}
  std::optional<int> TypedKey() override {
    if (pager_.Poll()) return std::nullopt;
    return key::kEsc;
  }
  bool RetryNotReady(std::string_view reason) override {
    return ScreenPrintQuestions().RetryNotReady(reason);
  }
  // The pager holds the prompt rows.
  void ReadinessTested() override {}
  void RunStopped(std::string_view message) override {
    refused_ = true;
    ScreenPrintQuestions().RunStopped(message);
  }
  void PrinterFailed(int code) override {
    refused_ = true;
    ScreenPrintQuestions().PrinterFailed(code);
  }
  bool Refused() const { return refused_; }

 private:
  preview::Pager& pager_;
  bool refused_ = false;
};

// V: the run Y would start, printed into the pager through the interpreter instead of to the
// printer, which is not touched. The run has a copy of the settings, so what it changes there
// (the width check's form feed) stays with the preview and Y prints as it would without one.
void Preview(const Catalog& catalog, const EntryList& list, std::int32_t index,
             const PrintFlags& flags) {
  preview::PreviewPages pages;
  const targets::RenderSettings& rendering = preview::ProgramRendering();
  pages.labels = rendering.sheet.labels;
  pages.first_label = rendering.sheet.first_label;
  const auto preview_printer = preview::MakePreviewPrinter(pages, rendering);
  platform::PrinterPort& printer = platform::ThePrinterPort();
  platform::InstallPrinterPort(*preview_printer);
  {
    preview::Pager pager(pages);
    PreviewQuestions questions(pager);
    SettingsRecord settings = Settings;
    PrintRun run(catalog, MaskSettings, settings, questions, flags);
    PrintVolumes(run, list, index);
    pages.complete = true;
    // A run refused before its first page has said why: back to the dialog.
    if (!pager.Left() && !(questions.Refused() && pages.grids.empty())) pager.Run();
  }
  platform::InstallPrinterPort(printer);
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
  // its end. After a preview the dialog asks again.
  int answer = ReadAnswer();
  for (; answer == 'V'; answer = ReadAnswer()) {
    Preview(catalog, list, index, flags);
    TextAttr = WindowColors();
    CursorOnSelection(x + 3, y + 1, 1);  // back on the Y of <Y>es
  }
  switch (answer) {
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
