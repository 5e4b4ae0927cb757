// Carries out one action on the App: the window's own clicks and keys, and every step of a
// script, a control line or a phrase. It is the only place where an action changes what the
// window shows. A JSON reply (null for most actions), or one line of error text for the user.
#pragma once

#include "action/action.h"
#include "app/app.h"
#include "velk/json.h"
#include "velk/result.h"

namespace telmor {

// Home to Resize and CopyAnswer act on the App; the run's own actions change nothing here and
// reply null. An error returns at once; what earlier steps changed stays changed.
velk::Result<velk::Json> perform_action(App& app, WindowContext& context, const Action& action);

// Replaces the open page's mark of the input to bring into view; nothing without a page.
void set_page_text(App& app, std::string_view symbol);

}  // namespace telmor
