#include "scan/descript_ion.h"

#include "scan/dos_text.h"

namespace catprint::scan {
namespace {

constexpr std::size_t kCommentLength = 80;

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

bool IsDescriptionFile(std::string_view name) {
  return AsciiUpper(name) == kDescriptionFile;
}

Descriptions ParseDescriptions(std::string_view text) {
  Descriptions descriptions;
  const bool utf8 = IsUtf8(text);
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
    if (name.empty() || line.empty()) continue;
    // The first line for a name counts, as DOS reads the file from the top.
    descriptions.try_emplace(AsciiUpper(name), CommentText(line, utf8, kCommentLength));
  }
  return descriptions;
}

std::string_view DescriptionOf(const Descriptions& descriptions, std::string_view linux_name,
                               std::string_view dos_name) {
  if (descriptions.empty()) return {};
  auto it = descriptions.find(AsciiUpper(linux_name));
  if (it == descriptions.end()) it = descriptions.find(std::string(dos_name));
  return it == descriptions.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace catprint::scan
