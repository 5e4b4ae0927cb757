// The toolkit's current window seen as a drawing area, in points: the part of it that can be
// seen and the rectangle of the widget just laid out.
#pragma once

#include "app/regions.h"
#include "ui/rect.h"

namespace telmor {

// The clip rectangle: what of the area is visible.
Rect visible_area();

// The last widget's rectangle, clipped or not.
Rect last_item_rect();

// The current scroll area as drawn so far: its visible part, its content's height and its bar.
ScrollView current_scroll_view();

}  // namespace telmor
