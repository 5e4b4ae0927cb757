// The browse list of the navigation panel, shown while the search box is empty: the model's
// overview row and one collapsible entry per topic with its capability rows.
#pragma once

#include "app/app.h"
#include "theme/palette.h"

namespace telmor {

// Inside the list's scroll area. Takes the App's reveal request: the named capability's topic
// opens and its row is centred. Records a ScreenItem per row; a click pushes Open (one per frame).
void draw_browse_list(App& app, const Palette& palette);

}  // namespace telmor
