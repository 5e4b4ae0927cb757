#include "app/perform.h"

#include <fmt/format.h>
#include <imgui.h>

#include "app/frame.h"
#include "app/operations.h"
#include "velk/text.h"

namespace telmor {
namespace {

using Reply = velk::Result<velk::Json>;

Reply done() { return velk::Json(); }

bool navigation_visible(const App& app) {
  const float width = ImGui::GetCurrentContext() != nullptr ? ImGui::GetIO().DisplaySize.x : kNavigationAutoWidth;
  return navigation_shown(app.navigation, width);
}

Reply step_figure(App& app, int step) {
  CapabilityPage* page = capability_page(app);
  const std::size_t count = page != nullptr ? page->figures.size() : 0;
  if (count == 0) return velk::fail("no figures are on screen");
  std::size_t& index = app.enlarged_figure ? *app.enlarged_figure : page->selected_figure;
  index = step > 0 ? (index + 1) % count : (index + count - 1) % count;
  return done();
}

}  // namespace

Reply perform_action(App& app, WindowContext& context, const Action& action) {
  return std::visit(
      [&](const auto& a) -> Reply {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, Home>) {
          app.page = HomePage{};
          app.open_path.reset();
          app.not_read.reset();
          return done();
        } else if constexpr (std::is_same_v<A, Ask>) {
          if (velk::trim_unicode(a.question).empty()) return velk::fail("give a question");
          app.ask_text = a.question;
          ask_question(app, context);
          return done();
        } else if constexpr (std::is_same_v<A, Compute>) {
          if (capability_page(app) == nullptr) return velk::fail("no capability is open (open one first)");
          start_compute(app, context);
          return done();
        } else if constexpr (std::is_same_v<A, NextFigure>) {
          return step_figure(app, 1);
        } else if constexpr (std::is_same_v<A, PreviousFigure>) {
          return step_figure(app, -1);
        } else if constexpr (std::is_same_v<A, Close>) {
          app.enlarged_figure.reset();
          app.about_open = false;
          return done();
        } else if constexpr (std::is_same_v<A, About>) {
          app.about_open = true;
          return done();
        } else if constexpr (std::is_same_v<A, Theme>) {
          app.dark = a.theme == ThemeChoice::Toggle ? !app.dark : a.theme == ThemeChoice::Dark;
          apply_theme(app.theme, app.dark);
          if (app.scripted) disable_animations(app.theme);
          return done();
        } else if constexpr (std::is_same_v<A, Nav>) {
          if (a.show == NavChoice::Toggle) {
            app.navigation = navigation_visible(app) ? Navigation::Hidden : Navigation::Shown;
          } else {
            app.navigation = a.show == NavChoice::Show ? Navigation::Shown : Navigation::Hidden;
          }
          return done();
        } else {
          return velk::fail(fmt::format("{} is not available yet", format_action(action)));
        }
      },
      action);
}

}  // namespace telmor
