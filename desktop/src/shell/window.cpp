/*
 * Turns the launch options into window settings and an ordered list of renderers, then runs one
 * blocking attempt after another until one succeeds. A failed attempt is logged and its error
 * kept, so the caller receives the error of the last renderer tried. Frames are requested through
 * WindowContext: a shared atomic flag plus a wake serves other threads, while a plain unlocked
 * deadline serves the main thread.
 */
#include "shell/window.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "shell/log.h"
#include "front/data.h"
#include "velk/text.h"
#include "shell/window_attempt.h"

namespace telmor {
namespace {

constexpr int kLargestSide = 16384;

AttemptResult run_dx12_window(const WindowSettings&, const ClientFactory&) {
  return velk::fail("Direct3D 12 exists only on Windows");
}

AttemptResult run_attempt(Renderer renderer, const WindowSettings& settings, const ClientFactory& create_client) {
  switch (renderer) {
    case Renderer::Dx12: return run_dx12_window(settings, create_client);
    case Renderer::Vulkan: return run_vulkan_window(settings, create_client);
    case Renderer::Gl: return run_gl_window(settings, GlKind::Es, create_client);
    case Renderer::Glow: return run_gl_window(settings, GlKind::Desktop, create_client);
  }
  // Reached only by a value outside the four cases; it counts as a failed attempt, so the loop in
  // run_window moves on.
  return velk::fail("unknown renderer");
}

// A side the window system can make: whole points from the minimum up; NaN keeps the default.
int window_side(float value, int fallback, int minimum) {
  // Tested first because fmax ignores a NaN operand and would turn it into the minimum.
  if (std::isnan(value)) return fallback;
  // Clamping before rounding keeps the result within int: with a minimum of 400, 799.6 gives 800,
  // 100 gives 400 and infinity gives 16384.
  const float clamped = std::fmin(std::fmax(value, static_cast<float>(minimum)), static_cast<float>(kLargestSide));
  return static_cast<int>(std::lround(clamped));
}

}  // namespace

void WindowContext::request_repaint() {
  repaint_->store(true);
  wake_window_loop();
}

std::function<void()> WindowContext::repaint_handle() const {
  // Captures the shared flag and not this, so the function stays valid after the context is
  // destroyed.
  return [flag = repaint_] {
    flag->store(true);
    wake_window_loop();
  };
}

void WindowContext::request_repaint_after(std::chrono::milliseconds delay) {
  const Clock::time_point when = Clock::now() + delay;
  // With 500 ms pending, a request for 100 ms replaces it and one for 900 ms changes nothing.
  if (!deadline_ || when < *deadline_) deadline_ = when;
}

WindowSettings window_settings(const LaunchOptions& options) {
  WindowSettings settings;
  if (options.size) {
    settings.width = window_side(options.size->width, settings.width, settings.min_width);
    settings.height = window_side(options.size->height, settings.height, settings.min_height);
  }
  settings.title = window_title();
  settings.app_id = app_id();
  return settings;
}

std::optional<Renderer> renderer_request(const LaunchOptions& options) {
  // A renderer option that is present decides alone: even if its word is unknown, the environment
  // is not consulted.
  if (options.renderer) return parse_renderer_name(*options.renderer);
  const char* variable = std::getenv("TELMOR_RENDERER");
  if (variable == nullptr || !velk::is_valid_utf8(variable)) return std::nullopt;
  return parse_renderer_name(variable);
}

velk::Result<std::monostate> run_window(const LaunchOptions& options, const ClientCreator& create_client) {
  const RendererOrder plan = renderer_order(renderer_request(options), read_renderer_record());
  if (plan.reset_record) write_renderer_record({});
  std::string names;
  for (Renderer renderer : plan.order) {
    if (!names.empty()) names += ", ";
    names += log_name(renderer);
  }
  log_line(fmt::format("start {} {}; renderers to try: {}", window_title(), kProgramVersion, names));

  const WindowSettings settings = window_settings(options);
  // Returned only when the plan holds no renderers.
  std::string last_error = "no renderer to try";
  for (Renderer renderer : plan.order) {
    set_current_renderer(renderer);
    LaunchOptions attempt_options = options;
    attempt_options.active_renderer = renderer;
    // Borrows attempt_options and create_client by reference, so the factory must not be kept
    // beyond this pass of the loop.
    ClientFactory factory = [&](WindowContext& window) { return create_client(window, attempt_options); };
    AttemptResult result = run_attempt(renderer, settings, factory);
    if (result) {
      log_line(fmt::format("closed normally (renderer {})", log_name(renderer)));
      return std::monostate{};
    }
    log_line(fmt::format("renderer {} did not start: {}", log_name(renderer), result.error()));
    last_error = result.error();
  }
  return velk::fail(last_error);
}

}  // namespace telmor
