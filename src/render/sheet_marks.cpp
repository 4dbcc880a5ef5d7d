#include "render/sheet_marks.h"

#include <cmath>
#include <numbers>
#include <string>

#include "render/font_faces.h"

namespace catprint::render {
namespace {

constexpr double kLine = 0.5;       // points
constexpr double kCross = 9;        // each arm, points
constexpr double kCutGap = 3;       // between the form's corner and its mark, points
constexpr double kCutLength = 12;   // points
constexpr double kRulerFont = 6;    // points
constexpr double kRulerInset = 18;  // a quarter inch, points
constexpr double kPointsPerMm = sheets::kPointsPerMm;

// A disc cut to a card's width or height (a business-card CD): the arcs inside the card and the
// cut edges inside the disc, each drawn through a clip half a line wider than the shape; the
// outlines before it are drawn first, as a clip takes the path.
void CutDisc(cairo_t* cr, const sheets::Area& label, double radius) {
  const double cx = label.left + label.width / 2, cy = label.top + label.height / 2;
  const double grow = kLine / 2, two_pi = 2 * std::numbers::pi;
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_rectangle(cr, label.left - grow, label.top - grow, label.width + 2 * grow,
                  label.height + 2 * grow);
  cairo_clip(cr);
  cairo_arc(cr, cx, cy, radius, 0, two_pi);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_arc(cr, cx, cy, radius + grow, 0, two_pi);
  cairo_clip(cr);
  const double right = label.left + label.width, bottom = label.top + label.height;
  if (label.width < 2 * radius) {
    cairo_move_to(cr, label.left, label.top);
    cairo_line_to(cr, label.left, bottom);
    cairo_move_to(cr, right, label.top);
    cairo_line_to(cr, right, bottom);
  }
  if (label.height < 2 * radius) {
    cairo_move_to(cr, label.left, label.top);
    cairo_line_to(cr, right, label.top);
    cairo_move_to(cr, label.left, bottom);
    cairo_line_to(cr, right, bottom);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Outline(cairo_t* cr, const sheets::LabelSheet& labels, const sheets::Area& label) {
  const double w = label.width, h = label.height;
  switch (labels.shape) {
    case sheets::LabelShape::kRectangle: {
      const double r = std::min({labels.corner_radius, w / 2, h / 2});
      if (r <= 0) {
        cairo_rectangle(cr, label.left, label.top, w, h);
        break;
      }
      const double x = label.left, y = label.top, pi = std::numbers::pi;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
      cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
      cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
      cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
      cairo_close_path(cr);
      break;
    }
    case sheets::LabelShape::kCd:
      if (w < 2 * labels.radius || h < 2 * labels.radius) {
        CutDisc(cr, label, labels.radius);
      } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, label.left + w / 2, label.top + h / 2, labels.radius, 0,
                  2 * std::numbers::pi);
      }
      if (labels.hole_radius > 0) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, label.left + w / 2, label.top + h / 2, labels.hole_radius, 0,
                  2 * std::numbers::pi);
      }
      break;
    case sheets::LabelShape::kRound:
    case sheets::LabelShape::kEllipse:
      cairo_save(cr);
      cairo_translate(cr, label.left + w / 2, label.top + h / 2);
      cairo_scale(cr, w / 2, h / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
      break;
  }
}

void Cross(cairo_t* cr, double x, double y) {
  cairo_move_to(cr, x - kCross, y);
  cairo_line_to(cr, x + kCross, y);
  cairo_move_to(cr, x, y - kCross);
  cairo_line_to(cr, x, y + kCross);
}

void Number(cairo_t* cr, double x, double y, int n) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, std::to_string(n).c_str());
}

// Rulers a quarter inch in from the top and left edges, where they cross few labels and no
// label's centre, measured from the sheet's top left: inches below the top one and left of the
// left one (a tick each 1/8 inch, numbered each inch), millimetres above and right (a tick each
// millimetre, numbered each 10).
void Rulers(cairo_t* cr, double width, double height) {
  constexpr double in = kRulerInset;
  cairo_move_to(cr, 0, in);
  cairo_line_to(cr, width, in);
  cairo_move_to(cr, in, 0);
  cairo_line_to(cr, in, height);
  // The glyphs' own face, which fontconfig lets go of at the end (render/font_faces.h).
  cairo_set_font_face(cr, FaceOf(Weight::kNormal, false).face);
  cairo_set_font_size(cr, kRulerFont);
  const auto eighth_tick = [](int n) { return n % 8 == 0 ? 9 : n % 4 == 0 ? 6 : 3; };
  const auto mm_tick = [](int n) { return n % 10 == 0 ? 9 : n % 5 == 0 ? 6 : 3; };
  for (int n = 1; n * kPointsPerInch / 8 < width; ++n) {
    const double x = n * kPointsPerInch / 8;
    cairo_move_to(cr, x, in);
    cairo_line_to(cr, x, in + eighth_tick(n));
    if (n % 8 == 0) Number(cr, x + 1, in + 9 + kRulerFont, n / 8);
  }
  for (int n = 1; n * kPointsPerInch / 8 < height; ++n) {
    const double y = n * kPointsPerInch / 8;
    cairo_move_to(cr, in, y);
    cairo_line_to(cr, in - eighth_tick(n), y);
    if (n % 8 == 0) Number(cr, in - 9 - kRulerFont / 2, y + kRulerFont, n / 8);
  }
  for (int n = 1; n * kPointsPerMm < width; ++n) {
    const double x = n * kPointsPerMm;
    cairo_move_to(cr, x, in);
    cairo_line_to(cr, x, in - mm_tick(n));
    if (n % 10 == 0) Number(cr, x + 1, in - 9 - 1, n);
  }
  for (int n = 1; n * kPointsPerMm < height; ++n) {
    const double y = n * kPointsPerMm;
    cairo_move_to(cr, in, y);
    cairo_line_to(cr, in + mm_tick(n), y);
    if (n % 10 == 0) Number(cr, in + 10, y + kRulerFont / 2, n);
  }
}

}  // namespace

void PaintSheetMarks(cairo_t* cr, const SheetLayout& layout, double device_per_point) {
  if (!layout.labels || !(layout.outlines || layout.calibration)) return;
  const sheets::LabelSheet& labels = *layout.labels;
  cairo_save(cr);
  cairo_scale(cr, device_per_point, device_per_point);
  cairo_translate(cr, layout.offset_x, layout.offset_y);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kLine);
  cairo_new_path(cr);
  for (int n = 0; n < labels.LabelsPerSheet(); ++n) {
    const sheets::Area label = sheets::LabelArea(labels, n);
    Outline(cr, labels, label);
    if (layout.calibration) Cross(cr, label.left + label.width / 2, label.top + label.height / 2);
  }
  cairo_stroke(cr);
  if (layout.calibration) {
    Rulers(cr, labels.paper_width, labels.paper_height);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void PaintCutMarks(cairo_t* cr, const Placement& at, double device_per_point) {
  if (!at.cut_marks) return;
  cairo_save(cr);
  cairo_scale(cr, device_per_point, device_per_point);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kLine);
  cairo_new_path(cr);
  const double xs[] = {at.left, at.left + at.form.width};
  const double ys[] = {at.top, at.top + at.form.height};
  for (int i = 0; i < 2; ++i) {
    const double out_x = i == 0 ? -1 : 1;
    for (int j = 0; j < 2; ++j) {
      const double out_y = j == 0 ? -1 : 1;
      // One mark along each edge, in line with it, beyond the corner.
      cairo_move_to(cr, xs[i] + out_x * kCutGap, ys[j]);
      cairo_line_to(cr, xs[i] + out_x * (kCutGap + kCutLength), ys[j]);
      cairo_move_to(cr, xs[i], ys[j] + out_y * kCutGap);
      cairo_line_to(cr, xs[i], ys[j] + out_y * (kCutGap + kCutLength));
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace catprint::render
