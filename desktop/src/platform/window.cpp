/*
 * Runs the application's window, trying renderers in a planned order until one attempt succeeds.
 * The request is first turned into settings with unusable sizes and scales dropped, then each
 * attempt gets those settings and a factory that builds the client for that renderer. While a
 * window runs, its context checks texture uploads and collects screenshots, scale changes and
 * repaint requests. Repaints share one atomic flag, set before the window loop is woken.
 */
#include "platform/window.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/log.h"
#include "platform/window_attempt.h"
#include "platform/input_gate.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Always fails, so that run_window logs the reason and moves on to the next renderer in the plan.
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
  return velk::fail("unknown renderer");
}

// A side the window system can make: whole points from the minimum up; NaN keeps the default.
int window_side(float value, int fallback, int minimum) {
  // fmax would ignore a NaN and return the minimum, so NaN has to be caught first. Infinities need
  // no such care: the clamp below brings them to a limit.
  if (std::isnan(value)) return fallback;
  const float clamped = std::fmin(std::fmax(value, static_cast<float>(minimum)), static_cast<float>(kLargestWindowSide));
  return static_cast<int>(std::lround(clamped));
}

}  // namespace

// A missing or NaN scale and an unusable content scale each count as 1. A scale of 1.5 on a
// content scale of 2 gives 3, which is then clamped to the allowed range.
float pixels_per_point_for(std::optional<float> scale, float content_scale) {
  const float factor = scale && !std::isnan(*scale) ? *scale : 1.0f;
  const float content = std::isnan(content_scale) || content_scale <= 0 ? 1.0f : content_scale;
  return std::clamp(factor * content, kMinPixelsPerPoint, kMaxPixelsPerPoint);
}

WindowContext::WindowContext() : input_(std::make_unique<InputGate>()) {}
WindowContext::~WindowContext() = default;

void WindowContext::request_screenshot() {
  // The callback uses `this`, so it must not run once the context is gone. A failed capture is
  // queued as a reply too, and the repaint gives the client a frame in which to collect it.
  capture_frame([this](velk::Result<FrameImage> frame) {
    ScreenshotReply reply;
    if (frame) {
      reply.image = std::make_shared<const FrameImage>(std::move(*frame));
    } else {
      reply.error = frame.error();
    }
    screenshots_.push_back(std::move(reply));
    request_repaint();
  });
}

// The exchange leaves the list empty, so a reply is handed out only once.
std::vector<ScreenshotReply> WindowContext::take_screenshot_replies() { return std::exchange(screenshots_, {}); }

velk::Result<TextureHandle> WindowContext::upload_texture(std::string_view name, const RgbaView& image) {
  if (textures_ == nullptr) return velk::fail("this window has no textures");
  if (image.width == 0 || image.height == 0) return velk::fail(fmt::format("texture {} is empty", name));
  // Four bytes per pixel, without row padding: 2x3 pixels need exactly 24. The width is widened to
  // size_t first, so the product is not computed in a narrower type.
  if (image.rgba.size() != std::size_t{image.width} * image.height * 4) {
    return velk::fail(fmt::format("texture {}: {} bytes for {}x{} pixels", name, image.rgba.size(), image.width, image.height));
  }
  return textures_->upload(name, image);
}

void WindowContext::release_texture(TextureHandle texture) {
  if (textures_ != nullptr && texture) textures_->release(texture);
}

void WindowContext::set_pixels_per_point(float pixels_per_point) {
  // NaN compares false with both limits and would slip through the clamp.
  if (std::isnan(pixels_per_point)) return;
  requested_ppp_ = std::clamp(pixels_per_point, kMinPixelsPerPoint, kMaxPixelsPerPoint);
  request_repaint();
}

void WindowClient::raw_input_hook(WindowContext&, RawInput&) {}

void WindowClient::build_fonts(ImGuiIO& io, float pixels_per_point) { build_default_fonts(io, pixels_per_point); }

void build_default_fonts(ImGuiIO& io, float pixels_per_point) {
  io.Fonts->Clear();
  ImFontConfig config;
  // Glyphs are made at pixel size and scaled back to points below. At 1.5 pixels per point, 19.5
  // rounds to 20 pixels, and the global scale of 1/1.5 shows them about 13.3 points high.
  config.SizePixels = std::round(13.0f * pixels_per_point);
  io.Fonts->AddFontDefault(&config);
  io.FontGlobalScale = 1.0f / pixels_per_point;
}

void WindowContext::request_repaint() {
  repaint_->store(true);
  wake_window_loop();
}

std::function<void()> WindowContext::repaint_handle() const {
  // Captures a copy of `repaint_` and not `this`, so calling the handle does not touch the
  // context.
  return [flag = repaint_] {
    flag->store(true);
    wake_window_loop();
  };
}

void WindowContext::request_repaint_after(std::chrono::milliseconds delay) {
  const Clock::time_point when = Clock::now() + delay;
  // The earliest deadline wins: after a request for 100 ms, one made at the same moment for 300 ms
  // changes nothing.
  if (!deadline_ || when < *deadline_) deadline_ = when;
}

bool scale_in_range(float scale) { return scale >= 0.5f && scale <= 4.0f; }  // false for NaN

WindowSettings window_settings(const WindowRequest& request) {
  WindowSettings settings;
  if (request.size) {
    settings.width = window_side(request.size->width, settings.width, settings.min_width);
    settings.height = window_side(request.size->height, settings.height, settings.min_height);
  }
  // A scale outside 0.5 to 4 is dropped, not clamped, and the default setting stays.
  if (request.scale && scale_in_range(*request.scale)) settings.scale = request.scale;
  settings.title = request.title;
  settings.app_id = request.app_id;
  return settings;
}

std::optional<Renderer> renderer_request(const WindowRequest& request) {
  // A name in the request settles the matter: the environment variable is not read even if that
  // name cannot be parsed.
  if (request.renderer) return parse_renderer_name(*request.renderer);
  const char* variable = std::getenv("TELMOR_RENDERER");
  if (variable == nullptr || !velk::is_valid_utf8(variable)) return std::nullopt;
  return parse_renderer_name(variable);
}

velk::Result<std::monostate> run_window(const WindowRequest& request, const ClientCreator& create_client) {
  const RendererOrder plan = renderer_order(renderer_request(request), read_renderer_record());
  if (plan.reset_record) write_renderer_record({});
  std::string names;
  for (Renderer renderer : plan.order) {
    if (!names.empty()) names += ", ";
    names += log_name(renderer);
  }
  log_line(fmt::format("start {} {}; renderers to try: {}", request.title, request.version, names));

  const WindowSettings settings = window_settings(request);
  // Returned as it is only when the plan is empty. Otherwise the caller gets the last renderer's
  // error, and the earlier ones are found only in the log.
  std::string last_error = "no renderer to try";
  for (Renderer renderer : plan.order) {
    set_current_renderer(renderer);
    // Captures by reference, which holds because the factory is used within this turn of the loop.
    ClientFactory factory = [&](WindowContext& window) { return create_client(window, renderer); };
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
