// The shape of every ESC command of the 9-pin ESC/P set: how many bytes follow the command
// byte. The reader takes exactly those bytes for a command it does not carry out as well, so
// an unsupported command never turns its parameters or graphics data into text.
#pragma once

#include <array>
#include <cstdint>

namespace catprint::escp {

// What follows the fixed parameters.
enum class Tail : std::uint8_t {
  kNone,
  // ESC C: a first parameter of 0 means the length in inches follows in one more byte.
  kInches,
  // Values ended by NUL, at most `limit` of them (ESC B, ESC D, ESC b after its channel).
  kList,
  // Graphics: columns n1 + 256 * n2 (the last two parameters), `limit` bytes each.
  kColumns,
  // ESC & NUL first last: last - first + 1 characters of 12 bytes each (an attribute byte and
  // 11 columns, the 9-pin draft format); none when last < first.
  kCharacters,
};

struct CommandShape {
  std::uint8_t params = 0;
  Tail tail = Tail::kNone;
  std::uint8_t limit = 0;
};

inline constexpr int kMaxParams = 3;
inline constexpr int kCharacterBytes = 12;

// A command byte missing here (and every zero-parameter command: ESC # 0 1 2 4 5 6 7 8 9 < = >
// @ E F G H M O P T SO SI) takes no bytes after it.
inline constexpr std::array<CommandShape, 256> kCommandShapes = [] {
  std::array<CommandShape, 256> shapes{};
  const auto set = [&shapes](char command, int params, Tail tail = Tail::kNone, int limit = 0) {
    shapes[static_cast<std::uint8_t>(command)] = {static_cast<std::uint8_t>(params), tail,
                                                  static_cast<std::uint8_t>(limit)};
  };
  for (char command : {' ', '!', '%', '-', '/', '3', 'A', 'I', 'J', 'N', 'Q', 'R', 'S', 'U',   'W',
                       'a', 'i', 'j', 'k', 'l', 'm', 'p', 'q', 'r', 's', 't', 'w', 'x', '\x19'}) {
    set(command, 1);
  }
  for (char command : {'$', '?', '\\', 'e', 'f'}) set(command, 2);
  set(':', 3);  // ESC : NUL n m, copy the ROM characters to RAM
  set('C', 1, Tail::kInches);
  set('B', 0, Tail::kList, 16);
  set('D', 0, Tail::kList, 32);
  set('b', 1, Tail::kList, 16);
  for (char command : {'K', 'L', 'Y', 'Z'}) set(command, 2, Tail::kColumns, 1);
  set('*', 3, Tail::kColumns, 1);  // 9-pin modes: one byte per column
  set('^', 3, Tail::kColumns, 2);  // nine dots: two bytes per column
  set('&', 3, Tail::kCharacters);
  return shapes;
}();

}  // namespace catprint::escp
