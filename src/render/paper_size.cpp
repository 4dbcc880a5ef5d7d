#include "render/paper_size.h"

#include <algorithm>
#include <cctype>

namespace catprint::render {
namespace {

constexpr double kLargestSheet = 200 * kPointsPerInch;

double FormPoints(std::int32_t units, int units_per_inch) {
  return std::clamp(units * kPointsPerInch / units_per_inch, kPointsPerInch / units_per_inch,
                    kLargestSheet);
}

}  // namespace

std::optional<PaperSize> ParsePaperSize(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "form") return PaperSize::kForm;
  if (lower == "a4") return PaperSize::kA4;
  if (lower == "letter") return PaperSize::kLetter;
  return std::nullopt;
}

SheetSize SheetOf(const escp::Page& page, PaperSize paper) {
  switch (paper) {
    case PaperSize::kA4:
      return {595.276, 841.89};
    case PaperSize::kLetter:
      return {612, 792};
    case PaperSize::kForm:
      break;
  }
  return {FormPoints(page.width, escp::kUnitsPerInchX),
          FormPoints(page.length, escp::kUnitsPerInchY)};
}

}  // namespace catprint::render
