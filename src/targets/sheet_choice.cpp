/*
 * Turns the label-sheet options into a SheetLayout, reads offsets into points and lists the
 * library's sheets. ApplySheetOptions stops at the first thing wrong and puts it in the choice's
 * error, which the caller has to test before using the layout: offset, fit and outlines are filled
 * in even then. The library is loaded anew by each call that needs it.
 */
#include "targets/sheet_choice.h"

#include <charconv>

#include "platform/byte_file.h"

namespace catprint::targets {
namespace {

constexpr std::size_t kNearestOffered = 5;

std::string NotInstalled() {
  return "no label-sheet templates: install the Debian package " +
         std::string(sheets::kTemplatesPackage) + " (apt-get install " +
         std::string(sheets::kTemplatesPackage) + ")";
}

// A figure with its unit: the points per unit, 0 when it has none.
std::optional<std::pair<double, double>> Figure(std::string_view text) {
  double per_unit = 0;
  if (text.ends_with("mm")) {
    per_unit = sheets::kPointsPerMm;
    text.remove_suffix(2);
  } else if (text.ends_with("in")) {
    per_unit = sheets::kPointsPerInch;
    text.remove_suffix(2);
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The number must use up the whole text: "2 mm" is refused for the space left before the unit.
  // The negated comparison also refuses nan, which from_chars reads without error, along with inf
  // and anything of 10,000 or more either way.
  if (error != std::errc{} || stop != end || text.empty() || !(std::abs(value) < 1e4)) {
    return std::nullopt;
  }
  return std::pair{value, per_unit};
}

}  // namespace

std::optional<std::pair<double, double>> ParseOffset(std::string_view text) {
  // Splits at the first comma; a second one lands in the y figure, which is then refused.
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = Figure(text.substr(0, comma));
  const auto y = Figure(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  // Settled before x, which borrows it: "2,-1mm" is in mm throughout, while "2mm,1" leaves y in
  // inches.
  const double y_unit = y->second != 0 ? y->second : sheets::kPointsPerInch;
  const double x_unit = x->second != 0 ? x->second : y_unit;
  return std::pair{x->first * x_unit, y->first * y_unit};
}

SheetChoice ApplySheetOptions(const SheetOptions& options, render::SheetLayout& layout) {
  SheetChoice choice;
  // With no offset given the layout keeps the one it had, whereas fit and outlines are overwritten
  // either way.
  if (options.offset) {
    layout.offset_x = options.offset->first;
    layout.offset_y = options.offset->second;
  }
  layout.fit = options.fit;
  layout.outlines = options.outlines;
  if (!options.sheet) {
    if (options.first_label) choice.error = "--first-label goes with --sheet";
    return choice;
  }
  const sheets::SheetLibrary library = sheets::LoadSheetLibrary();
  choice.notes = library.problems;
  // A sheet the settings file names is refused with its file and line.
  const std::string from = options.sheet_origin.empty() ? "" : options.sheet_origin + ": ";
  // Gives up early only if there is no sheet at all. With sheets but no system templates the name
  // is still looked up, and a miss adds the package to its message.
  if (!library.system_templates && library.sheets.empty()) {
    choice.error = from + "--sheet " + *options.sheet + ": " + NotInstalled();
    return choice;
  }
  const sheets::LabelSheet* sheet = sheets::FindSheet(library, *options.sheet);
  if (sheet == nullptr) {
    choice.error = from + "no label sheet named '" + *options.sheet + "'";
    const auto nearest = sheets::ClosestSheetNames(library, *options.sheet, kNearestOffered);
    for (std::size_t i = 0; i < nearest.size(); ++i) {
      choice.error += (i == 0 ? "; the nearest: " : ", ") + nearest[i];
    }
    if (!library.system_templates) choice.error += " (" + NotInstalled() + ")";
    return choice;
  }
  const int labels = sheet->LabelsPerSheet();
  const int first = options.first_label.value_or(1);
  // On a sheet of 30 labels, 1 and 30 pass while 0 and 31 are refused.
  if (first < 1 || first > labels) {
    choice.error = "--first-label " + std::to_string(first) +
                   " is past the sheet: " + sheet->Name() + " has labels 1 to " +
                   std::to_string(labels);
    return choice;
  }
  // Written only after the checks above, so a refused choice leaves the layout's labels and first
  // label as they were.
  layout.labels = *sheet;
  layout.first_label = first;
  return choice;
}

int ListSheets(const std::optional<std::string>& pattern,
               const std::optional<std::pair<double, double>>& label_size,
               std::vector<std::string>& notes) {
  const sheets::SheetLibrary library = sheets::LoadSheetLibrary();
  // Replaces whatever the caller had in notes.
  notes = library.problems;
  if (!library.system_templates) notes.push_back(NotInstalled());
  std::string out;
  int listed = 0;
  for (const sheets::LabelSheet& sheet : library.sheets) {
    // A sheet has to pass both filters; one that was not given lets it through.
    if (pattern && !sheets::SheetMatches(sheet, *pattern)) continue;
    if (label_size && !sheets::LabelSizeNear(sheet, label_size->first, label_size->second)) {
      continue;
    }
    out += sheets::SheetListingLine(sheet) + "\n";
    ++listed;
  }
  // The lines go out in one write, and its failure gives 1, the same status as no match.
  if (!platform::WriteStandardOutput(out)) return 1;
  return listed > 0 ? 0 : 1;
}

}  // namespace catprint::targets
