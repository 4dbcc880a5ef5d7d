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

Session::~Session() {
  platform::ResetAllState();
}

std::string Session::Row(int row, int from, int to) const {
  return screen.RowText(row).substr(from - 1, to - from + 1);
}

std::uint8_t Session::AttrAt(int col, int row) const {
  return screen.At(col, row).attr;
}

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

std::string Session::AttrRow(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string attrs;
  for (int col = 1; col <= platform::Screen::kCols; ++col) {
    const std::uint8_t attr = screen.At(col, row).attr;
    attrs += kHex[attr >> 4];
    attrs += kHex[attr & 0x0F];
  }
  return attrs;
}

std::string Session::DumpWithAttributes() const {
  const std::string text = Dump();
  std::string dump;
  std::size_t start = 0;
  for (int row = 1; row <= platform::Screen::kRows; ++row) {
    const std::size_t end = text.find('\n', start);
    dump += text.substr(start, end - start) + "\n" + AttrRow(row) + "\n";
    start = end + 1;
  }
  return dump;
}

std::string Session::PromptRow(int row) const {
  return Trimmed(screen.RowText(row));
}

std::string Trimmed(std::string text) {
  const auto end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace catprint::testing
