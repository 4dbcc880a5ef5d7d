#include "scan/descript_ion.h"

#include <algorithm>
#include <cstring>

#include "formats/ascii_case.h"
#include "formats/catalog_line.h"
#include "scan/dos_text.h"

namespace catprint::scan {
namespace {

// A comment's characters take at most four bytes each, in UTF-8.
constexpr std::size_t kHeldBytes = 4 * formats::kCommentLength;
constexpr std::size_t kBlockBytes = 64 * 1024;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Where the first line end at or after from stands in bytes; its size when there is none.
std::size_t LineEndFrom(std::string_view bytes, std::size_t from) {
  const char* start = bytes.data() + from;
  const std::size_t left = bytes.size() - from;
  const void* cr = std::memchr(start, '\r', left);
  const std::size_t before_cr = cr != nullptr ? static_cast<const char*>(cr) - start : left;
  const void* lf = std::memchr(start, '\n', before_cr);
  return from + (lf != nullptr ? static_cast<const char*>(lf) - start : before_cr);
}

}  // namespace

std::string DescriptionKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = formats::UpperLetter(c);
  return key;
}

bool IsDescriptionFile(std::string_view name) {
  return formats::SameInAnyCase(name, kDescriptionFile);
}

DescriptionReader::DescriptionReader(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    names_.insert(DescriptionKey(name));
    longest_name_ = std::max(longest_name_, name.size());
  }
}

void DescriptionReader::Feed(std::string_view bytes) {
  utf8_.Feed(bytes);
  // Where the name's bytes in this block start; a name begun in an earlier block is in name_.
  std::size_t name_from = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (IsLineEnd(c)) {
      EndLine();
      continue;
    }
    switch (part_) {
      case Part::kLineStart:
        part_ = c == '"' ? Part::kQuotedName : Part::kName;
        name_from = c == '"' ? i + 1 : i;
        if (c == '"') break;
        [[fallthrough]];
      case Part::kName:
      case Part::kQuotedName:
        if (part_ == Part::kName ? IsBlank(c) : c == '"') {
          EndName(bytes.substr(name_from, i - name_from));
        } else if (name_.size() + (i + 1 - name_from) > longest_name_) {
          // A name longer than any asked for is none of them.
          part_ = Part::kIgnored;
        }
        break;
      case Part::kGap:
        if (IsBlank(c)) break;
        part_ = Part::kDescription;
        [[fallthrough]];
      case Part::kDescription:
        if (description_.size() < kHeldBytes) {
          description_ += c;
        } else if (!IsBlank(c)) {
          description_goes_on_ = true;
          part_ = Part::kIgnored;
        }
        break;
      case Part::kIgnored:
        i = LineEndFrom(bytes, i) - 1;
        break;
    }
  }
  if (part_ == Part::kName || part_ == Part::kQuotedName) name_.append(bytes.substr(name_from));
}

// Only the description of a name asked for, and not described before, is read.
void DescriptionReader::EndName(std::string_view rest) {
  name_ = DescriptionKey(name_.append(rest));
  const bool wanted = !name_.empty() && names_.contains(name_) && !found_.contains(name_);
  part_ = wanted ? Part::kGap : Part::kIgnored;
}

void DescriptionReader::EndLine() {
  if (!description_.empty()) {
    // Blanks at the end of a line are no part of its description.
    if (!description_goes_on_) {
      while (IsBlank(description_.back())) description_.pop_back();
    }
    found_.emplace(name_, description_);
  }
  part_ = Part::kLineStart;
  name_.clear();
  description_.clear();
  description_goes_on_ = false;
}

Descriptions DescriptionReader::Finish() {
  EndLine();
  const bool utf8 = utf8_.Valid();
  Descriptions descriptions;
  for (const auto& [name, text] : found_) {
    descriptions.emplace(name, CommentText(text, utf8, formats::kCommentLength));
  }
  return descriptions;
}

Descriptions ReadDescriptions(ByteSource& file, const std::vector<std::string>& names,
                              std::string& problem) {
  problem.clear();
  DescriptionReader reader(names);
  std::string block(static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, file.Size())),
                    '\0');
  for (std::uint64_t offset = 0;;) {
    const long got =
        file.ReadAt(offset, reinterpret_cast<unsigned char*>(block.data()), block.size());
    if (got < 0) {
      problem = "read as far as byte " + std::to_string(offset) + ": " + file.Failure();
      break;
    }
    if (got == 0) {
      if (offset < file.Size()) {
        problem = "cut short: " + std::to_string(offset) + " of its " +
                  std::to_string(file.Size()) + " bytes read";
      }
      break;
    }
    reader.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)));
    offset += static_cast<std::uint64_t>(got);
  }
  return reader.Finish();
}

std::string_view DescriptionOf(const Descriptions& descriptions, std::string_view linux_name,
                               std::string_view dos_name) {
  if (descriptions.empty()) return {};
  auto it = descriptions.find(DescriptionKey(linux_name));
  if (it == descriptions.end()) it = descriptions.find(std::string(dos_name));
  return it == descriptions.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace catprint::scan
