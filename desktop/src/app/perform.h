// Carries out one action on the App: the window's own clicks and keys, and later every step of
// a script. A JSON reply, or one line of error text for the user.
#pragma once

#include "action/action.h"
#include "app/app.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

velk::Result<velk::Json> perform_action(App& app, WindowContext& context, const Action& action);

}  // namespace telmor
