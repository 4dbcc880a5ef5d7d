#include "screen_reading.h"

#include "platform/keys.h"

namespace catprint::fuzz {
namespace {

// Whether the text stands on the screen from column col of row (both 1-based).
bool TextAt(const platform::Screen& screen, int col, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen.At(col + static_cast<int>(i), row).ch != static_cast<unsigned char>(text[i])) {
      return false;
    }
  }
  return true;
}

bool Blank(const platform::Screen& screen, int row, int from, int to) {
  for (int col = from; col <= to; ++col) {
    const std::uint8_t ch = screen.At(col, row).ch;
    if (ch != ' ' && ch != 0) return false;
  }
  return true;
}

}  // namespace

bool MainMenuShown(const platform::Screen& screen) {
  constexpr int kCols = platform::Screen::kCols;
  if (!TextAt(screen, 1, 23, "  View   Read   Masks ") ||
      !TextAt(screen, 1, 24, "  Set printer  Format output ") ||
      !TextAt(screen, 60, 2, "Mem Free:")) {
    return false;
  }
  if (!Blank(screen, 1, 1, kCols) || !Blank(screen, 2, 1, 59)) return false;
  for (int row = 3; row <= 22; ++row) {
    if (!Blank(screen, row, 1, kCols)) return false;
  }
  return true;
}

bool ReadDialogShown(const platform::Screen& screen) {
  return TextAt(screen, 28, 8, " Read Catalog from disk ");
}

bool NewFileQuestionShown(const platform::Screen& screen) {
  return ReadDialogShown(screen) && TextAt(screen, 32, 13, "New File? (Y/N)");
}

bool ExitBoxShown(const platform::Screen& screen) {
  return TextAt(screen, 34, 11, "EXIT TO DOS") && TextAt(screen, 32, 13, "Confirm: (Y/N)?");
}

int LeavingKey(const platform::Screen& screen) {
  if (ExitBoxShown(screen)) return 'Y';
  if (NewFileQuestionShown(screen)) return 'N';
  return key::kEsc;
}

}  // namespace catprint::fuzz
