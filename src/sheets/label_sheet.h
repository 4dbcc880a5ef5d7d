// A sheet of labels as its maker lays it out, and where the forms of a job go on such sheets:
// the n-th form into the next free label, a new sheet when one is full. Plain data and plain
// functions, in points (1/72 inch) from the sheet's top left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace catprint::sheets {

inline constexpr double kPointsPerInch = 72;
inline constexpr double kPointsPerMm = 72 / 25.4;

enum class LabelShape { kRectangle, kRound, kEllipse, kCd };

// One grid of labels: nx across, ny down, the first at x0, y0, the next dx across, dy down.
struct LabelGrid {
  int nx = 0;
  int ny = 0;
  double x0 = 0;
  double y0 = 0;
  double dx = 0;
  double dy = 0;
};

struct LabelSheet {
  std::string brand;  // "Avery"
  std::string part;   // "5196"
  std::string description;
  std::string paper_name;  // "US Letter", "A4", "Other"
  double paper_width = 0;
  double paper_height = 0;
  LabelShape shape = LabelShape::kRectangle;
  double label_width = 0;  // of a round or CD label, its diameter (a CD may be cut narrower)
  double label_height = 0;
  double radius = 0;             // of a round or CD label, its disc's
  double corner_radius = 0;      // of a rectangle
  double hole_radius = 0;        // of a CD
  double markup_margin = 0;      // where the maker advises nothing be printed
  std::vector<LabelGrid> grids;  // in the order their labels are used

  // "Avery 5196"
  std::string Name() const { return brand + " " + part; }
  int LabelsPerSheet() const;
};

// A rectangle on the sheet, points.
struct Area {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// Label n (0-based, in the order the grids give: across, then down) of a sheet; n below
// LabelsPerSheet.
Area LabelArea(const LabelSheet& sheet, int n);

// Where the n-th form of a job goes (0-based), the job starting on label first_label (1-based)
// of its first sheet: the sheet (0-based) and the label on it.
struct LabelPlace {
  std::int64_t sheet = 0;
  int label = 0;  // 0-based
};
LabelPlace PlaceOfForm(const LabelSheet& sheet, std::int64_t form, int first_label);
// How many sheets n forms take, starting on first_label.
std::int64_t SheetsForForms(const LabelSheet& sheet, std::int64_t forms, int first_label);

// Where a form can be printed on a label, relative to the label's top left: the label itself
// for a rectangle, the largest square inside a round or elliptic label, the largest square
// above a CD's hole. None when a label holds no square at all.
std::optional<Area> PrintableArea(const LabelSheet& sheet);

// A form of width × height points on a label: where its top left goes relative to the label's
// and how much it is scaled. It sits at the printable area's top left, inset by the markup
// margin as far as the form leaves room; fit scales a form larger than the area down to it,
// keeping its shape. None, with the reason, when it does not fit.
struct FormOnLabel {
  double left = 0;
  double top = 0;
  double scale = 1;
};
std::optional<FormOnLabel> PlaceFormOnLabel(const LabelSheet& sheet, double width, double height,
                                            bool fit, std::string& refusal);

// "2.75 x 2.75 in" (inches, up to three decimals, trailing zeros cut).
std::string InchesText(double width, double height);

}  // namespace catprint::sheets
