// The ask bar at the bottom of the window: one rounded box with the question editor and the Ask
// button, and under it a line of keyboard hints (a spinner while a question is being read).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/app.h"
#include "theme/palette.h"
#include "ui/panels.h"

namespace telmor {

inline constexpr std::string_view kAskEditorId = "question_editor";

// Lays the bar out in its bottom panel; true when Enter or the button asked this frame.
bool draw_ask_bar(App& app, WindowContext& context, const Palette& palette, ScreenLayout& layout, bool asked_by_key);

// The example of the editor's hint; in the compact form cut to what a row of `width` points holds.
std::string hint_example(std::string_view example, float width, bool compact);

}  // namespace telmor
