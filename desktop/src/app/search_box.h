// The search box at the top of the navigation panel: a rounded frame holding a magnifier and a
// frameless one-line text field that edits the App's search text.
#pragma once

#include <string_view>

#include "app/app.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

inline constexpr std::string_view kSearchHint = "Search this model   Ctrl+K";
inline constexpr std::string_view kSearchBoxRegion = "search_box";

// What the field did in this frame.
struct SearchField {
  Rect frame;               // the box, in points
  bool changed = false;     // the text was edited
  bool had_focus = false;   // it held the keyboard focus in this frame, also when it just lost it
  bool lost_focus = false;  // the focus left it in this frame (Enter and Escape end the editing)
};

// At the layout cursor, as wide as the space left; records the region "search_box". A pending
// focus request is taken: the field has the focus from the next frame on.
SearchField draw_search_box(App& app, WindowContext& context, const Palette& palette);

}  // namespace telmor
