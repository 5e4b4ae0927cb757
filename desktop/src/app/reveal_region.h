// Bringing a part of the open page into view, as a user would before looking at it: the figures
// tab in front, the figure chosen when they are shown one at a time, and the page scrolled to it.
#pragma once

#include <string_view>

#include "app/app.h"

namespace telmor {

// For "figure:N", "figures", "input:SYMBOL", "inputs" and "explanation" of the open page: asks
// the next frames to show it and says so; false (nothing changed) for any other region, a figure
// or input the page does not have, or no open page.
bool reveal_region(App& app, std::string_view region);

}  // namespace telmor
