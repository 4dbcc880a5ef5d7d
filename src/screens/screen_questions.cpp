#include "screens/screen_questions.h"

#include <cstdint>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/state_reset.h"
#include "print/channel.h"
#include "text/text.h"
#include "ui/colors.h"
#include "ui/keyboard.h"
#include "ui/messages.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

constexpr std::string_view kNotReadyTop = "          PRINTER NOT READY                  ";
constexpr std::string_view kNotReadyBottom = "... please fix and press any key to continue.";
static_assert(kNotReadyTop.size() == 45 && kNotReadyBottom.size() == 45);
constexpr std::string_view kNotReadyWords = kNotReadyTop.substr(10, 17);

// The screen as it stood right after the prompt rows were last cleared: while nothing has
// been drawn since, clearing them again would change no cell, and every write clears them.
std::uint64_t cleared_generation = ~std::uint64_t{0};

void ClearPromptRowsOnce() {
  platform::Screen& screen = platform::TheScreen();
  if (screen.Generation() == cleared_generation) {
    // What clearing would leave besides the cells: the prompt colours and the cursor.
    screen.SetBackground(ColorOf(kMenuBack));
    screen.SetForeground(ColorOf(kMenuText));
    screen.GotoXY(1, 24);
    return;
  }
  catprint::ClearPromptRows();
  cleared_generation = screen.Generation();
}

class ScreenQuestions : public PrintQuestions {
 public:
  std::optional<int> TypedKey() override {
    if (!KeyWaiting()) return std::nullopt;
    return ReadKeyRaw();
  }

  bool RetryNotReady(std::string_view reason) override {
    ClearPromptRowsOnce();
    if (reason.empty()) {
      WritePrompt(18, 23, kNotReadyTop);
    } else {
      // The words lead the reason, the two centred together on the row.
      const std::string text = std::string(kNotReadyWords) + ": " + std::string(reason);
      WritePrompt(1, 23, CenterMessage(ShortenInMiddle(text, platform::Screen::kCols)));
    }
    WritePrompt(18, 24, kNotReadyBottom);
    return FlushAndReadKey() != key::kEsc;
  }

  void ReadinessTested() override { ClearPromptRowsOnce(); }

  void RunStopped(std::string_view message) override { MessageBox(message); }

  void PrinterFailed(int code) override {
    ClearPromptRowsOnce();
    WritePrompt(1, 23, UpperCase(CenterMessage(PrinterIOErrorMessage(code))));
    WritePrompt(20, 24, " Correct and press any key to continue ...");
    WaitForKeyPress();
    FlushKeyboard();
  }
};

[[maybe_unused]] const bool registered =
    platform::RegisterStateReset([] { cleared_generation = ~std::uint64_t{0}; });

}  // namespace

PrintQuestions& ScreenPrintQuestions() {
  static ScreenQuestions questions;
  return questions;
}

}  // namespace catprint
