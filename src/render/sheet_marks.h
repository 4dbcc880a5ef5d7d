// What is drawn on a sheet besides the forms: the labels' outlines (for trials on plain paper),
// the calibration page (outlines, a cross at each label's centre, rulers in inches and
// millimetres) and the cut marks of a form to be cut out of a plain sheet. All in black thin
// lines, moved by the layout's offset like everything printed.
#pragma once

#include <cairo.h>

#include "render/paper_size.h"
#include "render/render.h"

namespace catprint::render {

// Device units are points for a PDF, pixels for an image: device_per_point converts.
// What a new sheet of the layout gets before its forms: nothing, the outlines, or the
// calibration page.
void PaintSheetMarks(cairo_t* cr, const SheetLayout& layout, double device_per_point);
// Marks at the form's corners, just outside it, when the placement asks for them.
void PaintCutMarks(cairo_t* cr, const Placement& at, double device_per_point);

}  // namespace catprint::render
