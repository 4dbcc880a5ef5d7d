#include "platform/io_result.h"
#include "platform/memory.h"
#include "support/session.h"
#include "ui/edit_line.h"
#include "ui/messages.h"
#include "ui/screen_ops.h"

namespace catprint {
namespace {

using testing::Session;

class Primitives : public Session {};

TEST_F(Primitives, WritePromptHighlightsCommandCharactersAndClearsTheRest) {
  FastWrite(1, 23, std::string(80, 'x'), 0x07);
  WritePrompt(3, 23, "<ESC> to quit");
  EXPECT_EQ(PromptRow(23), "xx<ESC> to quit");
  const std::uint8_t high = 1 * 16 + 14, normal = 1 * 16 + 7;
  EXPECT_EQ(AttrAt(3, 23), high);    // <
  EXPECT_EQ(AttrAt(4, 23), high);    // E
  EXPECT_EQ(AttrAt(8, 23), normal);  // blank
  EXPECT_EQ(AttrAt(9, 23), normal);  // t
  EXPECT_EQ(AttrAt(80, 23), normal);
  EXPECT_EQ(Row(23, 16, 80), std::string(65, ' '));
}

TEST_F(Primitives, EmptyPromptBlanksTheRowInMenuColours) {
  FastWrite(1, 24, std::string(80, 'x'), 0x07);
  WritePrompt(1, 24, "");
  EXPECT_EQ(Row(24), std::string(80, ' '));
  std::string menu_colours;
  for (int col = 1; col <= 80; ++col) menu_colours += "17";
  EXPECT_EQ(AttrRow(24), menu_colours) << DumpWithAttributes();
}

TEST_F(Primitives, ShowMemFreeBlinksBelowTenThousand) {
  platform::SetMemoryBudget(9999);
  ShowMemFree();
  EXPECT_EQ(Row(2, 60, 78), "Mem Free: 9999     ");
  EXPECT_EQ(AttrAt(70, 2), 140);
  EXPECT_EQ(AttrAt(60, 2), 15);
  platform::SetMemoryBudget(10000);
  ShowMemFree();
  EXPECT_EQ(Row(2, 70, 78), "10000    ");
  EXPECT_EQ(AttrAt(70, 2), 15);
}

TEST_F(Primitives, MessageBoxCentresAndLeavesTheKeyWaiting) {
  console.Keys("q");
  MessageBox("TOO LITTLE MEMORY FOR THIS OPERATION");
  EXPECT_EQ(Row(23),
            std::string(22, ' ') + "TOO LITTLE MEMORY FOR THIS OPERATION" + std::string(22, ' '));
  EXPECT_EQ(Row(24, 19, 62), "Please correct ... press any key to continue");
  EXPECT_TRUE(console.KeyPressed());
}

TEST_F(Primitives, CheckIOErrorShowsTheMessageForTheCode) {
  EXPECT_FALSE(CheckIOError());
  EXPECT_EQ(PromptRow(23), "");

  struct Case {
    int code;
    std::string_view text;
  };
  for (const Case& c : {Case{2, "File not found"}, Case{106, "Unrecognized Error"},
                        Case{101, "Disk write error - Disk Full ?"}}) {
    console.Keys("k");
    platform::SetIoResult(c.code);
    EXPECT_TRUE(CheckIOError());
    EXPECT_EQ(Row(23), CenterMessage(c.text));
    EXPECT_EQ(platform::PeekIoResult(), 0);
    console.FlushKeys();
  }
  EXPECT_EQ(CenterMessage("File not found"),
            std::string(33, ' ') + "File not found" + std::string(33, ' '));
}

// EditLine: the keys typed, the text it starts from, and what it gives back.
struct EditCase {
  const char* name;
  std::string start;
  int max_len;
  std::vector<int> keys;
  std::string text;
  int last_key;
  int cursor_col;  // column of the cursor before the last key, relative to the field

  friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }
};

class EditLineTable : public Session, public ::testing::WithParamInterface<EditCase> {};

// Keys typed before the field opens are discarded; a paste is not, and goes in whole.
TEST_F(Session, EditLineTakesAPasteWholeAsFarAsTheFieldHolds) {
  struct Paste {
    const char* name;
    std::string start;
    int max_len;
    std::string pasted;
    std::string typed_after;
    std::string text;
  };
  const std::vector<Paste> cases = {
      {"into an empty field", "", 12, "*.bak", "", "*.bak"},
      {"cut to the field", "", 5, "C:\\CATS\\MY.CAT", "", "C:\\CA"},
      {"at the cursor, which ends after it", "ab", 12, "XY", "!", "XY!ab"},
      {"characters a field never takes are dropped", "", 12,
       "a\xB0"
       "b\x82",
       "", "ab"},
  };
  for (const Paste& c : cases) {
    console.Paste(c.pasted);
    console.Keys(c.typed_after);
    console.Keys({key::kEnter});
    screen.GotoXY(10, 5);
    std::string text = c.start;
    EditLine(text, c.max_len);
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST_P(EditLineTable, GivesTheEditedText) {
  const EditCase& c = GetParam();
  for (int k : c.keys) console.Keys({k});
  screen.GotoXY(10, 5);
  std::string text = c.start;
  EditLine(text, c.max_len);
  EXPECT_EQ(text, c.text) << c.name;
  EXPECT_EQ(LastEditKey, c.last_key) << c.name;
}

using namespace key;
INSTANTIATE_TEST_SUITE_P(
    Keys, EditLineTable,
    ::testing::Values(
        EditCase{"typing", "", 10, {'a', 'b', kEnter}, "ab", kEnter, 0},
        EditCase{"insert before cursor", "ac", 10, {0, kRight, 'b', kEnter}, "abc", kEnter, 0},
        EditCase{"esc gives code 27", "abc", 10, {'x', kEsc}, "\x1b", kEsc, 0},
        EditCase{"pgup keeps text", "abc", 10, {'x', 0, kPgUp}, "xabc", kCtrlA, 0},
        EditCase{"ctrl-b ends like pgdn", "", 10, {'q', kCtrlB}, "q", kCtrlB, 0},
        EditCase{"alt-c empties", "abc", 10, {0, kAltC, 'z', kEnter}, "z", kEnter, 0},
        EditCase{"backspace on one char", "a", 10, {kBackspace, kEnter}, "", kEnter, 0},
        EditCase{
            "backspace deletes left", "abc", 10, {0, kEnd, kBackspace, kEnter}, "ab", kEnter, 0},
        EditCase{"del removes under cursor", "abc", 10, {0, kDel, kEnter}, "bc", kEnter, 0},
        EditCase{"full field drops last", "abc", 3, {'x', kEnter}, "xab", kEnter, 0},
        EditCase{
            "last cell of full field replaced", "abc", 3, {0, kEnd, 'x', kEnter}, "abx", kEnter, 0},
        EditCase{"moving right pads with blanks",
                 "",
                 10,
                 {0, kRight, 0, kRight, 0, kRight, 'x', kEnter},
                 "  x",
                 kEnter,
                 0},
        EditCase{
            "high and control codes ignored", "", 10, {130, 255, 5, 'a', kEnter}, "a", kEnter, 0},
        EditCase{
            "end after trailing blanks", "ab  ", 10, {0, kEnd, 'x', kEnter}, "abx  ", kEnter, 0}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// Keys that arrive together while the field is open (a fast typist, a slow link, a script)
// are all taken, in order, extended keys among them.
TEST_F(Session, EditLineTakesEveryKeyOfABurst) {
  using namespace std::string_literals;
  struct Burst {
    std::string keys;
    int max_len;
    std::string text;
    int last_key;
  };
  const Burst cases[] = {
      {"tree.cat\r", 39, "tree.cat", key::kEnter},
      {"ac\0Kb\0G>\r"s, 12, ">abc", key::kEnter},  // Left, then Home
      {"abcdefg\r", 5, "abcdg", key::kEnter},      // each key past the end takes the last cell
      {"abc\x1b", 12, "\x1b", key::kEsc},
  };
  for (const Burst& c : cases) {
    console.Burst(c.keys);
    screen.GotoXY(10, 5);
    std::string text;
    EditLine(text, c.max_len);
    EXPECT_EQ(text, c.text) << c.keys;
    EXPECT_EQ(LastEditKey, c.last_key) << c.keys;
    EXPECT_EQ(console.ScriptLeft(), 0u) << c.keys;
  }
}

TEST_F(Primitives, EditLineFlushesTypeAheadAndBlanksAfterAltC) {
  console.TypeAhead({'z', 'z'});
  console.Keys({'a', 0, key::kAltC, key::kEnter});
  screen.GotoXY(10, 5);
  TextAttr = 0x1F;
  std::string text = "hello";
  EditLine(text, 8);
  EXPECT_EQ(text, "");
  EXPECT_EQ(Row(5, 10, 17), std::string(8, ' '));
  EXPECT_TRUE(screen.GetCursorShape().hidden);
}

}  // namespace
}  // namespace catprint
