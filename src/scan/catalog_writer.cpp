#include "scan/catalog_writer.h"

#include <charconv>
#include <string_view>

namespace catprint::scan {
namespace {

constexpr std::string_view kNoTime = "          ";
constexpr std::size_t kNameLength = 12;

struct Line {
  std::uint8_t attr;
  std::int64_t size;
  std::uint16_t date;
  std::string_view extra;  // ten characters
  std::string_view comment;
  bool has_comment;
  bool more;
  bool children;
  std::string_view name;
};

void AppendNumber(std::int64_t value, std::string& out) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
  out += ' ';
}

// The entry line: lead, attribute, size and date, a blank, the ten extra characters, the comment,
// next and child flags, the name; then the comment line.
void AppendLine(std::int32_t lead, const Line& line, std::string& out) {
  AppendNumber(lead, out);
  AppendNumber(line.attr, out);
  AppendNumber(line.size, out);
  AppendNumber(line.date, out);
  out += line.extra;
  out += line.has_comment ? 'T' : 'F';
  out += line.more ? 'T' : 'F';
  out += line.children ? 'T' : 'F';
  out += line.name.substr(0, kNameLength);
  out += "\r\n";
  if (line.has_comment) out.append(line.comment).append("\r\n");
}

}  // namespace

void AppendVolumeText(const Volume& volume, std::int32_t lead, bool more, std::string& out) {
  AppendLine(lead,
             {kVolumeAttr,
              volume.free_bytes,
              volume.date,
              kNoTime,
              {},
              false,
              more,
              !volume.folders.empty(),
              volume.name},
             out);
  for (std::size_t f = 0; f < volume.folders.size(); ++f) {
    const Folder& folder = volume.folders[f];
    const std::size_t slash = folder.path.rfind('\\');
    const std::string_view name =
        std::string_view(folder.path).substr(slash == std::string::npos ? 0 : slash + 1);
    AppendLine(lead,
               {kDirectoryAttr, -1, folder.date, kNoTime, folder.path, true,
                f + 1 < volume.folders.size(), !folder.entries.empty(), name},
               out);
    for (std::size_t e = 0; e < folder.entries.size(); ++e) {
      const ListedEntry& entry = folder.entries[e];
      const std::string time =
          (entry.attr & kDirectoryAttr) != 0 ? std::string(kNoTime) : TimeText(entry.stamp.time);
      AppendLine(lead,
                 {entry.attr, entry.size, entry.stamp.date, time, entry.comment,
                  !entry.comment.empty(), e + 1 < folder.entries.size(), false, entry.name},
                 out);
    }
  }
}

}  // namespace catprint::scan
