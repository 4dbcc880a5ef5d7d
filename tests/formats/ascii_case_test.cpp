#include "formats/ascii_case.h"

#include <gtest/gtest.h>

namespace catprint::formats {
namespace {

TEST(AnyCaseTest, OnlyAsciiLettersTakeEitherCase) {
  struct Case {
    const char* name;
    const char* upper;
    bool same;
  };
  const Case cases[] = {
      {"DESCRIPT.ION", "DESCRIPT.ION", true},
      {"descript.ion", "DESCRIPT.ION", true},
      {"Descript.Ion", "DESCRIPT.ION", true},
      {"DESCRIPT.IO", "DESCRIPT.ION", false},
      {"DESCRIPT.IONS", "DESCRIPT.ION", false},
      {"{", "[", false},        // no letters, 32 apart
      {"`", "@", false},        // neither
      {"\x87", "\x80", false},  // PC letters keep their case: ç is not Ç
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SameInAnyCase(c.name, c.upper), c.same);
  }
}

}  // namespace
}  // namespace catprint::formats
