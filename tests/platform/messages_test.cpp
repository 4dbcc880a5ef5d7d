#include "platform/messages.h"

#include <gtest/gtest.h>

namespace catprint::platform {
namespace {

TEST(Messages, ControlCharactersAreShownNotSent) {
  struct Case {
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {"A:\\GAMES\\DOOM.EXE: left out", "A:\\GAMES\\DOOM.EXE: left out"},
      {"caf\xC3\xA9 \xD0\x9F \xE6\x97\xA5", "caf\xC3\xA9 \xD0\x9F \xE6\x97\xA5"},  // UTF-8 stays
      // The name that retitles and clears a terminal.
      {"\x1B]0;owned\x07\x1B[2J.zip", "\\e]0;owned\\x07\\e[2J.zip"},
      {"tab\tnew\nline\rdel\x7F", "tab\\x09new\\x0aline\\x0ddel\\x7f"},
      {"c1 \xC2\x9B"
       "2J",
       "c1 \\xc2\\x9b2J"},                    // CSI as a C1 control
      {"latin1 caf\xE9", "latin1 caf\\xe9"},  // no UTF-8
      {std::string_view("nul\0x", 5), "nul\\x00x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(TerminalSafe(c.text), c.shown);
  }
}

}  // namespace
}  // namespace catprint::platform
