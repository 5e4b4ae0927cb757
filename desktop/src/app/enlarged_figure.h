// The enlarged figure: one figure of the open page as large as the window allows, with its
// title, its place among the figures, buttons to step through them or close, and its caption.
// It draws its own image at its own size into the figure's second image slot.
#pragma once

#include <optional>

#include "action/action.h"
#include "app/app.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

inline constexpr float kEnlargedMinScale = 0.2f;

// The contents of the enlarged panel for figure `index` of the open page; a button click sets
// `pending`.
void draw_enlarged_figure(App& app, WindowContext& context, const Palette& palette, const Rect& screen,
                          std::size_t index, std::optional<Action>& pending);

// The figure's scale on a screen: as large as 0.86 of its width and 0.8 of its height less 90
// points allow, at least 0.2.
float enlarged_scale(const Rect& screen, const std::array<float, 2>& figure);

}  // namespace telmor
