// Commands on the open capability page and on the window: compute or reset, a tab, a figure
// stepped, shown or enlarged, scrolling, the window's size, a wait, and the quantity to solve for.
#pragma once

#include <string_view>

#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

RecogniserOutcome recognise_compute_reset(Words words, std::string_view view);
RecogniserOutcome recognise_tab(Words words, const ScreenContext& context);
// May refresh the figure titles, and marks the figure it enlarges.
RecogniserOutcome recognise_figure_command(Words words, ScreenContext& context);
RecogniserOutcome recognise_scroll(Words words, const ScreenContext& context);
RecogniserOutcome recognise_resize(Words words);
RecogniserOutcome recognise_wait(Words words);
RecogniserOutcome recognise_solve_for(Words words, const ScreenContext& context);

}  // namespace telmor
