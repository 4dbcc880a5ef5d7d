// The label-sheet template reader on arbitrary files, as one's own templates folder may hold
// them: every sheet it keeps must be one a form can be placed on (a size, labels on the sheet's
// grid), every problem names the file and is one line as a message shows it, and its listing
// line is one line too.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/messages.h"
#include "sheets/label_sheet.h"
#include "sheets/sheet_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace catprint::sheets;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const PaperSizes papers = ReadPaperSizes(bytes);
  const SheetLibrary library = BuildSheetLibrary(papers, {{"own.xml", bytes}});
  for (const std::string& problem : library.problems) {
    FUZZ_CHECK(problem.starts_with("own.xml: "));
    FUZZ_CHECK(catprint::platform::TerminalSafe(problem).find('\n') == std::string::npos);
  }
  for (const LabelSheet& sheet : library.sheets) {
    FUZZ_CHECK(sheet.label_width > 0 && sheet.label_height > 0);
    FUZZ_CHECK(sheet.paper_width > 0 && sheet.paper_height > 0);
    FUZZ_CHECK(!sheet.grids.empty());
    FUZZ_CHECK(FindSheet(library, SheetWord(sheet)) != nullptr);
    const std::int64_t per_sheet = sheet.LabelsPerSheet();
    if (per_sheet <= 0) continue;  // a count past int: nothing is placed on such a sheet
    for (std::int64_t form = 0; form < 3; ++form) {
      const LabelPlace place = PlaceOfForm(sheet, form, 1);
      FUZZ_CHECK(place.label >= 0 && place.label < per_sheet);
    }
    std::string refusal;
    const auto on_label = PlaceFormOnLabel(sheet, 72, 72, true, refusal);
    FUZZ_CHECK(on_label.has_value() != !refusal.empty() || on_label.has_value());
    FUZZ_CHECK(SheetListingLine(sheet).find('\n') == std::string::npos);
  }
  return 0;
}
