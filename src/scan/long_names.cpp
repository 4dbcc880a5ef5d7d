#include "scan/long_names.h"

#include <algorithm>

#include "formats/ascii_case.h"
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
  if (formats::SameInAnyCase(long_name, dos_name)) return {};
  // An ASCII name whose DOS name is it in some letter case is that DOS name in ASCII case; any
  // other name is asked of the rules that made its DOS name.
  const bool ascii = std::all_of(long_name.begin(), long_name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && IsNameInAnyCase(dos_name, long_name)) return {};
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
