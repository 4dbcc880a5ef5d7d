// Every label sheet the machine knows: glabels-data's templates (its folder and paper-sizes.xml)
// and one's own in $XDG_DATA_HOME/catprint/templates/*.xml, which take the place of a system
// template of the same name. Found by name, listed, filtered by a pattern or a label size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/label_sheet.h"
#include "sheets/template_file.h"

namespace catprint::sheets {

// The Debian package of the system's templates.
inline constexpr std::string_view kTemplatesPackage = "glabels-data";

struct SheetLibrary {
  std::vector<LabelSheet> sheets;  // in name order
  // One line each for a file or template skipped (template_file.h), without the program's name.
  std::vector<std::string> problems;
  // Whether glabels-data's folder was there.
  bool system_templates = false;
};

// A template file's path and bytes.
struct TemplateSource {
  std::string path;
  std::string bytes;
};

// The library of the files, in order: a later sheet of the same name replaces an earlier one;
// an alias takes the sheet of its brand and equiv part wherever it is.
SheetLibrary BuildSheetLibrary(const PaperSizes& papers, const std::vector<TemplateSource>& files);
// The machine's: glabels-data's folder, then the user's.
SheetLibrary LoadSheetLibrary();

// A sheet's name as one word: "Avery-5196" (blanks become '-').
std::string SheetWord(const LabelSheet& sheet);
// The sheet named brand and part in any case, with a blank or '-' between them ("avery-5196",
// "Avery 5196"); none when there is none.
const LabelSheet* FindSheet(const SheetLibrary& library, std::string_view name);
// Up to count names (SheetWord) nearest the one asked for: those that hold it first, then by
// how few letters differ.
std::vector<std::string> ClosestSheetNames(const SheetLibrary& library, std::string_view name,
                                           std::size_t count);

// Whether the pattern (letters in any case; '*' and '?' as in file names, else a part of the
// text) is found in the sheet's name, paper, label size, count or description.
bool SheetMatches(const LabelSheet& sheet, std::string_view pattern);
// Whether the labels are width × height points, give or take 1/32 inch each way.
bool LabelSizeNear(const LabelSheet& sheet, double width, double height);
// "2.75x2.75" (inches) or "70x37mm": width and height in points; none when it is neither.
std::optional<std::pair<double, double>> ParseLabelSize(std::string_view text);
// One line of the listing: name, paper, label size, labels per sheet, description.
std::string SheetListingLine(const LabelSheet& sheet);

}  // namespace catprint::sheets
