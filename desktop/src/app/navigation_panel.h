// The navigation panel's body: the search box, and below it in a scroll area the search results
// or, while the box is empty, the model's browse list by topic.
#pragma once

#include "app/app.h"
#include "theme/palette.h"

namespace telmor {

// Inside the open side panel's body.
void draw_navigation_panel(App& app, WindowContext& context, const Palette& palette);

}  // namespace telmor
