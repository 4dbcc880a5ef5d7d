// A headless run of the program for tests: a scripted keyboard, a screen to read back, and every
// global at its start-up value.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace catprint::testing {

class Session : public ::testing::Test {
 protected:
  Session();
  ~Session() override;

  platform::HeadlessConsole console;
  platform::Screen& screen;

  // The characters of a row, columns from..to (1-based, inclusive).
  std::string Row(int row, int from = 1, int to = 80) const;
  // The attribute of a cell.
  std::uint8_t AttrAt(int col, int row) const;
  // The whole screen as 25 lines of text, for failure messages.
  std::string Dump() const;
  // The attributes of a row, two hex digits a cell (background, foreground; 8 and up blink).
  std::string AttrRow(int row) const;
  // Each row's text followed by its attributes.
  std::string DumpWithAttributes() const;
  // Rows 23 and 24 with their trailing blanks removed.
  std::string PromptRow(int row) const;
};

// Trailing blanks removed.
std::string Trimmed(std::string text);

}  // namespace catprint::testing
