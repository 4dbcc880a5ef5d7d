#include "screens/code_entry.h"

#include <string>

#include "support/session.h"

namespace catprint {
namespace {

using testing::Session;

class CodeNotation : public Session {};

TEST_F(CodeNotation, ParseCodeTextEditsAtTheCursorAndConverts) {
  screen.GotoXY(1, 24);
  console.Keys("#27 #65 #6\r");
  SetupBytes setup;
  EXPECT_FALSE(ParseCodeText(setup));
  EXPECT_EQ(setup.Text(), std::string("\x1b\x41\x06"));
  EXPECT_EQ(PromptRow(24), "#27 #65 #6");
}

TEST_F(CodeNotation, EscInTheEditorGivesTheByte27) {
  console.Keys("#99");
  console.Keys({27});
  PrinterCode code;
  EXPECT_FALSE(ParseCodeText(code));
  EXPECT_EQ(code.Text(), "\x1b");
}

}  // namespace
}  // namespace catprint
