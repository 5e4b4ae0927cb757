// The commands that are read before the recogniser chain: help, quit, home, the navigation
// panel, the theme, the About box, the version, screenshots, copying the answer, and closing
// what is open (with "back" as a step up the pages).
#pragma once

#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

RecogniserOutcome help_command(Words words);
RecogniserOutcome quit_command(Words words);
RecogniserOutcome home_command(Words words);
RecogniserOutcome navigation_command(Words words);
RecogniserOutcome theme_command(Words words);
RecogniserOutcome about_command(Words words);
RecogniserOutcome version_command(Words words, const ScreenContext& context);
// A figure named in the words may refresh the context's figure titles.
RecogniserOutcome screenshot_command(Words words, ScreenContext& context);
RecogniserOutcome copy_command(Words words, const ScreenContext& context);
// The close phrases other than "back" and "go back".
RecogniserOutcome close_command(Words words, const ScreenContext& context);
RecogniserOutcome back_command(Words words, const ScreenContext& context);

}  // namespace telmor
