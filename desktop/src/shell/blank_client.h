// The window's content until the application state exists: an empty frame, the crash tests, and
// the picture of a bare "--screenshot" run.
#pragma once

#include <memory>

#include "shell/window.h"

namespace telmor {

std::unique_ptr<WindowClient> create_blank_client(WindowContext& window, const LaunchOptions& options);

}  // namespace telmor
