#include "settings/code_notation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace catprint {
namespace {

struct ConvertCase {
  std::string text;
  std::size_t capacity;
  std::vector<int> bytes;
  bool error;
};

std::vector<int> Convert(const std::string& text, std::size_t capacity, bool& error) {
  std::uint8_t bytes[12] = {};
  std::uint8_t length = 0;
  error = ConvertCodeText(text, bytes, length, capacity);
  return std::vector<int>(bytes, bytes + length);
}

TEST(ConvertCodeText, TableOfTypedTexts) {
  const std::vector<ConvertCase> cases = {
      {"#27 #87 #1", 5, {27, 87, 1}, false},
      {"#27+#87+#1", 5, {27, 87, 1}, false},
      {"#27 W #1", 5, {27, 87, 1}, false},
      {"#27W", 5, {}, true},
      {"~#", 5, {35}, false},
      {"~~", 5, {126}, false},
      {"~ ", 5, {32}, false},
      {"~", 5, {}, false},
      {"#255", 5, {255}, false},
      {"#256", 5, {}, true},
      {"#-1", 5, {}, true},
      {"#x", 5, {}, true},
      {"#", 5, {}, true},
      {"#$1B", 5, {27}, false},
      {"#$00000001B", 5, {27}, false},
      {"#$", 5, {}, true},
      {"#$-1", 5, {}, true},
      {"#0", 5, {0}, false},
      {"#-0", 5, {0}, false},
      {"#999 #27", 5, {27}, true},
      {"#999 #27   ", 5, {27}, true},
      {"ABCDEFG", 5, {65, 66, 67, 68, 69}, false},
      {"ABCDEFG", 12, {65, 66, 67, 68, 69, 70, 71}, false},
      {"#1 #2 #3 #4 #5 #999", 5, {1, 2, 3, 4, 5}, false},
      {"", 5, {}, false},
      {"\x1b", 5, {27}, false},
      {"#00000000027", 5, {2}, false},
      {"#99999999999999999999", 5, {}, true},
      {"a+b c", 5, {'a', 'b', 'c'}, false},
      {"#27+", 5, {27}, false},
      {"#27~", 5, {}, true},
      {"~+~ #13", 12, {'+', ' ', 13}, false},
      {"#27 #64 #27 #69 #15 #27 #51 #18 #1 #2 #3 #4 #5",
       12,
       {27, 64, 27, 69, 15, 27, 51, 18, 1, 2, 3, 4},
       false},
  };
  for (const ConvertCase& c : cases) {
    bool error = false;
    EXPECT_EQ(Convert(c.text, c.capacity, error), c.bytes) << '"' << c.text << '"';
    EXPECT_EQ(error, c.error) << '"' << c.text << '"';
  }
}

TEST(ConvertCodeText, ZeroesTheFirstFivePositionsAndKeepsTheRest) {
  std::uint8_t bytes[12];
  for (std::uint8_t& b : bytes) b = 0xEE;
  std::uint8_t length = 9;
  EXPECT_FALSE(ConvertCodeText("AB", bytes, length, 12));
  EXPECT_EQ(length, 2);
  EXPECT_EQ(bytes[0], 'A');
  EXPECT_EQ(bytes[1], 'B');
  for (int k = 2; k < 5; ++k) EXPECT_EQ(bytes[k], 0) << k;
  for (int k = 5; k < 12; ++k) EXPECT_EQ(bytes[k], 0xEE) << k;
}

}  // namespace
}  // namespace catprint
