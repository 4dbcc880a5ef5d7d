#include "scan/long_names.h"

#include "formats/catalog_line.h"
#include "formats/utf8.h"
#include "scan/dos_names.h"
#include "scan/dos_text.h"

namespace catprint::scan {

std::optional<LongNames> LongNamesFrom(std::string_view text) {
  if (text == "comment") return LongNames::kComment;
  if (text == "none") return LongNames::kNone;
  return std::nullopt;
}

std::string LongNameOf(std::string_view long_name, std::string_view dos_name) {
  if (long_name == dos_name || IsNameInAnyCase(dos_name, long_name)) return {};
  return CommentText(long_name, formats::IsUtf8(long_name), formats::kCommentLength);
}

void CarryLongNames(Volume& volume, LongNames long_names) {
  if (long_names != LongNames::kComment) return;
  for (Folder& folder : volume.folders) {
    for (ListedEntry& entry : folder.entries) {
      if (entry.comment.empty()) entry.comment = std::move(entry.long_name);
    }
  }
}

}  // namespace catprint::scan
