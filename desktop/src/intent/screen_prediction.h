// What opening a capability will show, worked out for the phrase interpreter before any action
// runs: the page's inputs at once, its figure titles by computing it.
#pragma once

#include <string_view>

#include "intent/screen_context.h"

namespace telmor {

// The screen as opening the capability would show it, its figure titles not yet known. The
// input solved for is not listed.
void reset_view_to_capability(ScreenContext& view, std::string_view model, std::string_view capability);
// Fills in the figure titles of such a screen by computing the capability with its inputs.
void open_model_page(ScreenContext& view);

}  // namespace telmor
