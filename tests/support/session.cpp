#include "support/session.h"

#include "platform/memory.h"
#include "platform/platform.h"
#include "platform/state_reset.h"

namespace catprint::testing {

Session::Session() : screen(platform::TheScreen()) {
  platform::InstallConsole(console);
  platform::ResetAllState();
  platform::SetMemoryBudget(600000);
}

Session::~Session() { platform::ResetAllState(); }

std::string Session::Row(int row, int from, int to) const {
  return screen.RowText(row).substr(from - 1, to - from + 1);
}

std::uint8_t Session::AttrAt(int col, int row) const { return screen.At(col, row).attr; }

std::string Session::Dump() const {
  std::string dump;
  for (int row = 1; row <= platform::Screen::kRows; ++row) {
    std::string line = screen.RowText(row);
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    dump += Trimmed(line) + "\n";
  }
  return dump;
}

std::string Session::PromptRow(int row) const { return Trimmed(screen.RowText(row)); }

std::string Trimmed(std::string text) {
  const auto end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace catprint::testing
