// One window-loop attempt of one renderer: shared by the window start and the renderers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "velk/result.h"
#include "platform/window.h"

namespace telmor {

// The largest side, in points or window units, that a window is given.
inline constexpr int kLargestWindowSide = 16384;

struct WindowSettings {
  int width = 1320;  // inner size in points; the window's pixels are points times the ppp
  int height = 860;
  int min_width = 640;
  int min_height = 480;
  std::optional<float> scale;  // --scale, 0.5 to 4
  std::string title;
  std::string app_id;
};

WindowSettings window_settings(const WindowRequest& request);

using ClientFactory = std::function<std::unique_ptr<WindowClient>(WindowContext&)>;
using AttemptResult = velk::Result<std::monostate>;

// Each runs its window loop on the calling thread and returns when the window closes (success)
// or when the start or a later frame fails, leaving nothing behind for the next attempt.
AttemptResult run_vulkan_window(const WindowSettings& settings, const ClientFactory& create_client);
// Desktop OpenGL 3.3 core ("glow") or OpenGL ES 3 through EGL ("gl").
enum class GlKind { Desktop, Es };
AttemptResult run_gl_window(const WindowSettings& settings, GlKind kind, const ClientFactory& create_client);

// The toolkit's own font baked at 13 points for the pixels per point (see WindowClient).
void build_default_fonts(ImGuiIO& io, float pixels_per_point);

// Wakes the window loop from any thread; nothing when no window is running.
void wake_window_loop();

}  // namespace telmor
