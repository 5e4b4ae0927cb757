// The search results of the navigation list: one two-line row per hit, the selected one
// highlighted; a click or Enter in the search box chooses one.
#pragma once

#include <string_view>
#include <vector>

#include "app/app.h"
#include "theme/palette.h"

namespace telmor {

inline constexpr std::string_view kNoHitsText = "Nothing matches. Try fewer or shorter words.";

// Inside the list's scroll area. Each row records the region "result:N" (N from 1); a click
// pushes Choose with that number. `arrow_pressed`: the selection may have moved this frame,
// so the selected row is scrolled into view.
void draw_results_list(App& app, const Palette& palette, const std::vector<SearchHit>& hits, bool arrow_pressed);

}  // namespace telmor
