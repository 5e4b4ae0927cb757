/*
 * Connects the App to the window loop: per-frame calls are forwarded to it, with theme
 * installation and font baking handled around them. A font build clears the record of the
 * installed theme, so the next update installs it again. For a scripted run, raw input is cut down
 * to screenshot replies before the App's frame.
 */
#include "app/app_client.h"

#include <imgui.h>

#include <array>
#include <string>
#include <string_view>

#include "app/app.h"
#include "fonts/fonts.h"
#include "platform/input_gate.h"

namespace telmor {
namespace {

// The interface's own symbols, baked into the atlas beside the model's texts.
constexpr std::array<std::string_view, 1> kInterfaceTexts = {"☰ ☾ ☀ ✕ ▾ … ← → ↑ ↓ ⏎ ⇧ ⌘ · × − ✓"};

class AppClient : public WindowClient {
 public:
  explicit AppClient(std::unique_ptr<App> app) : app_(std::move(app)) {}

  void update(WindowContext& window) override {
    // An empty record differs from any theme, so the first update and the one after a font build
    // both install; otherwise only a changed theme does.
    if (installed_ != app_->theme) {
      install_theme(app_->theme);
      installed_ = app_->theme;
    }
    telmor::update(*app_, window);
    // Characters the frame drew without a glyph are baked before the next frame, once.
    if (take_wanted_glyphs()) {
      window.request_font_rebuild();
      window.request_repaint();
    }
  }

  void raw_input_hook(WindowContext&, RawInput& input) override { telmor::raw_input_hook(*app_, input); }

  void build_fonts(ImGuiIO& io, float pixels_per_point) override {
    const std::string wanted = wanted_glyph_text();
    const std::array<std::string_view, 2> texts = {kInterfaceTexts[0], wanted};
    install_window_fonts(io, pixels_per_point, texts);
    // The theme's sizes follow the fonts' pixel scale.
    installed_.reset();
  }

 private:
  std::unique_ptr<App> app_;
  std::optional<ThemeState> installed_;
};

}  // namespace

void raw_input_hook(const App& app, RawInput& input) {
  if (!app.scripted) return;
  std::vector<InputEvent> kept;
  kept.reserve(input.events.size() + 1);
  for (InputEvent& event : input.events) {
    if (auto* reply = std::get_if<ScreenshotReply>(&event)) kept.emplace_back(std::move(*reply));
  }
  // Added after the kept replies on each scripted frame, so the real pointer counts as gone; the
  // reserve above leaves room for it.
  kept.emplace_back(PointerGone{});
  input.events = std::move(kept);
  input.modifiers = {};
  input.hovered_files.clear();
  input.dropped_files.clear();
}

std::unique_ptr<WindowClient> create_app_client(WindowContext& window, const AppStart& options) {
  return std::make_unique<AppClient>(create_app(window, options));
}

}  // namespace telmor
