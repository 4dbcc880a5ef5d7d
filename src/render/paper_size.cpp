#include "render/paper_size.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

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

std::optional<double> ParseMargin(std::string_view text) {
  double inches = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, inches);
  if (error != std::errc{} || stop != end || !(inches >= 0 && inches <= kMaxMarginInches)) {
    return std::nullopt;
  }
  return inches;
}

Placement PlacementOf(const escp::Page& page, const SheetLayout& layout) {
  const SheetSize form{FormPoints(page.width, escp::kUnitsPerInchX),
                       FormPoints(page.length, escp::kUnitsPerInchY)};
  SheetSize sheet;
  switch (layout.paper) {
    case PaperSize::kA4:
      sheet = {595.276, 841.89};
      break;
    case PaperSize::kLetter:
      sheet = {612, 792};
      break;
    case PaperSize::kForm:
      return {form, 0, 0, 1, form};
  }
  const double margin = std::clamp(layout.margin, 0.0, kMaxMarginInches) * kPointsPerInch;
  const double scale = std::min(
      {1.0, (sheet.width - 2 * margin) / form.width, (sheet.height - 2 * margin) / form.height});
  return {sheet, margin, margin, scale, {form.width * scale, form.height * scale}};
}

}  // namespace catprint::render
