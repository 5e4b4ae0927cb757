// What the panels of the window share: their frames from the palette, the screen, the space left
// in the current panel, and the recording of their regions.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/app.h"
#include "theme/palette.h"
#include "ui/panels.h"
#include "ui/rect.h"

namespace telmor {

// A fill with inner margins; a 1-point stroke in the palette's border colour when one is given.
PanelFrame panel_frame(Rgba fill, Margins inner, const Palette* border = nullptr, float rounding = 0);

// Black with the given alpha, as a backdrop.
std::uint32_t black(std::uint8_t alpha);

// The toolkit's display, in points.
Rect screen_rect();

// The rest of the current panel's body from its layout cursor, in screen points.
Rect available_rect();

// The rectangle cut to the visible area, recorded under the name when not empty.
void enter_region(App& app, std::string_view name, const Rect& rect, const Rect& visible);

}  // namespace telmor
