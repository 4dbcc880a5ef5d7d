#include "export/search.h"

#include <charconv>

#include "catalog/entry_list.h"
#include "formats/cp437.h"
#include "formats/dos_date.h"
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

// A whole number of bytes with K, M or G after it.
std::optional<double> ParseSize(std::string_view text) {
  double unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
      case 'k':
        unit = 1024.0;
        break;
      case 'M':
      case 'm':
        unit = 1024.0 * 1024;
        break;
      case 'G':
      case 'g':
        unit = 1024.0 * 1024 * 1024;
        break;
    }
    if (unit != 1) text.remove_suffix(1);
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return static_cast<double>(value) * unit;
}

// A day as YYYY-MM-DD that exists.
std::optional<formats::DosDate> ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  formats::DosDate day;
  const auto number = [&](std::size_t at, std::size_t length, int& value) {
    const char* const first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + length, value);
    return error == std::errc{} && end == first + length && value >= 0;
  };
  if (!number(0, 4, day.year) || !number(5, 2, day.month) || !number(8, 2, day.day) ||
      day.year < 1 || !IsDay(day.year, day.month, day.day)) {
    return std::nullopt;
  }
  return day;
}

// The text before and after "..".
bool SplitRange(std::string_view text, std::string_view& low, std::string_view& high) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos || text == "..") return false;
  low = text.substr(0, dots);
  high = text.substr(dots + 2);
  return true;
}

}  // namespace

std::optional<SizeRange> ParseSizeRange(std::string_view text) {
  std::string_view low, high;
  if (!SplitRange(text, low, high)) return std::nullopt;
  SizeRange range;
  if (!low.empty() && !(range.min = ParseSize(low))) return std::nullopt;
  if (!high.empty() && !(range.max = ParseSize(high))) return std::nullopt;
  return range;
}

std::optional<DateRange> ParseDateRange(std::string_view text) {
  std::string_view low, high;
  if (!SplitRange(text, low, high)) return std::nullopt;
  DateRange range;
  if (!low.empty()) {
    const auto day = ParseDay(low);
    if (!day) return std::nullopt;
    // Before 1980 every DOS date is after it; after 2107 none is (none reaches UINT16_MAX).
    if (day->year > formats::kLastDosYear) {
      range.first = UINT16_MAX;
    } else if (day->year >= formats::kFirstDosYear) {
      range.first = formats::PackDosDate(*day);
    }
  }
  if (!high.empty()) {
    const auto day = ParseDay(high);
    if (!day) return std::nullopt;
    if (day->year < formats::kFirstDosYear) {
      range.last = 0;
    } else if (day->year <= formats::kLastDosYear) {
      range.last = formats::PackDosDate(*day);
    }
  }
  return range;
}

FindMatcher::FindMatcher(const FindQuery& query)
    : pattern_(UpperCaseCp437(query.pattern)),
      comment_given_(query.comment.has_value()),
      free_bytes_(query.free_bytes),
      size_(query.size),
      date_(query.date) {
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
  if (free_bytes_ && (item.kind != EntryKind::kVolume || item.entry.Size < *free_bytes_)) {
    return false;
  }
  if (size_) {
    const double size = item.entry.Size;
    if (item.kind == EntryKind::kVolume || item.kind == EntryKind::kFolder || !HasSize(size) ||
        (size_->min && size < *size_->min) || (size_->max && size > *size_->max)) {
      return false;
    }
  }
  if (date_) {
    const std::uint16_t date = item.entry.Date;
    if (!IsDate(date) || (date_->first && date < *date_->first) ||
        (date_->last && date > *date_->last)) {
      return false;
    }
  }
  return true;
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
