#include "app/app.h"

#include <fmt/format.h>
#include <imgui.h>

#include "app/operations.h"
#include "platform/crash.h"
#include "platform/log.h"
#include "fonts/fonts.h"

namespace telmor {
namespace {

// "dark" and "light" exactly; anything else keeps the theme the window has.
bool starting_theme(const std::optional<std::string>& option, bool current) {
  if (option == "dark") return true;
  if (option == "light") return false;
  return current;
}

}  // namespace

bool app_is_busy(const App& app) {
  if (app.asking || app.last_edit || !app.actions.empty() || app.scroll_request) return true;
  // A figure shown at a size or theme it is still to be drawn for, and a frame that showed the
  // latest answer waiting for its presentation time.
  if (!app.regions.figures_final) return true;
  // A page laid out from sizes that its last frame found changed.
  if (app.regions.layout_settling || app.previous_regions.layout_settling) return true;
  if (app.timing && (app.timing->card_frame || app.timing->figures_frame)) return true;
  const CapabilityPage* page = capability_page(app);
  if (page == nullptr) return false;
  if (page->computing || page->figures_pending) return true;
  for (const FigureView& view : page->figures) {
    if (view.inline_slot.pending || view.enlarged_slot.pending) return true;
  }
  return false;
}

std::unique_ptr<App> create_app(WindowContext& context, const AppStart& options) {
  // The window opened at the --scale zoom already, and the client bakes the fonts for it.
  auto app = std::make_unique<App>(make_worker_channel());
  app->dark = starting_theme(options.theme, app->theme.dark_preference);
  apply_theme(app->theme, app->dark);
  app->scripted = static_cast<bool>(options.driver);
  if (app->scripted) disable_animations(app->theme);
  const std::string_view renderer = options.active_renderer ? log_name(*options.active_renderer) : "none";
  log_line(fmt::format("window open (renderer {})", renderer));
  offer_crash_tests();
  if (options.driver) app->driver = options.driver(context);
  app->pending_enlarge = options.enlarge;
  app->focus_ask = !app->scripted;
  if (options.active_renderer) app->active_renderer = *options.active_renderer;
  start_warm_up();
  start_figure_pool();
  if (options.open) open_at_start(*app, context, *options.open);
  if (options.ask) {
    app->ask_text = *options.ask;
    ask_question(*app, context);
  }
  return app;
}

}  // namespace telmor
