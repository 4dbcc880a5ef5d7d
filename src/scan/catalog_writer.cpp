#include "scan/catalog_writer.h"

#include <string_view>

#include "formats/catalog_line.h"
#include "formats/dos_date.h"

namespace catprint::scan {
namespace {

// The entry line, then the comment line when there is a comment.
void AppendLine(const formats::EntryLine& line, std::string_view comment, std::string& out) {
  formats::AppendEntryLine(line, out);
  if (line.comment) formats::AppendCommentLine(comment, out);
}

}  // namespace

void AppendVolumeText(const Volume& volume, std::int32_t lead, bool more, std::string& out) {
  AppendLine({.lead = lead,
              .attr = kVolumeAttr,
              .size = static_cast<double>(volume.free_bytes),
              .date = volume.date,
              .extra_text = formats::kBlankExtraText,
              .comment = !volume.comment.empty(),
              .next = more,
              .child = !volume.folders.empty(),
              .name = volume.name},
             volume.comment, out);
  for (std::size_t f = 0; f < volume.folders.size(); ++f) {
    const Folder& folder = volume.folders[f];
    const std::size_t slash = folder.path.rfind('\\');
    const std::string_view name =
        std::string_view(folder.path).substr(slash == std::string::npos ? 0 : slash + 1);
    AppendLine({.lead = lead,
                .attr = kDirectoryAttr,
                .size = -1,
                .date = folder.date,
                .extra_text = formats::kBlankExtraText,
                .comment = true,
                .next = f + 1 < volume.folders.size(),
                .child = !folder.entries.empty(),
                .name = name},
               folder.path, out);
    for (std::size_t e = 0; e < folder.entries.size(); ++e) {
      const ListedEntry& entry = folder.entries[e];
      const std::string time = (entry.attr & kDirectoryAttr) != 0
                                   ? std::string(formats::kBlankExtraText)
                                   : formats::DosTimeText(entry.stamp.time);
      AppendLine({.lead = lead,
                  .attr = entry.attr,
                  .size = static_cast<double>(entry.size),
                  .date = entry.stamp.date,
                  .extra_text = time,
                  .comment = !entry.comment.empty(),
                  .next = e + 1 < folder.entries.size(),
                  .child = false,
                  .name = entry.name},
                 entry.comment, out);
    }
  }
}

}  // namespace catprint::scan
