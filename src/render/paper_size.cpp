#include "render/paper_size.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace catprint::render {
namespace {

constexpr double kLargestSheet = 200 * kPointsPerInch;
// Room a form must leave on every side of a plain sheet for its cut marks (render/sheet_marks).
constexpr double kCutMarkRoom = 15;

double FormPoints(std::int32_t units, int units_per_inch) {
  return std::clamp(units * kPointsPerInch / units_per_inch, kPointsPerInch / units_per_inch,
                    kLargestSheet);
}

SheetSize PaperOfLabels(const sheets::LabelSheet& labels) {
  return {labels.paper_width, labels.paper_height};
}

}  // namespace

SheetSize FormOf(const escp::Page& page) {
  return {FormPoints(page.width, escp::kUnitsPerInchX),
          FormPoints(page.length, escp::kUnitsPerInchY)};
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
  const SheetSize form = FormOf(page);
  if (!layout.paper) {
    return {form, layout.offset_x, layout.offset_y, 1, form};
  }
  const SheetSize sheet = *layout.paper;
  const double margin = std::clamp(layout.margin, 0.0, kMaxMarginInches) * kPointsPerInch;
  const double scale = std::min(
      {1.0, (sheet.width - 2 * margin) / form.width, (sheet.height - 2 * margin) / form.height});
  const bool cut_out = scale == 1 && page.Marked() && margin >= kCutMarkRoom &&
                       form.width + margin + kCutMarkRoom <= sheet.width &&
                       form.height + margin + kCutMarkRoom <= sheet.height;
  return {sheet,
          margin + layout.offset_x,
          margin + layout.offset_y,
          scale,
          {form.width * scale, form.height * scale},
          cut_out};
}

SheetFiller::Step SheetFiller::Next(const escp::Page& page) {
  if (!layout_.labels) {
    ++forms_;
    return {true, PlacementOf(page, layout_), std::nullopt};
  }
  const sheets::LabelSheet& labels = *layout_.labels;
  const sheets::LabelPlace place = sheets::PlaceOfForm(labels, forms_++, layout_.first_label);
  Step step;
  step.new_sheet = place.sheet != sheet_;
  sheet_ = place.sheet;
  sheets::Area label = sheets::LabelArea(labels, place.label);
  label.left += layout_.offset_x;
  label.top += layout_.offset_y;
  step.label = label;
  const SheetSize form = FormOf(page);
  std::string refusal;
  // A form that fits no label even scaled (a page the stream made larger than the job's form)
  // is scaled down all the same, rather than spill over its neighbours.
  auto on_label = sheets::PlaceFormOnLabel(labels, form.width, form.height, layout_.fit, refusal);
  if (!on_label)
    on_label = sheets::PlaceFormOnLabel(labels, form.width, form.height, true, refusal);
  if (on_label) {
    step.at = Placement{PaperOfLabels(labels),
                        label.left + on_label->left,
                        label.top + on_label->top,
                        on_label->scale,
                        {form.width * on_label->scale, form.height * on_label->scale}};
  }
  return step;
}

bool FormFitsLayout(const SheetLayout& layout, SheetSize form, std::string& refusal) {
  if (!layout.labels) return true;
  return sheets::PlaceFormOnLabel(*layout.labels, form.width, form.height, layout.fit, refusal)
      .has_value();
}

std::string OffsetWarning(const SheetLayout& layout, SheetSize form) {
  if (layout.offset_x == 0 && layout.offset_y == 0) return {};
  double left = 0, top = 0, right = 0, bottom = 0;  // how far past each edge
  SheetSize paper;
  auto past = [&](double x, double y, double w, double h) {
    left = std::max(left, -(x + layout.offset_x));
    top = std::max(top, -(y + layout.offset_y));
    right = std::max(right, x + layout.offset_x + w - paper.width);
    bottom = std::max(bottom, y + layout.offset_y + h - paper.height);
  };
  if (layout.labels) {
    paper = PaperOfLabels(*layout.labels);
    for (int n = 0; n < layout.labels->LabelsPerSheet(); ++n) {
      const sheets::Area label = sheets::LabelArea(*layout.labels, n);
      past(label.left, label.top, label.width, label.height);
    }
  } else if (layout.paper) {
    escp::Page page;
    page.width = static_cast<std::int32_t>(form.width * escp::kUnitsPerInchX / kPointsPerInch);
    page.length = static_cast<std::int32_t>(form.height * escp::kUnitsPerInchY / kPointsPerInch);
    SheetLayout still = layout;
    still.offset_x = still.offset_y = 0;
    const Placement at = PlacementOf(page, still);
    paper = at.sheet;
    past(at.left, at.top, at.form.width, at.form.height);
  } else {
    paper = form;
    past(0, 0, form.width, form.height);
  }
  const double most = std::max({left, top, right, bottom});
  if (most <= 0.5) return {};  // half a point: the rounding of the figures
  char text[160];
  std::snprintf(text, sizeof text,
                "the offset puts what is printed %.2f in (%.1f mm) past the paper's edge",
                most / kPointsPerInch, most / sheets::kPointsPerMm);
  return text;
}

}  // namespace catprint::render
