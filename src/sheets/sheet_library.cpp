#include "sheets/sheet_library.h"

#include <fnmatch.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "formats/ascii_case.h"
#include "platform/byte_file.h"
#include "platform/messages.h"
#include "platform/user_folders.h"

namespace catprint::sheets {
namespace {

constexpr double kSizeSlack = kPointsPerInch / 32;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = formats::LowerLetter(c);
  return lower;
}

// The name as it is compared: lower case, blanks and '-' alike.
std::string Key(std::string_view name) {
  std::string key = Lower(name);
  for (char& c : key) {
    if (c == ' ') c = '-';
  }
  return key;
}

std::string KeyOf(const LabelSheet& sheet) {
  return Key(sheet.brand + "-" + sheet.part);
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string ShapeWord(LabelShape shape) {
  switch (shape) {
    case LabelShape::kRectangle:
      return "";
    case LabelShape::kRound:
      return " round";
    case LabelShape::kEllipse:
      return " oval";
    case LabelShape::kCd:
      return " CD";
  }
  return "";
}

std::string LabelSizeText(const LabelSheet& sheet) {
  return InchesText(sheet.label_width, sheet.label_height) + ShapeWord(sheet.shape);
}

}  // namespace

SheetLibrary BuildSheetLibrary(const PaperSizes& papers, const std::vector<TemplateSource>& files) {
  SheetLibrary library;
  std::map<std::string, LabelSheet> by_key;
  std::vector<TemplateAlias> aliases;
  for (const TemplateSource& source : files) {
    TemplateFile file = ReadTemplateFile(source.bytes, source.path, papers);
    for (LabelSheet& sheet : file.sheets) by_key[KeyOf(sheet)] = std::move(sheet);
    aliases.insert(aliases.end(), file.aliases.begin(), file.aliases.end());
    library.problems.insert(library.problems.end(), file.problems.begin(), file.problems.end());
  }
  // An alias may name another alias: each round settles those whose sheet is known by then.
  for (bool settled = true; settled && !aliases.empty();) {
    settled = false;
    std::erase_if(aliases, [&](const TemplateAlias& alias) {
      const auto same = by_key.find(Key(alias.brand + "-" + alias.equiv));
      if (same == by_key.end()) return false;
      LabelSheet sheet = same->second;
      sheet.part = alias.part;
      by_key.try_emplace(KeyOf(sheet), std::move(sheet));
      settled = true;
      return true;
    });
  }
  for (auto& [key, sheet] : by_key) library.sheets.push_back(std::move(sheet));
  return library;
}

SheetLibrary LoadSheetLibrary() {
  std::vector<TemplateSource> files;
  std::vector<std::string> unreadable;
  auto add = [&](const std::string& path) {
    TemplateSource source{path, {}};
    std::string reason;
    if (platform::ReadWholeFile(path, source.bytes, reason)) {
      files.push_back(std::move(source));
    } else {
      unreadable.push_back(path + ": " + reason + ": skipped");
    }
  };
  const std::string system = platform::LabelTemplatesFolder();
  PaperSizes papers;
  if (std::string bytes, reason;
      platform::ReadWholeFile(system + "/paper-sizes.xml", bytes, reason)) {
    papers = ReadPaperSizes(bytes);
  }
  for (const std::string& path : platform::FilesEndingIn(system, "-templates.xml")) add(path);
  const std::string own = platform::UserDataFolder();
  if (!own.empty()) {
    for (const std::string& path : platform::FilesEndingIn(own + "/templates", ".xml")) add(path);
  }
  SheetLibrary library = BuildSheetLibrary(papers, files);
  library.system_templates = platform::IsFolder(system);
  library.problems.insert(library.problems.begin(), unreadable.begin(), unreadable.end());
  return library;
}

std::string SheetWord(const LabelSheet& sheet) {
  std::string word = sheet.brand + "-" + sheet.part;
  std::replace(word.begin(), word.end(), ' ', '-');
  return word;
}

const LabelSheet* FindSheet(const SheetLibrary& library, std::string_view name) {
  const std::string key = Key(name);
  for (const LabelSheet& sheet : library.sheets) {
    if (KeyOf(sheet) == key) return &sheet;
  }
  return nullptr;
}

std::vector<std::string> ClosestSheetNames(const SheetLibrary& library, std::string_view name,
                                           std::size_t count) {
  const std::string key = Key(name);
  std::vector<std::pair<std::size_t, const LabelSheet*>> ranked;
  for (const LabelSheet& sheet : library.sheets) {
    const std::string other = KeyOf(sheet);
    const bool holds = !key.empty() && other.find(key) != std::string::npos;
    ranked.push_back({holds ? 0 : 1 + EditDistance(key, other), &sheet});
  }
  const std::size_t n = std::min(count, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n), ranked.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) names.push_back(SheetWord(*ranked[i].second));
  return names;
}

bool SheetMatches(const LabelSheet& sheet, std::string_view pattern) {
  const std::string wanted = Lower(pattern);
  const bool wild = wanted.find_first_of("*?[") != std::string::npos;
  const std::string fields[] = {Lower(SheetWord(sheet)),
                                Lower(sheet.Name()),
                                Lower(sheet.paper_name),
                                Lower(LabelSizeText(sheet)),
                                std::to_string(sheet.LabelsPerSheet()),
                                Lower(sheet.description)};
  for (const std::string& field : fields) {
    if (wild ? ::fnmatch(wanted.c_str(), field.c_str(), 0) == 0
             : field.find(wanted) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool LabelSizeNear(const LabelSheet& sheet, double width, double height) {
  return std::abs(sheet.label_width - width) <= kSizeSlack &&
         std::abs(sheet.label_height - height) <= kSizeSlack;
}

std::optional<std::pair<double, double>> ParseLabelSize(std::string_view text) {
  double unit = kPointsPerInch;
  if (text.ends_with("mm")) {
    unit = kPointsPerMm;
    text.remove_suffix(2);
  } else if (text.ends_with("in")) {
    text.remove_suffix(2);
  }
  const auto by = text.find('x');
  if (by == std::string_view::npos) return std::nullopt;
  double sides[2];
  const std::string_view parts[2] = {text.substr(0, by), text.substr(by + 1)};
  for (int i = 0; i < 2; ++i) {
    const char* end = parts[i].data() + parts[i].size();
    const auto [stop, error] = std::from_chars(parts[i].data(), end, sides[i]);
    if (error != std::errc{} || stop != end || !(sides[i] > 0)) return std::nullopt;
  }
  return std::pair{sides[0] * unit, sides[1] * unit};
}

std::string SheetListingLine(const LabelSheet& sheet) {
  char line[512];
  std::snprintf(line, sizeof line, "%-26s %-12s %-22s %3d  %s", SheetWord(sheet).c_str(),
                sheet.paper_name.c_str(), LabelSizeText(sheet).c_str(), sheet.LabelsPerSheet(),
                sheet.description.c_str());
  std::string text = line;
  text.erase(text.find_last_not_of(' ') + 1);
  // One's own templates may hold anything: a control code never reaches the terminal.
  return platform::TerminalSafe(text);
}

}  // namespace catprint::sheets
