// The model page: a header card that introduces the model, and its capabilities by topic as
// cards in one to three columns inside a scrolling body card.
#pragma once

#include <string_view>

#include "app/app.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

// Draws into the rectangle; nothing when the catalogue has no entry with the model id.
void draw_model_page(App& app, const Palette& palette, std::string_view model, const Rect& rect);

}  // namespace telmor
