/*
 * Draws one frame by cutting up the screen: the top bar, the navigation panel and the ask bar get
 * the same ScreenLayout in turn, and the central panel is begun on it after them. The enlarged
 * figure and the About window come last and are given the whole screen rectangle. Keys come
 * through the window's InputGate, where a consumed press is gone for whoever looks later, so the
 * order of calls also decides who gets a key.
 */
#include "app/frame.h"

#include <imgui.h>

#include "app/about_window.h"
#include "app/answer_area.h"
#include "app/enlarged_figure.h"
#include "app/ask_bar.h"
#include "app/panel_frames.h"
#include "app/top_bar.h"
#include "app/navigation_panel.h"
#include "platform/input_gate.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Black backdrops of the dialogs, alpha by theme.
constexpr std::uint8_t kEnlargedBackdropDark = 190;
constexpr std::uint8_t kEnlargedBackdropLight = 120;
constexpr float kEnlargedInner = 16;
constexpr float kEnlargedRadius = 20;

void draw_navigation(App& app, WindowContext& context, const Palette& palette, ScreenLayout& layout) {
  SidePanelSettings settings;
  settings.resizable = !app.scripted;
  settings.animation_seconds = preferred_style(app.theme).animation.animation_seconds;
  const bool shown = navigation_shown(app.navigation, layout.screen.width());
  const SidePanel panel = begin_left_panel(layout, app.panels, "navigation", shown, settings,
                                           panel_frame(palette.faint, {12, 10, 14, 10}, &palette));
  // Asked before the early return, so a panel that is animating but not open still gets its next
  // frame.
  if (panel.animating) context.request_repaint();
  if (!panel.open) return;
  draw_navigation_panel(app, context, palette);
  end_panel(app.panels);
  enter_region(app, kNavigationRegion, panel.rect, layout.screen);
}


void draw_central(App& app, WindowContext& context, const Palette& palette, ScreenLayout& layout) {
  const Rect rect = begin_central_panel(layout, "content", panel_frame(palette.panel, {18, 18, 16, 6}));
  draw_answer_area(app, context, palette, available_rect());
  end_panel(app.panels);
  enter_region(app, kContentRegion, rect, layout.screen);
}

// The index may outlive the page it was set on. With 3 figures, index 2 is the last good one;
// index 3, or no page at all, clears the choice and draws nothing.
void draw_enlarged(App& app, WindowContext& context, InputGate& input, const Palette& palette, const Rect& screen) {
  const CapabilityPage* page = capability_page(app);
  if (page == nullptr || !app.enlarged_figure || *app.enlarged_figure >= page->figures.size()) {
    app.enlarged_figure.reset();
    return;
  }
  // At most one action leaves here per frame. Left is read after Right, so with both pressed
  // PreviousFigure wins; Escape and a backdrop click count just while this is still empty.
  std::optional<Action> pending;
  if (input.consume_key(Key::Right, Modifier::None)) pending = NextFigure{};
  if (input.consume_key(Key::Left, Modifier::None)) pending = PreviousFigure{};
  const ModalResult modal =
      begin_modal("enlarged", screen, black(palette.dark ? kEnlargedBackdropDark : kEnlargedBackdropLight),
                  panel_frame(palette.card, {kEnlargedInner, kEnlargedInner, kEnlargedInner, kEnlargedInner}, &palette,
                              kEnlargedRadius));
  draw_enlarged_figure(app, context, palette, screen, *app.enlarged_figure, pending);
  end_modal();
  enter_region(app, kEnlargedRegion, modal.rect, screen);
  const bool escape = !pending && modal_is_topmost() && input.consume_key(Key::Escape, Modifier::None);
  if ((modal.backdrop_clicked || escape) && !pending) pending = Close{};
  if (pending) app.actions.push_back(std::move(*pending));
}

}  // namespace

bool navigation_shown(Navigation setting, float screen_width) {
  switch (setting) {
    case Navigation::Hidden:
      return false;
    case Navigation::Shown:
      return true;
    case Navigation::Automatic:
      break;
  }
  return screen_width >= kNavigationAutoWidth;
}

bool ask_box_keys(App& app, InputGate& input, bool editor_focused) {
  if (!editor_focused) return false;
  bool submit = false;
  while (input.consume_key(Key::Enter, Modifier::Plain)) submit = true;
  const bool one_line = app.ask_text.find('\n') == std::string::npos;
  // A walk starts from an empty box or continues one already begun, so a first Up does not
  // overwrite typed text. In text of several lines Up is left unconsumed for the editor.
  if (one_line && !app.history.empty() && (app.ask_text.empty() || app.history_cursor)) {
    bool up = false;
    while (input.consume_key(Key::Up, Modifier::None)) up = true;
    if (up) {
      // With three entries the first Up gives index 2, the next ones 1 and 0, where it stays. The
      // check for an empty history above keeps size() - 1 from wrapping.
      app.history_cursor = app.history_cursor ? (*app.history_cursor > 0 ? *app.history_cursor - 1 : 0)
                                              : app.history.size() - 1;
      app.ask_text = app.history[*app.history_cursor];
    }
  }
  if (app.history_cursor) {
    bool down = false;
    while (input.consume_key(Key::Down, Modifier::None)) down = true;
    if (down) {
      // With three entries Down goes from 1 to 2; from 2 the test 3 < 3 fails, so the walk ends
      // and the box is emptied.
      if (*app.history_cursor + 1 < app.history.size()) {
        app.history_cursor = *app.history_cursor + 1;
        app.ask_text = app.history[*app.history_cursor];
      } else {
        app.history_cursor.reset();
        app.ask_text.clear();
      }
    }
  }
  return submit;
}

void draw_frame(App& app, WindowContext& context, const Palette& palette) {
  InputGate& input = context.input();
  const Rect screen = screen_rect();
  ScreenLayout layout = screen_layout(screen);
  draw_top_bar(app, palette, layout, navigation_shown(app.navigation, screen.width()));
  draw_navigation(app, context, palette, layout);
  // The keys of the question editor are taken before it is drawn.
  const bool asked_by_key = ask_box_keys(app, input, text_editor_focused(kAskEditorId));
  const bool asked = draw_ask_bar(app, context, palette, layout, asked_by_key);
  // A question of nothing but white space is dropped; otherwise the text is sent untrimmed, as the
  // trimming serves the test alone.
  if (asked && !velk::trim_unicode(app.ask_text).empty()) app.actions.push_back(Ask{app.ask_text});
  draw_central(app, context, palette, layout);
  draw_enlarged(app, context, input, palette, screen);
  draw_about_window(app, input, palette, screen);
}

}  // namespace telmor
