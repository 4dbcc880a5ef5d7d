#include "scan/volume_name.h"

#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/folder_tree.h"
#include "scan/dos_names.h"
#include "scan/dos_text.h"

namespace catprint::scan {
namespace {

constexpr std::size_t kLabelLength = 11;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// mountinfo writes blanks, tabs, line ends and backslashes in its fields as \ and three octal
// digits.
std::string OctalUnescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                 (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// udev names the links with every character that could harm a path as \x and two hex digits.
std::string HexUnescaped(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
      out += static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3]));
      i += 3;
      continue;
    }
    out += name[i];
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t blank = line.find(' ');
    if (blank != 0) fields.push_back(line.substr(0, blank));
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  return fields;
}

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// The source device of the last mount at dir (a later mount hides an earlier one) when it
// mounts the root of its file system, canonical; empty when there is none.
std::string MountSource(const std::string& dir, std::string_view mountinfo) {
  std::string source;
  while (!mountinfo.empty()) {
    const std::size_t end = mountinfo.find('\n');
    const std::vector<std::string_view> fields = Fields(mountinfo.substr(0, end));
    mountinfo = end == std::string_view::npos ? std::string_view() : mountinfo.substr(end + 1);
    // ID, parent ID, device, root, mount point, options, optional fields, "-", type, source.
    if (fields.size() < 10 || OctalUnescaped(fields[4]) != dir) continue;
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (dash + 2 >= fields.size()) continue;
    const std::string device = OctalUnescaped(fields[dash + 2]);
    source = fields[3] == "/" && device.starts_with('/') ? Canonical(device) : std::string();
  }
  return source;
}

}  // namespace

std::string VolumeNameOf(std::string_view text) {
  // A name typed as "GAMES:" has the colon every volume name gets.
  if (text.ends_with(':')) text.remove_suffix(1);
  std::string name;
  for (std::size_t pos = 0, length = 1; pos < text.size(); pos += length) {
    const int code = NextCp437(text, pos, length);
    const std::uint8_t upper = UpperCp437(static_cast<std::uint8_t>(code == kNoCode ? 0 : code));
    if (upper == ' ') {
      if (!name.empty()) name += ' ';
    } else {
      name += code != kNoCode && AllowedInName(upper) ? static_cast<char>(upper) : '_';
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.size() > kLabelLength) name.resize(kLabelLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? name : name + ':';
}

std::string NumberedVolumeName(std::string_view text, int number) {
  std::string name = VolumeNameOf(text);
  if (!name.empty()) name.pop_back();  // its ':'
  const std::string suffix = "-" + std::to_string(number);
  if (name.size() + suffix.size() > kLabelLength) name.resize(kLabelLength - suffix.size());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + suffix + ':';
}

std::string FileSystemLabel(const std::string& dir, std::string_view mountinfo,
                            const std::string& by_label_dir) {
  const std::string source = MountSource(dir, mountinfo);
  if (source.empty()) return {};
  std::vector<std::string> links;
  if (!platform::ReadFolderNames(by_label_dir, links)) return {};
  for (const std::string& link : links) {
    if (Canonical(by_label_dir + "/" + link) == source) return HexUnescaped(link);
  }
  return {};
}

}  // namespace catprint::scan
