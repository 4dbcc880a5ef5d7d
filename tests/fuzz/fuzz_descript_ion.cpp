// The DESCRIPT.ION reader on arbitrary files. The input is the names asked for, each ended by a
// NUL, an empty one ending them, then a byte that sets the size of the blocks the file is fed in,
// then the file. The descriptions must be those a reader that holds the whole file finds (the
// oracle below), whatever the blocks; each is one asked for, at most 80 characters long, without
// a line end. Whether the file is UTF-8 is checked against the standard's table of well-formed
// sequences.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "formats/catalog_line.h"
#include "formats/utf8.h"
#include "fuzz_check.h"
#include "scan/byte_source.h"
#include "scan/descript_ion.h"
#include "scan/dos_text.h"

namespace catprint::scan {
namespace {

// Well-formed UTF-8 by the table of the Unicode standard (its table 3-7): the second byte's range
// depends on the first, the others are 80..BF.
bool WellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead <= 0x7F) {
      more = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (int k = 1; k <= more; ++k, low = 0x80, high = 0xBF) {
      if (i + k >= text.size()) return false;
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (byte < low || byte > high) return false;
    }
    i += 1 + static_cast<std::size_t>(more);
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The descriptions of the names, from the whole text at once.
Descriptions WholeFileDescriptions(std::string_view text, const std::vector<std::string>& names) {
  std::unordered_set<std::string> wanted;
  for (const std::string& name : names) wanted.insert(DescriptionKey(name));
  Descriptions descriptions;
  const bool utf8 = formats::IsUtf8(text);
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string_view name;
    if (line.starts_with('"')) {
      const std::size_t close = line.find('"', 1);
      if (close == std::string_view::npos) continue;
      name = line.substr(1, close - 1);
      line.remove_prefix(close + 1);
    } else {
      std::size_t stop = 0;
      while (stop < line.size() && !IsBlank(line[stop])) ++stop;
      name = line.substr(0, stop);
      line.remove_prefix(stop);
    }
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    if (name.empty() || line.empty() || !wanted.contains(DescriptionKey(name))) continue;
    descriptions.try_emplace(DescriptionKey(name),
                             CommentText(line, utf8, formats::kCommentLength));
  }
  return descriptions;
}

}  // namespace
}  // namespace catprint::scan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint::scan;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names;
  for (;;) {
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    const std::string_view name = input.substr(0, nul);
    input.remove_prefix(nul + 1);
    if (name.empty()) break;
    names.emplace_back(name);
  }
  if (input.empty()) return 0;
  const std::size_t block = 1 + static_cast<unsigned char>(input.front());
  const std::string_view file = input.substr(1);

  FUZZ_CHECK(catprint::formats::IsUtf8(file) == WellFormedUtf8(file));
  const Descriptions expected = WholeFileDescriptions(file, names);
  DescriptionReader reader(names);
  for (std::size_t at = 0; at < file.size(); at += block) reader.Feed(file.substr(at, block));
  const Descriptions found = reader.Finish();
  FUZZ_CHECK(found == expected);
  MemoryBytes bytes(file);
  std::string problem;
  FUZZ_CHECK(ReadDescriptions(bytes, names, problem) == expected && problem.empty());
  for (const auto& [name, description] : found) {
    FUZZ_CHECK(!description.empty() && description.size() <= 80);
    FUZZ_CHECK(description.find_first_of("\r\n") == std::string::npos);
  }
  return 0;
}
