// Every ESC command the printer knows: how the reader finds its end, and what the printer does
// with it. The reader takes exactly a command's bytes by its length rule, whether it carries the
// command out or not, so no command ever turns its parameters or data into text. The 9-pin set
// is the printer's own; commands of the 24-pin and ESC/P 2 sets are known by their length, and
// carried out or drawn where that is simple (line spacing in 1/360 inch, units, vertical moves,
// 24-dot and raster graphics).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace catprint::escp {

// How the bytes after the command byte end.
enum class Length : std::uint8_t {
  kFixed,  // `params` bytes
  // ESC C: one byte, and one more (the length in inches) when it is 0.
  kInches,
  // `params` bytes, then values ended by NUL, at most `limit` of them.
  kNulList,
  // ESC ( x nL nH: the three bytes, then nL + 256 nH bytes of data.
  kCounted,
  // `params` bytes ending in nL nH: that many columns, of as many bytes as the mode gives a
  // column (ESC * m: 1 for m 0 to 7, 3 for the 24-dot m 32 to 40, 6 for the 48-dot m 64 to 73;
  // ESC ^: 2; ESC K L Y Z: their mode's).
  kBitImage,
  // ESC . c v h m nL nH: m rows of nL + 256 nH dots, (dots + 7) / 8 bytes a row; with c = 1
  // the rows come run-length coded (a count n < 128 and n + 1 bytes, or a count n >= 128 and
  // one byte to repeat 257 - n times) and the command ends with the run that fills the rows.
  kRaster,
  // ESC & NUL n m: m - n + 1 characters of 12 bytes (an attribute and 11 columns).
  kCharacters,
};

// What the printer does with the command.
enum class Effect : std::uint8_t {
  kCarriedOut,  // changes the print as the printer's manual says
  kDrawn,       // puts dots on the paper
  kSkipped,     // read by its length; nothing it does shows on a rendered page, or it is not
                // simple to carry out
};

// What the interpreter does once the command's bytes are read, by family.
enum class Action : std::uint8_t {
  kNone,  // a skipped command
  // The character style.
  kOneLineDoubleWidth,
  kCondensed,
  kCharacterSpace,
  kMasterSelect,
  kDoubleWidth,
  kDoubleHeight,
  kPica,
  kElite,
  kEmphasized,
  kCancelEmphasized,
  kDoubleStrike,
  kCancelDoubleStrike,
  kItalic,
  kCancelItalic,
  kUnderline,
  kScript,
  kCancelScript,
  // Line spacing, the form and paper movement.
  kEighthInchSpacing,
  kSpacing7Of72,
  kSixthInchSpacing,
  kSpacingIn216ths,
  kSpacingIn72nds,
  kSpacingIn360ths,
  kFeed,
  kReverseFeed,
  kFormLength,
  kSkipPerforation,
  kCancelSkipPerforation,
  // The carriage and the margins.
  kLeftMargin,
  kRightMargin,
  kAbsolutePosition,
  kRelativePosition,
  // The character set, the graphics modes and the whole printer.
  kNationalSet,
  kCharacterTable,
  kUpperCodesPrint,
  kUpperCodesControl,
  kControlCodesPrint,
  kUpperCodes,
  kGraphicsMode,
  kInitialize,
  // Tab stops, from a NUL-ended list.
  kHorizontalTabs,
  kVerticalTabs,
  // Graphics, from the bytes after the parameters.
  kBitImageInMode,    // ESC * m: the mode is the first parameter
  kAssignedBitImage,  // ESC K L Y Z: the mode ESC ? gave the command
  kNinePinBitImage,   // ESC ^ m: two bytes a column
  kRasterGraphics,
  // ESC ( x, by x (kParenRules), from its counted data.
  kExtended,
  kUnit,
  kFormLengthInUnit,
  kAbsoluteVertical,
  kRelativeVertical,
};

struct CommandRule {
  std::uint8_t params = 0;
  Length length = Length::kFixed;
  std::uint8_t limit = 0;  // kNulList: the most values
  Effect effect = Effect::kSkipped;
  Action action = Action::kNone;
  std::string_view what = "no command: the command byte alone";
};

// An ESC ( x command: its length is the counted length of ESC (.
struct ExtendedRule {
  Effect effect = Effect::kSkipped;
  Action action = Action::kNone;
  std::string_view what = "unknown extended command";
};

inline constexpr int kMaxParams = 6;       // ESC . c v h m nL nH
inline constexpr int kMaxListValues = 32;  // ESC D
inline constexpr int kCharacterBytes = 12;
// The commands that ESC ? gives a graphics mode, in the order of its slots.
inline constexpr std::string_view kAssignedImageCommands = "KLYZ";

namespace command_table_detail {

using enum Length;
using enum Effect;
using enum Action;

template <typename Rule>
struct Entry {
  std::uint8_t command;
  Rule rule;
};

// clang-format off
inline constexpr Entry<CommandRule> kEntries[] = {
    {0x0E, {.effect = kCarriedOut, .action = kOneLineDoubleWidth,
            .what = "double width for the rest of the line"}},
    {0x0F, {.effect = kCarriedOut, .action = kCondensed, .what = "condensed"}},
    {0x19, {.params = 1, .what = "cut-sheet feeder"}},
    {' ',  {.params = 1, .effect = kCarriedOut, .action = kCharacterSpace,
            .what = "n/120 inch of space right of each character"}},
    {'!',  {.params = 1, .effect = kCarriedOut, .action = kMasterSelect,
            .what = "master select: pitch, weight, width, italic, underline"}},
    {'#',  {.what = "cancel MSB control"}},
    {'$',  {.params = 2, .effect = kCarriedOut, .action = kAbsolutePosition,
            .what = "absolute horizontal position, 1/60 inch or the unit"}},
    {'%',  {.params = 1, .what = "user-defined character set"}},
    {'&',  {.params = 3, .length = kCharacters, .what = "define user-defined characters"}},
    {'(',  {.params = 3, .length = kCounted, .effect = kCarriedOut, .action = kExtended,
            .what = "extended command ESC ( x nL nH, by kParenRules"}},
    {'*',  {.params = 3, .length = kBitImage, .effect = kDrawn, .action = kBitImageInMode,
            .what = "bit image in mode m"}},
    {'+',  {.params = 1, .effect = kCarriedOut, .action = kSpacingIn360ths,
            .what = "n/360-inch line spacing"}},
    {'-',  {.params = 1, .effect = kCarriedOut, .action = kUnderline, .what = "underline"}},
    {'.',  {.params = 6, .length = kRaster, .effect = kDrawn, .action = kRasterGraphics,
            .what = "raster graphics (plain and run-length coded)"}},
    {'/',  {.params = 1, .what = "vertical tab channel"}},
    {'0',  {.effect = kCarriedOut, .action = kEighthInchSpacing, .what = "1/8-inch line spacing"}},
    {'1',  {.effect = kCarriedOut, .action = kSpacing7Of72, .what = "7/72-inch line spacing"}},
    {'2',  {.effect = kCarriedOut, .action = kSixthInchSpacing, .what = "1/6-inch line spacing"}},
    {'3',  {.params = 1, .effect = kCarriedOut, .action = kSpacingIn216ths,
            .what = "n/216-inch line spacing"}},
    {'4',  {.effect = kCarriedOut, .action = kItalic, .what = "italic"}},
    {'5',  {.effect = kCarriedOut, .action = kCancelItalic, .what = "cancel italic"}},
    {'6',  {.effect = kCarriedOut, .action = kUpperCodesPrint, .what = "codes 128 to 159 print"}},
    {'7',  {.effect = kCarriedOut, .action = kUpperCodesControl,
            .what = "codes 128 to 159 are control codes"}},
    {'8',  {.what = "paper-out detector off"}},
    {'9',  {.what = "paper-out detector on"}},
    {':',  {.params = 3, .what = "copy ROM characters to RAM"}},
    {'<',  {.what = "one line unidirectional"}},
    {'=',  {.what = "MSB 0"}},
    {'>',  {.what = "MSB 1"}},
    {'?',  {.params = 2, .effect = kCarriedOut, .action = kGraphicsMode,
            .what = "give ESC K, L, Y or Z another graphics mode"}},
    {'@',  {.effect = kCarriedOut, .action = kInitialize, .what = "initialize the printer"}},
    {'A',  {.params = 1, .effect = kCarriedOut, .action = kSpacingIn72nds,
            .what = "n/72-inch line spacing"}},
    {'B',  {.length = kNulList, .limit = 16, .effect = kCarriedOut, .action = kVerticalTabs,
            .what = "vertical tabs"}},
    {'C',  {.params = 1, .length = kInches, .effect = kCarriedOut, .action = kFormLength,
            .what = "form length in lines, or in inches after NUL"}},
    {'D',  {.length = kNulList, .limit = 32, .effect = kCarriedOut, .action = kHorizontalTabs,
            .what = "horizontal tabs"}},
    {'E',  {.effect = kCarriedOut, .action = kEmphasized, .what = "emphasized"}},
    {'F',  {.effect = kCarriedOut, .action = kCancelEmphasized, .what = "cancel emphasized"}},
    {'G',  {.effect = kCarriedOut, .action = kDoubleStrike, .what = "double strike"}},
    {'H',  {.effect = kCarriedOut, .action = kCancelDoubleStrike, .what = "cancel double strike"}},
    {'I',  {.params = 1, .effect = kCarriedOut, .action = kControlCodesPrint,
            .what = "codes 0 to 31 and 128 to 159 print (1) or not (0)"}},
    {'J',  {.params = 1, .effect = kCarriedOut, .action = kFeed, .what = "feed n/216 inch"}},
    {'K',  {.params = 2, .length = kBitImage, .effect = kDrawn, .action = kAssignedBitImage,
            .what = "bit image, single density (or as ESC ? set it)"}},
    {'L',  {.params = 2, .length = kBitImage, .effect = kDrawn, .action = kAssignedBitImage,
            .what = "bit image, double density (or as ESC ? set it)"}},
    {'M',  {.effect = kCarriedOut, .action = kElite, .what = "elite, 12 characters an inch"}},
    {'N',  {.params = 1, .effect = kCarriedOut, .action = kSkipPerforation,
            .what = "skip over perforation"}},
    {'O',  {.effect = kCarriedOut, .action = kCancelSkipPerforation,
            .what = "cancel skip over perforation"}},
    {'P',  {.effect = kCarriedOut, .action = kPica, .what = "pica, 10 characters an inch"}},
    {'Q',  {.params = 1, .effect = kCarriedOut, .action = kRightMargin, .what = "right margin"}},
    {'R',  {.params = 1, .effect = kCarriedOut, .action = kNationalSet,
            .what = "national character set"}},
    {'S',  {.params = 1, .effect = kCarriedOut, .action = kScript,
            .what = "superscript or subscript"}},
    {'T',  {.effect = kCarriedOut, .action = kCancelScript,
            .what = "cancel superscript and subscript"}},
    {'U',  {.params = 1, .what = "unidirectional printing"}},
    {'W',  {.params = 1, .effect = kCarriedOut, .action = kDoubleWidth, .what = "double width"}},
    {'X',  {.params = 3, .what = "font by pitch and point (ESC/P 2)"}},
    {'Y',  {.params = 2, .length = kBitImage, .effect = kDrawn, .action = kAssignedBitImage,
            .what = "bit image, fast double density (or as ESC ? set it)"}},
    {'Z',  {.params = 2, .length = kBitImage, .effect = kDrawn, .action = kAssignedBitImage,
            .what = "bit image, quadruple density (or as ESC ? set it)"}},
    {'\\', {.params = 2, .effect = kCarriedOut, .action = kRelativePosition,
            .what = "relative horizontal position, 1/120 inch or the unit"}},
    {'^',  {.params = 3, .length = kBitImage, .effect = kDrawn, .action = kNinePinBitImage,
            .what = "9-pin bit image, two bytes a column"}},
    {'a',  {.params = 1, .what = "justification"}},
    {'b',  {.params = 1, .length = kNulList, .limit = 16, .what = "vertical tabs of a channel"}},
    {'c',  {.params = 2, .what = "horizontal motion index (ESC/P 2)"}},
    {'e',  {.params = 2, .what = "fixed tab increments"}},
    {'f',  {.params = 2, .what = "horizontal or vertical skip"}},
    {'g',  {.what = "15 characters an inch (24-pin)"}},
    {'h',  {.params = 1, .what = "enlarged print (24-pin)"}},
    {'i',  {.params = 1, .what = "immediate print"}},
    {'j',  {.params = 1, .effect = kCarriedOut, .action = kReverseFeed,
            .what = "reverse feed n/216 inch"}},
    {'k',  {.params = 1, .what = "typeface"}},
    {'l',  {.params = 1, .effect = kCarriedOut, .action = kLeftMargin, .what = "left margin"}},
    {'m',  {.params = 1, .effect = kCarriedOut, .action = kUpperCodes,
            .what = "codes 128 to 159 control codes (0) or printed (4)"}},
    {'p',  {.params = 1, .what = "proportional spacing"}},
    {'q',  {.params = 1, .what = "outline and shadow"}},
    {'r',  {.params = 1, .what = "colour"}},
    {'s',  {.params = 1, .what = "half speed"}},
    {'t',  {.params = 1, .effect = kCarriedOut, .action = kCharacterTable,
            .what = "character table: italic (0) or the code page (1)"}},
    {'w',  {.params = 1, .effect = kCarriedOut, .action = kDoubleHeight, .what = "double height"}},
    {'x',  {.params = 1, .what = "draft or letter quality"}},
};

// The commands ESC ( x nL nH data, by x.
inline constexpr Entry<ExtendedRule> kParenEntries[] = {
    {'C',  {.effect = kCarriedOut, .action = kFormLengthInUnit, .what = "form length in the unit"}},
    {'U',  {.effect = kCarriedOut, .action = kUnit,
            .what = "unit of ESC $, ESC \\ and ESC ( C V v: m/3600 inch"}},
    {'V',  {.effect = kCarriedOut, .action = kAbsoluteVertical,
            .what = "absolute vertical position in the unit"}},
    {'v',  {.effect = kCarriedOut, .action = kRelativeVertical,
            .what = "relative vertical position in the unit"}},
    {'-',  {.what = "score lines"}},
    {'B',  {.what = "bar code"}},
    {'G',  {.what = "graphics mode"}},
    {'^',  {.what = "data printed as characters"}},
    {'c',  {.what = "top and bottom margins"}},
    {'i',  {.what = "microweave"}},
    {'t',  {.what = "assign a character table"}},
};
// clang-format on

template <typename Rule, std::size_t N>
constexpr std::array<Rule, 256> TableOf(const Entry<Rule> (&entries)[N]) {
  std::array<Rule, 256> rules{};
  for (const Entry<Rule>& entry : entries) rules[entry.command] = entry.rule;
  return rules;
}

template <typename Rule, std::size_t N>
constexpr bool EachCommandOnce(const Entry<Rule> (&entries)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (entries[i].command == entries[j].command) return false;
    }
  }
  return true;
}

// A row's action agrees with its effect: skipped rows do nothing, drawn rows read graphics.
constexpr bool ActionFitsEffect(Effect effect, Action action, Length length) {
  const bool graphics = length == kBitImage || length == kRaster;
  return (effect == kSkipped) == (action == kNone) && (effect == kDrawn) == graphics;
}

// The reader stores a command's parameters in an array of kMaxParams and its list in one of
// kMaxListValues; each action reads the parameters its length rule gives it.
constexpr bool FitsTheReader(const Entry<CommandRule>& entry) {
  const CommandRule& rule = entry.rule;
  if (!ActionFitsEffect(rule.effect, rule.action, rule.length)) return false;
  switch (rule.length) {
    case kFixed:
      return rule.params <= kMaxParams;
    case kInches:
      return rule.params == 1;  // and the inches after a NUL
    case kNulList:
      return rule.params <= kMaxParams && rule.limit >= 1 && rule.limit <= kMaxListValues;
    case kCounted:
      return rule.params == 3 && rule.action == kExtended;
    case kBitImage:
      // ESC K L Y Z take nL nH, with their mode from a slot of ESC ?; the others m nL nH.
      return rule.action == kAssignedBitImage
                 ? rule.params == 2 &&
                       kAssignedImageCommands.find(static_cast<char>(entry.command)) !=
                           std::string_view::npos
                 : rule.params == 3;
    case kRaster:
      return rule.params == 6;
    case kCharacters:
      return rule.params == 3;
  }
  return false;
}

constexpr bool EveryRuleFitsTheReader() {
  for (const Entry<CommandRule>& entry : kEntries) {
    if (!FitsTheReader(entry)) return false;
  }
  for (const Entry<ExtendedRule>& entry : kParenEntries) {
    if (!ActionFitsEffect(entry.rule.effect, entry.rule.action, kCounted)) return false;
  }
  return EachCommandOnce(kEntries) && EachCommandOnce(kParenEntries);
}
static_assert(EveryRuleFitsTheReader());

}  // namespace command_table_detail

// A command byte missing from the table is read alone and ignored.
inline constexpr std::array<CommandRule, 256> kCommandRules =
    command_table_detail::TableOf(command_table_detail::kEntries);
// An ESC ( command missing from its table is read by its length and ignored.
inline constexpr std::array<ExtendedRule, 256> kParenRules =
    command_table_detail::TableOf(command_table_detail::kParenEntries);

// The most values a list of the action takes, for the arrays the list fills.
constexpr int MostListValues(Action action) {
  int most = 0;
  for (const CommandRule& rule : kCommandRules) {
    if (rule.action == action && rule.limit > most) most = rule.limit;
  }
  return most;
}

}  // namespace catprint::escp
