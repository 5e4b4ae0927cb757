#include "shell/launch.h"

#include "front/data.h"

namespace telmor {

std::atomic<int> exit_code{0};

WindowRequest window_request(const LaunchOptions& options) {
  return WindowRequest{options.renderer, options.size,           options.scale,
                       window_title(),   std::string(kProgramVersion), app_id()};
}

}  // namespace telmor
