#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/keys.h"

namespace catprint::platform {
namespace {

// One item as curses delivers it, read at a given time.
struct Input {
  bool key_code;
  std::uint32_t value;
  std::int64_t at_ms = 0;
};
Input Ch(std::uint32_t c, std::int64_t at = 0) {
  return {false, c, at};
}
Input Key(int k, std::int64_t at = 0) {
  return {true, static_cast<std::uint32_t>(k), at};
}

struct Case {
  std::string name;
  std::vector<Input> inputs;
  std::int64_t tick_at_ms;  // the decoder is told this time after the inputs; -1: not told
  std::vector<int> codes;
};

std::vector<int> Decode(const Case& c) {
  KeyDecoder decoder;
  for (const Input& in : c.inputs) decoder.Push(in.key_code, in.value, in.at_ms);
  if (c.tick_at_ms >= 0) decoder.Tick(c.tick_at_ms);
  std::vector<int> codes;
  while (auto code = decoder.PopCode()) codes.push_back(*code);
  return codes;
}

TEST(KeyDecoder, Table) {
  using namespace key;
  const std::vector<Case> cases = {
      {"letter", {Ch('a')}, -1, {'a'}},
      {"capital and digit", {Ch('Q'), Ch('7')}, -1, {'Q', '7'}},
      {"UTF-8 e acute", {Ch(U'é')}, -1, {130}},
      {"sharp s", {Ch(U'ß')}, -1, {225}},
      {"no PC code: dropped", {Ch(U'€'), Ch(U'中'), Ch('x')}, -1, {'x'}},
      {"typed picture is no control key", {Ch(U'☺'), Ch(U'¶')}, -1, {}},
      {"Ctrl-C is an ordinary key", {Ch(3)}, -1, {3}},
      {"Ctrl-A and Ctrl-B", {Ch(1), Ch(2)}, -1, {kCtrlA, kCtrlB}},
      {"Tab", {Ch('\t')}, -1, {9}},
      {"Enter as CR", {Ch('\r')}, -1, {kEnter}},
      {"Enter as LF", {Ch('\n')}, -1, {kEnter}},
      {"keypad Enter", {Key(KEY_ENTER)}, -1, {kEnter}},
      {"Backspace key", {Key(KEY_BACKSPACE)}, -1, {kBackspace}},
      {"Backspace as DEL", {Ch(127)}, -1, {kBackspace}},
      {"Backspace as Ctrl-H", {Ch(8)}, -1, {kBackspace}},
      {"F1", {Key(KEY_F(1))}, -1, {0, kF1}},
      {"F10", {Key(KEY_F(10))}, -1, {0, kF10}},
      {"arrows",
       {Key(KEY_UP), Key(KEY_DOWN), Key(KEY_LEFT), Key(KEY_RIGHT)},
       -1,
       {0, kUp, 0, kDown, 0, kLeft, 0, kRight}},
      {"Home End PgUp PgDn",
       {Key(KEY_HOME), Key(KEY_END), Key(KEY_PPAGE), Key(KEY_NPAGE)},
       -1,
       {0, kHome, 0, kEnd, 0, kPgUp, 0, kPgDn}},
      {"Ins Del", {Key(KEY_IC), Key(KEY_DC)}, -1, {0, kIns, 0, kDel}},
      {"resize and unknown keys give nothing", {Key(KEY_RESIZE), Key(KEY_MOUSE)}, -1, {}},
      {"Alt-C", {Ch(27, 100), Ch('c', 110)}, -1, {0, kAltC}},
      {"Alt-Shift-C", {Ch(27, 100), Ch('C', 101)}, -1, {0, kAltC}},
      {"Esc held until 50 ms", {Ch(27, 100)}, 149, {}},
      {"lone Esc after 50 ms", {Ch(27, 100)}, 150, {kEsc}},
      {"letter too late is Esc and the letter", {Ch(27, 100), Ch('c', 150)}, -1, {kEsc, 'c'}},
      {"Esc Esc: the first is lone", {Ch(27, 100), Ch(27, 105)}, 140, {kEsc}},
      {"Esc Esc: the second after its own 50 ms", {Ch(27, 100), Ch(27, 105)}, 155, {kEsc, kEsc}},
      {"Esc then arrow", {Ch(27, 100), Key(KEY_UP, 101)}, -1, {kEsc, 0, kUp}},
      {"Esc then digit", {Ch(27, 100), Ch('1', 101)}, -1, {kEsc, '1'}},
      {"Esc then Enter", {Ch(27, 100), Ch('\r', 101)}, -1, {kEsc, kEnter}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c), c.codes) << c.name;
}

// The bytes of a bracketed paste of text, as the terminal sends them.
std::vector<Input> Pasted(std::u32string_view text) {
  std::vector<Input> inputs;
  for (const char32_t c : U"\x1b[200~") inputs.push_back(Ch(c));
  inputs.pop_back();  // the literal's terminating zero
  for (const char32_t c : text) inputs.push_back(Ch(c));
  for (const char32_t c : std::u32string_view(U"\x1b[201~")) inputs.push_back(Ch(c));
  return inputs;
}

TEST(KeyDecoder, ABracketedPasteArrivesWhole) {
  KeyDecoder decoder;
  for (const Input& in : Pasted(U"*.bak\tné€\r\n~[")) decoder.Push(in.key_code, in.value, 0);
  decoder.Push(false, 'x', 0);
  EXPECT_EQ(decoder.PopCode(), key::kPaste);
  // Control characters and what code page 437 lacks are dropped; é is 130.
  EXPECT_EQ(decoder.TakePaste(), "*.bakn\x82~[");
  EXPECT_EQ(decoder.TakePaste(), "") << "a paste is taken once";
  EXPECT_EQ(decoder.PopCode(), 'x');
}

TEST(KeyDecoder, APasteOutlivesAFlushOfTypedKeys) {
  KeyDecoder decoder;
  decoder.Push(false, 'a', 0);
  for (const Input& in : Pasted(U"kept")) decoder.Push(in.key_code, in.value, 0);
  decoder.Push(false, 'b', 0);
  decoder.Clear();
  EXPECT_EQ(decoder.PopCode(), key::kPaste);
  EXPECT_EQ(decoder.TakePaste(), "kept");
  EXPECT_EQ(decoder.PopCode(), std::nullopt);
}

TEST(KeyDecoder, EscAndBracketThatStartNoPasteAreTypedKeys) {
  using namespace key;
  const std::vector<Case> cases = {
      {"Esc [ A", {Ch(27, 100), Ch('[', 101), Ch('A', 102)}, -1, {kEsc, '[', 'A'}},
      {"Esc [ 2 0 x", {Ch(27), Ch('['), Ch('2'), Ch('0'), Ch('x')}, -1, {kEsc, '[', '2', '0', 'x'}},
      {"Esc [ then nothing", {Ch(27, 100), Ch('[', 101)}, 150, {kEsc, '['}},
      {"Esc [ then a key", {Ch(27, 100), Ch('[', 101), Key(KEY_UP, 102)}, -1, {kEsc, '[', 0, kUp}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c), c.codes) << c.name;
}

TEST(KeyDecoder, AltLettersByPcScanCode) {
  const std::vector<std::pair<char, int>> cases = {
      {'q', 16}, {'w', 17}, {'e', 18}, {'p', 25}, {'a', 30}, {'s', 31}, {'l', 38},
      {'z', 44}, {'x', 45}, {'c', 46}, {'b', 48}, {'n', 49}, {'m', 50}, {'M', 50},
  };
  for (const auto& [letter, scan] : cases) EXPECT_EQ(AltScanCode(letter), scan) << letter;
  EXPECT_EQ(AltScanCode('1'), 0);
  EXPECT_EQ(AltScanCode(U'é'), 0);
}

TEST(KeyDecoder, TellsHowLongAnEscIsHeld) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.MsUntilRelease(0), std::nullopt);
  decoder.Push(false, 27, 1000);
  EXPECT_TRUE(decoder.HoldingEsc());
  EXPECT_FALSE(decoder.HasCode());
  EXPECT_EQ(decoder.MsUntilRelease(1000), 50);
  EXPECT_EQ(decoder.MsUntilRelease(1030), 20);
  EXPECT_EQ(decoder.MsUntilRelease(1200), 0);
  decoder.Tick(1200);
  EXPECT_FALSE(decoder.HoldingEsc());
  EXPECT_EQ(decoder.PopCode(), key::kEsc);
  EXPECT_EQ(decoder.PopCode(), std::nullopt);
}

TEST(KeyDecoder, ClearForgetsCodesAndAHeldEsc) {
  KeyDecoder decoder;
  decoder.Push(true, KEY_UP, 0);
  decoder.Push(false, 27, 1);
  decoder.Clear();
  decoder.Push(false, 'c', 2);  // no longer Alt-C
  EXPECT_EQ(decoder.PopCode(), 'c');
  EXPECT_EQ(decoder.PopCode(), std::nullopt);
}

}  // namespace
}  // namespace catprint::platform

namespace catprint::platform {
namespace {

// The events of SGR mouse reports pushed at the given times, and the codes around them.
std::vector<MouseEvent> Mice(const std::vector<std::pair<std::string, std::int64_t>>& reports,
                             std::vector<int>& codes) {
  KeyDecoder decoder;
  std::vector<MouseEvent> events;
  for (const auto& [text, at] : reports) {
    for (const char c : text) decoder.Push(false, static_cast<unsigned char>(c), at);
    while (const auto code = decoder.PopCode()) {
      codes.push_back(*code);
      if (*code == key::kMouse) events.push_back(decoder.TakeMouse());
    }
  }
  decoder.Tick(1000000);
  while (const auto code = decoder.PopCode()) codes.push_back(*code);
  return events;
}

TEST(KeyDecoder, MouseReportsInTheSgrForm) {
  using E = MouseEvent;
  std::vector<int> codes;
  const std::vector<MouseEvent> events = Mice({{"\x1b[<0;12;5M", 0},
                                               {"\x1b[<0;12;5m", 10},
                                               {"\x1b[<0;12;5M", 100},  // a double click
                                               {"\x1b[<0;12;5M", 200},  // a third press: no second
                                               {"\x1b[<0;13;5M", 300},  // another cell
                                               {"\x1b[<2;300;40M", 1000},  // right, far columns
                                               {"\x1b[<64;1;1M", 2000},
                                               {"\x1b[<65;1;1M", 2000},
                                               {"\x1b[<32;5;5M", 2000},  // a drag: not asked for
                                               {"\x1b[<0;5M", 2000},     // two fields: dropped
                                               {"x", 2000}},
                                              codes);
  EXPECT_EQ(events, (std::vector<MouseEvent>{
                        {E::kPress, 0, 12, 5, false},
                        {E::kRelease, 0, 12, 5, false},
                        {E::kPress, 0, 12, 5, true},
                        {E::kPress, 0, 12, 5, false},
                        {E::kPress, 0, 13, 5, false},
                        {E::kPress, 2, 300, 40, false},
                        {E::kWheelUp, 0, 1, 1, false},
                        {E::kWheelDown, 0, 1, 1, false},
                    }));
  std::vector<int> expected(8, key::kMouse);
  expected.push_back('x');
  EXPECT_EQ(codes, expected);
}

TEST(KeyDecoder, WithoutTheMouseAReportIsDroppedWhole) {
  KeyDecoder decoder;
  decoder.IgnoreMouse();
  for (const char c : std::string("\x1b[<0;3;23M\x1b[<0;3;23ma")) {
    decoder.Push(false, static_cast<unsigned char>(c), 0);
  }
  decoder.Tick(1000000);
  EXPECT_EQ(decoder.PopCode(), 'a');
  EXPECT_EQ(decoder.PopCode(), std::nullopt);
}

TEST(KeyDecoder, EscBracketLessThanThatIsNoReportIsDropped) {
  std::vector<int> codes;
  EXPECT_TRUE(Mice({{"\x1b[<1;2;3x", 0}, {"a", 0}}, codes).empty());
  EXPECT_EQ(codes, std::vector<int>{'a'});
}

}  // namespace
}  // namespace catprint::platform
