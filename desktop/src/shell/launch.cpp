/*
 * Turns the launch options into the two requests that the window and the application start from;
 * the driver function keeps its own copy of the run, so it does not depend on the options'
 * lifetime.
 */
#include "shell/launch.h"

#include "front/data.h"

namespace telmor {

AppStart app_start(const LaunchOptions& options) {
  AppStart start{options.open, options.ask, options.theme, options.enlarge, options.active_renderer, nullptr};
  if (options.run) {
    start.driver = [run = *options.run](WindowContext& context) { return start_driver(run, context); };
  }
  return start;
}

WindowRequest window_request(const LaunchOptions& options) {
  return WindowRequest{options.renderer, options.size,           options.scale,
                       window_title(),   std::string(kProgramVersion), app_id()};
}

}  // namespace telmor
