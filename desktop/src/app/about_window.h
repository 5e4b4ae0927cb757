// The About window: a modal dialog over a dimmed backdrop that tells what the program is, its
// keyboard, how it draws and where it keeps its log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "front/data.h"
#include "platform/renderer_record.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

class InputGate;

// While the About box is open: the backdrop, the dialog and its Close action.
void draw_about_window(App& app, InputGate& input, const Palette& palette, const Rect& screen);

// One model: "{} capabilities in {} topics (model version {})."; else "{} models, {} capabilities.".
std::string coverage_line(const std::vector<IndexModel>& catalogue);

// "Drawn with {} ({})." with the long name of the renderer in use ("none" before one started)
// and the short name of the one the window started with.
std::string renderer_line(std::optional<Renderer> in_use, Renderer started);

}  // namespace telmor
