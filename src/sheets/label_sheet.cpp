#include "sheets/label_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace catprint::sheets {
namespace {

// A thousandth of an inch: the rounding of the makers' figures in millimetres and points.
constexpr double kSlack = kPointsPerInch / 1000;

std::string Inches(double points) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", points / kPointsPerInch);
  std::string figure = text;
  figure.erase(figure.find_last_not_of('0') + 1);
  if (figure.ends_with('.')) figure.pop_back();
  return figure;
}

// The side of the largest square above a hole of radius r in a disc of radius outer: its
// lower edge on the hole's top, its upper corners on the disc's edge.
double SquareAboveHole(double outer, double r) {
  return (-2 * r + std::sqrt(5 * outer * outer - r * r)) / 2.5;
}

}  // namespace

int LabelSheet::LabelsPerSheet() const {
  int labels = 0;
  for (const LabelGrid& grid : grids) labels += grid.nx * grid.ny;
  return labels;
}

Area LabelArea(const LabelSheet& sheet, int n) {
  for (const LabelGrid& grid : sheet.grids) {
    const int count = grid.nx * grid.ny;
    if (n < count) {
      return {grid.x0 + (n % grid.nx) * grid.dx, grid.y0 + (n / grid.nx) * grid.dy,
              sheet.label_width, sheet.label_height};
    }
    n -= count;
  }
  return {};
}

LabelPlace PlaceOfForm(const LabelSheet& sheet, std::int64_t form, int first_label) {
  const int per_sheet = std::max(sheet.LabelsPerSheet(), 1);
  const std::int64_t slot = form + std::clamp(first_label, 1, per_sheet) - 1;
  return {slot / per_sheet, static_cast<int>(slot % per_sheet)};
}

std::int64_t SheetsForForms(const LabelSheet& sheet, std::int64_t forms, int first_label) {
  return forms <= 0 ? 0 : PlaceOfForm(sheet, forms - 1, first_label).sheet + 1;
}

std::optional<Area> PrintableArea(const LabelSheet& sheet) {
  const double w = sheet.label_width, h = sheet.label_height;
  switch (sheet.shape) {
    case LabelShape::kRectangle:
      return Area{0, 0, w, h};
    case LabelShape::kRound:
    case LabelShape::kEllipse: {
      // Its corners on the edge: (side / 2)² (1 / a² + 1 / b²) = 1 for half-axes a and b.
      const double side = w * h / std::hypot(w, h);
      return Area{(w - side) / 2, (h - side) / 2, side, side};
    }
    case LabelShape::kCd: {
      double side = SquareAboveHole(sheet.radius, sheet.hole_radius);
      // A CD label cut to a business card's width or height keeps the square inside the cut.
      side = std::min({side, w, h / 2 - sheet.hole_radius});
      if (side <= kSlack) return std::nullopt;
      return Area{(w - side) / 2, h / 2 - sheet.hole_radius - side, side, side};
    }
  }
  return std::nullopt;
}

std::optional<FormOnLabel> PlaceFormOnLabel(const LabelSheet& sheet, double width, double height,
                                            bool fit, std::string& refusal) {
  const std::optional<Area> area = PrintableArea(sheet);
  if (!area) {
    refusal = "the labels of " + sheet.Name() + " hold no square to print a form in";
    return std::nullopt;
  }
  const bool square = sheet.shape != LabelShape::kRectangle;
  if (width > area->width + kSlack || height > area->height + kSlack) {
    if (!fit) {
      refusal = "the form (" + InchesText(width, height) + ") is larger than " +
                (square ? "the largest square on the labels of " : "the labels of ") +
                sheet.Name() + " (" + InchesText(area->width, area->height) +
                "): --fit scales it down";
      return std::nullopt;
    }
    // Scaled into the label inside its markup margin, where the label has one to give.
    const double margin =
        std::max(0.0, std::min(sheet.markup_margin, std::min(area->width, area->height) / 4));
    const double scale =
        std::min((area->width - 2 * margin) / width, (area->height - 2 * margin) / height);
    return FormOnLabel{area->left + margin, area->top + margin, scale};
  }
  const double inset_x = std::clamp(area->width - width, 0.0, sheet.markup_margin);
  const double inset_y = std::clamp(area->height - height, 0.0, sheet.markup_margin);
  return FormOnLabel{area->left + inset_x, area->top + inset_y, 1};
}

std::string InchesText(double width, double height) {
  return Inches(width) + " x " + Inches(height) + " in";
}

}  // namespace catprint::sheets
