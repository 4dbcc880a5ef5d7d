#include "scan/descript_ion.h"

#include <algorithm>

namespace catprint::scan {
namespace {

constexpr std::size_t kCommentLength = 80;
// A comment's characters take at most four bytes each, in UTF-8.
constexpr std::size_t kHeldBytes = 4 * kCommentLength;
constexpr std::size_t kBlockBytes = 64 * 1024;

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

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

bool IsDescriptionFile(std::string_view name) {
  return AsciiUpper(name) == kDescriptionFile;
}

DescriptionReader::DescriptionReader(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    names_.insert(AsciiUpper(name));
    longest_name_ = std::max(longest_name_, name.size());
  }
}

void DescriptionReader::Feed(std::string_view bytes) {
  utf8_.Feed(bytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (IsLineEnd(c)) {
      EndLine();
      continue;
    }
    switch (part_) {
      case Part::kLineStart:
        if (c == '"') {
          part_ = Part::kQuotedName;
          break;
        }
        part_ = Part::kName;
        [[fallthrough]];
      case Part::kName:
        if (IsBlank(c)) {
          EndName();
        } else {
          AddToName(c);
        }
        break;
      case Part::kQuotedName:
        if (c == '"') {
          EndName();
        } else {
          AddToName(c);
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
        while (i + 1 < bytes.size() && !IsLineEnd(bytes[i + 1])) ++i;
        break;
    }
  }
}

void DescriptionReader::AddToName(char c) {
  if (name_.size() < longest_name_) {
    name_ += c;
  } else {
    name_too_long_ = true;
  }
}

// Only the description of a name asked for, and not described before, is read.
void DescriptionReader::EndName() {
  name_ = AsciiUpper(name_);
  const bool wanted =
      !name_.empty() && !name_too_long_ && names_.contains(name_) && !found_.contains(name_);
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
  name_too_long_ = false;
  description_.clear();
  description_goes_on_ = false;
}

Descriptions DescriptionReader::Finish() {
  EndLine();
  const bool utf8 = utf8_.Valid();
  Descriptions descriptions;
  for (const auto& [name, text] : found_) {
    descriptions.emplace(name, CommentText(text, utf8, kCommentLength));
  }
  return descriptions;
}

Descriptions ReadDescriptions(ByteSource& file, const std::vector<std::string>& names,
                              std::string& problem) {
  problem.clear();
  DescriptionReader reader(names);
  std::string block(kBlockBytes, '\0');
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
  auto it = descriptions.find(AsciiUpper(linux_name));
  if (it == descriptions.end()) it = descriptions.find(std::string(dos_name));
  return it == descriptions.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace catprint::scan
