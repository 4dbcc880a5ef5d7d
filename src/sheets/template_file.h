// The label-sheet templates of one file in gLabels' XML format (glabels-data's templates and
// one's own in the same format), parsed with libxml2 from bytes the caller read, and the paper
// sizes of glabels-data's paper-sizes.xml.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/label_sheet.h"

namespace catprint::sheets {

// A paper by its id ("US-Letter"): its name and size in points.
struct PaperEntry {
  std::string name;  // "US Letter"
  double width = 0;
  double height = 0;
};
using PaperSizes = std::map<std::string, PaperEntry, std::less<>>;

// A template that is another's under a second part number: <Template brand="Avery"
// part="5096" equiv="5196"/>.
struct TemplateAlias {
  std::string brand;
  std::string part;
  std::string equiv;  // the part it is the same as, of the same brand
};

struct TemplateFile {
  std::vector<LabelSheet> sheets;
  std::vector<TemplateAlias> aliases;
  // One each: the file is no XML (nothing of it is kept), or a template of it was skipped (no
  // layout, a size that is no length); "FILE: ..." without the program's name, the names as
  // the file has them (platform/messages.h shows their control characters as escapes).
  std::vector<std::string> problems;
};

// A length as gLabels writes one: "2.75in", "210mm", "1.5cm", "2pc", "165.8pt" or points alone.
std::optional<double> ParseLength(std::string_view text);

// file_name only names the file in problems.
TemplateFile ReadTemplateFile(std::string_view bytes, const std::string& file_name,
                              const PaperSizes& papers);
// The papers of paper-sizes.xml; none when it is no XML.
PaperSizes ReadPaperSizes(std::string_view bytes);

}  // namespace catprint::sheets
