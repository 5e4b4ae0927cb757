// Typeset formulas on the screen: the items of a box painted into a draw list, the answer area's
// formula block and the rows of the conditions. Each call lays its formula out afresh; nothing
// is kept between frames. The fitting itself is math/lines.h.
#pragma once

#include <span>

#include "front/data.h"
#include "math/box.h"
#include "math/formula.h"
#include "theme/palette.h"
#include "ui/text_layout.h"

struct ImDrawList;

namespace telmor {

// Paints the items moved by (x, y): shapes in `colour`, text in the colour it was laid out in.
void paint_math_box(ImDrawList& list, float x, float y, std::span<const MathItem> items, Rgba colour);

// The plain equation text of the runs (level 1 raised, 2 lowered) wrapped at max_width, on the
// current context's fonts.
TextLayout equation_layout(const std::vector<EqRun>& eq, Rgba colour, float max_width);

// The formula block's content in the current window: the capability's formula broken and shrunk
// to the available width, or its plain equation text when it has no formula that checks.
void draw_formula(const CapData& data, const Palette& palette);

// One condition row in the current window: a bullet, then the condition's formula (present only
// when it passed check_formula) in text style, or without one the condition's words.
void paint_formula(Rgba text, Rgba accent, const Formula* formula, const velk::Json& condition);

}  // namespace telmor
