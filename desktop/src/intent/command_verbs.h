// The verbs that begin a command, and whether a phrase begins as one ("set ...", "make ...",
// "double ..."): such a phrase is a command even when part of it is not read.
#pragma once

#include "intent/screen_context.h"
#include "intent/word_lists.h"
#include "intent/words.h"

namespace telmor {

// Every verb a command of the page or the window begins with.
WordList command_verbs();

// The first word is a verb that changes an input or the view, and no article follows it
// ("set a 2 kg block on a slope, ..." tells a problem; "set a to 3" names the input a).
bool begins_as_command(Words words, const ScreenContext& context);

}  // namespace telmor
