// Every ESC command the printer knows: how the reader finds its end, and what the printer does
// with it. The reader takes exactly a command's bytes by its length rule, whether it carries the
// command out or not, so no command ever turns its parameters or data into text. The 9-pin set
// is the printer's own; commands of the 24-pin and ESC/P 2 sets are known by their length, and
// carried out or drawn where that is simple (line spacing in 1/360 inch, units, vertical moves,
// 24-dot and raster graphics).
#pragma once

#include <array>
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

struct CommandRule {
  std::uint8_t params = 0;
  Length length = Length::kFixed;
  std::uint8_t limit = 0;  // kNulList: the most values
  Effect effect = Effect::kSkipped;
  std::string_view what = "no command: the command byte alone";
};

inline constexpr int kMaxParams = 6;  // ESC . c v h m nL nH
inline constexpr int kCharacterBytes = 12;

namespace command_table_detail {

using enum Length;
using enum Effect;

struct Entry {
  std::uint8_t command;
  CommandRule rule;
};

// clang-format off
inline constexpr Entry kEntries[] = {
    {0x0E, {0, kFixed, 0, kCarriedOut, "double width for the rest of the line"}},
    {0x0F, {0, kFixed, 0, kCarriedOut, "condensed"}},
    {0x19, {1, kFixed, 0, kSkipped, "cut-sheet feeder"}},
    {' ',  {1, kFixed, 0, kCarriedOut, "n/120 inch of space right of each character"}},
    {'!',  {1, kFixed, 0, kCarriedOut, "master select: pitch, weight, width, italic, underline"}},
    {'#',  {0, kFixed, 0, kSkipped, "cancel MSB control"}},
    {'$',  {2, kFixed, 0, kCarriedOut, "absolute horizontal position, 1/60 inch or the unit"}},
    {'%',  {1, kFixed, 0, kSkipped, "user-defined character set"}},
    {'&',  {3, kCharacters, 0, kSkipped, "define user-defined characters"}},
    {'(',  {3, kCounted, 0, kCarriedOut, "extended command ESC ( x nL nH (kParenRules)"}},
    {'*',  {3, kBitImage, 0, kDrawn, "bit image in mode m"}},
    {'+',  {1, kFixed, 0, kCarriedOut, "n/360-inch line spacing"}},
    {'-',  {1, kFixed, 0, kCarriedOut, "underline"}},
    {'.',  {6, kRaster, 0, kDrawn, "raster graphics (plain and run-length coded)"}},
    {'/',  {1, kFixed, 0, kSkipped, "vertical tab channel"}},
    {'0',  {0, kFixed, 0, kCarriedOut, "1/8-inch line spacing"}},
    {'1',  {0, kFixed, 0, kCarriedOut, "7/72-inch line spacing"}},
    {'2',  {0, kFixed, 0, kCarriedOut, "1/6-inch line spacing"}},
    {'3',  {1, kFixed, 0, kCarriedOut, "n/216-inch line spacing"}},
    {'4',  {0, kFixed, 0, kCarriedOut, "italic"}},
    {'5',  {0, kFixed, 0, kCarriedOut, "cancel italic"}},
    {'6',  {0, kFixed, 0, kCarriedOut, "codes 128 to 159 print"}},
    {'7',  {0, kFixed, 0, kCarriedOut, "codes 128 to 159 are control codes"}},
    {'8',  {0, kFixed, 0, kSkipped, "paper-out detector off"}},
    {'9',  {0, kFixed, 0, kSkipped, "paper-out detector on"}},
    {':',  {3, kFixed, 0, kSkipped, "copy ROM characters to RAM"}},
    {'<',  {0, kFixed, 0, kSkipped, "one line unidirectional"}},
    {'=',  {0, kFixed, 0, kSkipped, "MSB 0"}},
    {'>',  {0, kFixed, 0, kSkipped, "MSB 1"}},
    {'?',  {2, kFixed, 0, kCarriedOut, "give ESC K, L, Y or Z another graphics mode"}},
    {'@',  {0, kFixed, 0, kCarriedOut, "initialize the printer"}},
    {'A',  {1, kFixed, 0, kCarriedOut, "n/72-inch line spacing"}},
    {'B',  {0, kNulList, 16, kCarriedOut, "vertical tabs"}},
    {'C',  {1, kInches, 0, kCarriedOut, "form length in lines, or in inches after NUL"}},
    {'D',  {0, kNulList, 32, kCarriedOut, "horizontal tabs"}},
    {'E',  {0, kFixed, 0, kCarriedOut, "emphasized"}},
    {'F',  {0, kFixed, 0, kCarriedOut, "cancel emphasized"}},
    {'G',  {0, kFixed, 0, kCarriedOut, "double strike"}},
    {'H',  {0, kFixed, 0, kCarriedOut, "cancel double strike"}},
    {'I',  {1, kFixed, 0, kCarriedOut, "codes 0 to 31 and 128 to 159 print (1) or not (0)"}},
    {'J',  {1, kFixed, 0, kCarriedOut, "feed n/216 inch"}},
    {'K',  {2, kBitImage, 0, kDrawn, "bit image, single density (or as ESC ? set it)"}},
    {'L',  {2, kBitImage, 0, kDrawn, "bit image, double density (or as ESC ? set it)"}},
    {'M',  {0, kFixed, 0, kCarriedOut, "elite, 12 characters an inch"}},
    {'N',  {1, kFixed, 0, kCarriedOut, "skip over perforation"}},
    {'O',  {0, kFixed, 0, kCarriedOut, "cancel skip over perforation"}},
    {'P',  {0, kFixed, 0, kCarriedOut, "pica, 10 characters an inch"}},
    {'Q',  {1, kFixed, 0, kCarriedOut, "right margin"}},
    {'R',  {1, kFixed, 0, kCarriedOut, "national character set"}},
    {'S',  {1, kFixed, 0, kCarriedOut, "superscript or subscript"}},
    {'T',  {0, kFixed, 0, kCarriedOut, "cancel superscript and subscript"}},
    {'U',  {1, kFixed, 0, kSkipped, "unidirectional printing"}},
    {'W',  {1, kFixed, 0, kCarriedOut, "double width"}},
    {'X',  {3, kFixed, 0, kSkipped, "font by pitch and point (ESC/P 2)"}},
    {'Y',  {2, kBitImage, 0, kDrawn, "bit image, fast double density (or as ESC ? set it)"}},
    {'Z',  {2, kBitImage, 0, kDrawn, "bit image, quadruple density (or as ESC ? set it)"}},
    {'\\', {2, kFixed, 0, kCarriedOut, "relative horizontal position, 1/120 inch or the unit"}},
    {'^',  {3, kBitImage, 0, kDrawn, "9-pin bit image, two bytes a column"}},
    {'a',  {1, kFixed, 0, kSkipped, "justification"}},
    {'b',  {1, kNulList, 16, kSkipped, "vertical tabs of a channel"}},
    {'c',  {2, kFixed, 0, kSkipped, "horizontal motion index (ESC/P 2)"}},
    {'e',  {2, kFixed, 0, kSkipped, "fixed tab increments"}},
    {'f',  {2, kFixed, 0, kSkipped, "horizontal or vertical skip"}},
    {'g',  {0, kFixed, 0, kSkipped, "15 characters an inch (24-pin)"}},
    {'h',  {1, kFixed, 0, kSkipped, "enlarged print (24-pin)"}},
    {'i',  {1, kFixed, 0, kSkipped, "immediate print"}},
    {'j',  {1, kFixed, 0, kCarriedOut, "reverse feed n/216 inch"}},
    {'k',  {1, kFixed, 0, kSkipped, "typeface"}},
    {'l',  {1, kFixed, 0, kCarriedOut, "left margin"}},
    {'m',  {1, kFixed, 0, kCarriedOut, "codes 128 to 159 control codes (0) or printed (4)"}},
    {'p',  {1, kFixed, 0, kSkipped, "proportional spacing"}},
    {'q',  {1, kFixed, 0, kSkipped, "outline and shadow"}},
    {'r',  {1, kFixed, 0, kSkipped, "colour"}},
    {'s',  {1, kFixed, 0, kSkipped, "half speed"}},
    {'t',  {1, kFixed, 0, kCarriedOut, "character table: italic (0) or the code page (1)"}},
    {'w',  {1, kFixed, 0, kCarriedOut, "double height"}},
    {'x',  {1, kFixed, 0, kSkipped, "draft or letter quality"}},
};

// The commands ESC ( x nL nH data, by x.
inline constexpr Entry kParenEntries[] = {
    {'C', {0, kCounted, 0, kCarriedOut, "form length in the unit"}},
    {'U', {0, kCounted, 0, kCarriedOut, "unit of ESC $, ESC \\ and ESC ( C V v: m/3600 inch"}},
    {'V', {0, kCounted, 0, kCarriedOut, "absolute vertical position in the unit"}},
    {'v', {0, kCounted, 0, kCarriedOut, "relative vertical position in the unit"}},
    {'-', {0, kCounted, 0, kSkipped, "score lines"}},
    {'B', {0, kCounted, 0, kSkipped, "bar code"}},
    {'G', {0, kCounted, 0, kSkipped, "graphics mode"}},
    {'^', {0, kCounted, 0, kSkipped, "data printed as characters"}},
    {'c', {0, kCounted, 0, kSkipped, "top and bottom margins"}},
    {'i', {0, kCounted, 0, kSkipped, "microweave"}},
    {'t', {0, kCounted, 0, kSkipped, "assign a character table"}},
};
// clang-format on

constexpr std::array<CommandRule, 256> TableOf(const auto& entries, CommandRule unknown) {
  std::array<CommandRule, 256> rules{};
  rules.fill(unknown);
  for (const Entry& entry : entries) rules[entry.command] = entry.rule;
  return rules;
}

}  // namespace command_table_detail

// A command byte missing from the table is read alone and ignored.
inline constexpr std::array<CommandRule, 256> kCommandRules =
    command_table_detail::TableOf(command_table_detail::kEntries, {});
// An ESC ( command missing from its table is read by its length and ignored.
inline constexpr std::array<CommandRule, 256> kParenRules = command_table_detail::TableOf(
    command_table_detail::kParenEntries,
    {0, Length::kCounted, 0, Effect::kSkipped, "unknown extended command"});

}  // namespace catprint::escp
