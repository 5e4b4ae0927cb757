// The top bar: the navigation button, the brand that goes home, the model's name, the crumb of
// the open capability, and at the right end the theme switch and About.
#pragma once

#include "app/app.h"
#include "theme/palette.h"
#include "ui/panels.h"

namespace telmor {

// The 52-point band at the top; its clicks become actions.
void draw_top_bar(App& app, const Palette& palette, ScreenLayout& layout, bool navigation_shown);

}  // namespace telmor
