// The frame's layout: the top bar, the navigation panel, the ask bar, the central area, and the
// enlarged-figure and About windows while they are open. Panels record their regions and push
// actions; nothing here performs one.
#pragma once

#include "app/app.h"
#include "theme/palette.h"

namespace telmor {

inline constexpr float kTopBarHeight = 52;
inline constexpr float kNavigationAutoWidth = 900;  // the automatic panel shows from this width
inline constexpr float kCompactAskBarHeight = 800;  // the ask bar is compact below this height

void draw_frame(App& app, WindowContext& context, const Palette& palette);

bool navigation_shown(Navigation setting, float screen_width);

// The ask box's keys while its editor has the focus: Enter (not with Ctrl) asks for submission,
// the up and down arrows walk the history. True when the question is to be submitted.
bool ask_box_keys(App& app, InputGate& input, bool editor_focused);

}  // namespace telmor
