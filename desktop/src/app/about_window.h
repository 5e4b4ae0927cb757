// The About window: a modal dialog over a dimmed backdrop that tells what the program is, its
// keyboard, how it draws and where it keeps its log.
#pragma once

#include "app/app.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

class InputGate;

// While the About box is open: the backdrop, the dialog and its Close action.
void draw_about_window(App& app, InputGate& input, const Palette& palette, const Rect& screen);

}  // namespace telmor
