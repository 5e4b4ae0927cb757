// The screen that an action will leave, worked out before it runs, so that a later clause of the
// same phrase reads the page, inputs and search results that the earlier ones give.
#pragma once

#include "action/action.h"
#include "intent/screen_context.h"

namespace telmor {

void predict_action(ScreenContext& context, const Action& action);

}  // namespace telmor
