// The App as the window's client: the window loop's creator and per-frame calls.
#pragma once

#include <memory>

#include "platform/window.h"

namespace telmor {

struct AppStart;

std::unique_ptr<WindowClient> create_app_client(WindowContext& window, const AppStart& options);

}  // namespace telmor
