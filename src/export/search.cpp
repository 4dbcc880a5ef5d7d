#include "export/search.h"

#include "catalog/entry_list.h"
#include "formats/cp437.h"
#include "masks/masks.h"
#include "text/text.h"

namespace catprint {
namespace {

std::optional<std::string> UpperCaseCp437(std::string_view typed) {
  const auto bytes = formats::Utf8ToCp437(typed);
  if (!bytes) return std::nullopt;
  return UpperCase(*bytes);
}

class Search : public OutlineVisitor {
 public:
  Search(const FindMatcher& matcher, std::string_view line_prefix, OutputSink& sink)
      : matcher_(matcher), prefix_(line_prefix), out_(sink) {}

  void Item(const OutlineItem& item) override {
    if (!matcher_.Matches(item)) return;
    ++matches_;
    std::string& out = out_.Text();
    out += prefix_;
    AppendText(out, item.Path(path_), shown_);
    out += '\t';
    AppendSize(out, item.entry.Size);
    out += '\t';
    AppendDate(out, item.entry.Date);
    out += '\t';
    AppendText(out, item.Comment(), shown_);
    out += '\n';
    out_.Pass();
  }
  void Enter(const OutlineItem&) override {}
  void Leave(const OutlineItem&) override {}
  bool VolumeDone(int, int) override { return !out_.Failed(); }

  FindResult Finish() { return {matches_, !out_.Flush()}; }

 private:
  const FindMatcher& matcher_;
  std::string_view prefix_;
  OutputBuffer out_;
  const EscapeTable shown_{EscapeTable::Controls::kShown};
  std::string path_;
  std::uint64_t matches_ = 0;
};

}  // namespace

FindMatcher::FindMatcher(const FindQuery& query)
    : pattern_(UpperCaseCp437(query.pattern)),
      comment_given_(query.comment.has_value()),
      free_bytes_(query.free_bytes) {
  if (query.comment) comment_ = UpperCaseCp437(*query.comment);
  if (pattern_ && !pattern_->empty() && (*pattern_)[0] != '*' && (*pattern_)[0] != '?') {
    first_ = (*pattern_)[0];
  }
}

bool FindMatcher::Matches(const OutlineItem& item) const {
  if (!pattern_) return false;
  const std::string_view name = item.entry.Name.View();
  // A pattern that starts with a letter or digit matches only names that start with it: most
  // names fail here, before the matcher.
  if (first_ != 0 && (name.empty() || formats::UpperLetter(name[0]) != first_)) return false;
  // A name holds at most 12 characters: upper-cased here, without making a string.
  char upper[formats::kNameLength];
  for (std::size_t i = 0; i < name.size(); ++i) upper[i] = formats::UpperLetter(name[i]);
  if (!MatchMask(std::string_view(upper, name.size()), *pattern_)) return false;
  if (comment_given_ && (!comment_ || item.stray || !CommentHolds(item.entry, *comment_))) {
    return false;
  }
  return !free_bytes_ || (item.kind == EntryKind::kVolume && item.entry.Size >= *free_bytes_);
}

std::string CatalogueLinePrefix(std::string_view catalog_name) {
  std::string prefix;
  AppendUtf8Text(prefix, catalog_name, EscapeTable(EscapeTable::Controls::kShown));
  prefix += '\t';
  return prefix;
}

FindResult FindEntries(const CatalogEntry& root, const FindQuery& query,
                       std::string_view line_prefix, OutputSink& sink) {
  const FindMatcher matcher(query);
  Search search(matcher, line_prefix, sink);
  WalkOutline(root, search);
  return search.Finish();
}

}  // namespace catprint
