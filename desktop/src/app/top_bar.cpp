/*
 * Draws the band at the top of the window and queues an action for each button clicked.
 * draw_top_bar opens the panel, lays out its contents and closes it, then registers the whole band
 * as a region. The contents must go from left to right first: the crumb starts where the left
 * items end, and the window buttons may be pushed along by the crumb. Each item is measured before
 * it is drawn, because the row cursor needs its size to give it a place.
 */
#include "app/top_bar.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/frame.h"
#include "app/panel_frames.h"
#include "app/lookups.h"
#include "theme/widgets.h"
#include "ui/row.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

constexpr float kMenuSize = 16;
constexpr float kBrandSize = 18;
constexpr float kModelNameSize = 15;
constexpr float kCrumbTitleSize = 14;
constexpr float kBodySize = 14.5f;
constexpr float kGap = 8;
constexpr float kCrumbGap = 14;
constexpr float kCrumbHeight = 40;
constexpr float kCrumbMinWidth = 60;
constexpr float kRightGroupRoom = 210;  // the crumb leaves this much of the row

// What a row item needs: the screen, the queue and the region map.
struct Bar {
  // The app and the palette are held by reference, so a Bar must not outlive the draw_top_bar call
  // that makes it.
  App& app;
  const Palette& palette;
  Rect screen;
};

void tooltip(const WidgetResponse& response, const char* text) {
  if (response.hovered) ImGui::SetTooltip("%s", text);
}

// Moves ImGui's cursor to an absolute position, overriding its own flow. The caller measures with
// the same text, family and size, or the button would not fill the place the row set aside.
WidgetResponse button_at(const Rect& place, std::string_view text, FontFamily family, float size, Rgba colour,
                         bool hand) {
  ImGui::SetCursorScreenPos({place.left, place.top});
  return text_button(text, family, size, colour, hand);
}

void draw_menu_button(Bar& bar, LeftToRightRow& row, bool navigation_shown) {
  const WidgetSize size = text_button_size("☰", FontFamily::Proportional, kMenuSize);
  const WidgetResponse menu =
      button_at(row.place(size.width, size.height), "☰", FontFamily::Proportional, kMenuSize, bar.palette.muted, false);
  tooltip(menu, navigation_shown ? "Hide the navigation" : "Show the navigation");
  enter_region(bar.app, "nav_button", menu.rect, bar.screen);
  // The action is the opposite of the state drawn: a click while the navigation is shown queues
  // Hide.
  if (menu.clicked) bar.app.actions.push_back(Nav{navigation_shown ? NavChoice::Hide : NavChoice::Show});
}

void draw_brand(Bar& bar, LeftToRightRow& row) {
  const WidgetSize size = text_button_size("TELMOR", FontFamily::Bold, kBrandSize);
  const WidgetResponse brand =
      button_at(row.place(size.width, size.height), "TELMOR", FontFamily::Bold, kBrandSize, bar.palette.accent, true);
  tooltip(brand, "Home");
  enter_region(bar.app, "home_button", brand.rect, bar.screen);
  if (brand.clicked) bar.app.actions.push_back(Home{});
}

void draw_label(LeftToRightRow& row, std::string_view text, FontFamily family, float size, Rgba colour) {
  const WidgetSize measured = text_size(text, family, size);
  const Rect place = row.place(measured.width, measured.height);
  // The limit is one unit above the measured width, so the text is not held to exactly its own
  // size.
  layout_text(place.left, place.top, text, size, colour, measured.width + 1, family == FontFamily::Bold);
}

// "/" and the open capability's title, cut to the strip.
void draw_crumbs(Bar& bar, const Rect& strip) {
  const CapabilityPage* page = capability_page(bar.app);
  // With no capability open even the "/" is left out. The return comes before the clip rectangle
  // is pushed, which keeps push and pop paired.
  if (page == nullptr) return;
  ImGui::PushClipRect({strip.left, strip.top}, {strip.right, strip.bottom}, true);
  LeftToRightRow row(strip.left, strip.top, strip.height(), kGap);
  draw_label(row, "/", FontFamily::Proportional, kBodySize, bar.palette.subtle);
  const float left = row.next_x();
  const WidgetSize title = text_size(page->title, FontFamily::Proportional, kCrumbTitleSize);
  // The title takes at most what the strip has left: with 50 remaining, a title 120 wide is given
  // 50. The inner maximum covers a "/" that already reaches past the strip's end.
  const Rect place = row.place(std::min(title.width, std::max(strip.right - left, 0.0f)), title.height);
  layout_text(place.left, place.top, page->title, kCrumbTitleSize, bar.palette.text, strip.right - left, false);
  ImGui::PopClipRect();
}

// The counterpart of button_at for the right-hand group: the row works leftwards, so the button's
// width has to be known before its left edge can be.
WidgetResponse plain_at(RightToLeftRow& row, const Palette& palette, std::string_view text) {
  const WidgetSize size = plain_button_size(text);
  const Rect place = row.place(size.width, size.height);
  ImGui::SetCursorScreenPos({place.left, place.top});
  return plain_button(palette.border, palette.muted, text);
}

// Right to left from the row's right end: About, then the theme switch.
void draw_window_buttons(Bar& bar, float right, const Rect& area) {
  RightToLeftRow row(right, area.top, area.height(), kGap);
  const WidgetResponse about = plain_at(row, bar.palette, "About");
  enter_region(bar.app, "about_button", about.rect, bar.screen);
  if (about.clicked) bar.app.actions.push_back(About{});
  const bool dark = bar.app.dark;
  // The label and the action both name the theme to switch to, not the one in use. The click only
  // queues the change, so this frame is still drawn in the old colours.
  const WidgetResponse theme = plain_at(row, bar.palette, dark ? "☀  Light" : "☾  Dark");
  tooltip(theme, "Switch the theme");
  enter_region(bar.app, "theme_button", theme.rect, bar.screen);
  if (theme.clicked) bar.app.actions.push_back(Theme{dark ? ThemeChoice::Light : ThemeChoice::Dark});
}

// Two buttons and the gap between them: widths of 60 and 70 give 138. The "Dark" label is measured
// in either theme, so the result does not depend on the current one.
float window_buttons_width() {
  return plain_button_size("About").width + plain_button_size("☾  Dark").width + kGap;
}

void draw_top_bar_contents(Bar& bar, const Rect& area, bool navigation_shown) {
  LeftToRightRow row(area.left, area.top, area.height(), kGap);
  draw_menu_button(bar, row, navigation_shown);
  draw_brand(bar, row);
  if (const IndexModel* entry = index_entry(kModelId)) {
    draw_label(row, entry->display, FontFamily::Proportional, kModelNameSize, bar.palette.text);
  }
  // Trades the row's gap of 8 for the crumb's 14: a next_x() of 300 puts the crumb at 306.
  const float crumb_left = row.next_x() + kCrumbGap - kGap;
  // With crumb_left at 300, a right end of 1000 gives 1000 - 300 - 210 = 490. A right end of 500
  // would give -10, so the minimum of 60 applies.
  const float crumb_width = std::max(area.right - crumb_left - kRightGroupRoom, kCrumbMinWidth);
  const float middle = (area.top + area.bottom) / 2;
  draw_crumbs(bar, {crumb_left, middle - kCrumbHeight / 2, crumb_left + crumb_width, middle + kCrumbHeight / 2});
  // The group follows the crumb when the row is too short for both.
  const float right = std::max(area.right, crumb_left + crumb_width + kGap + window_buttons_width());
  // In that narrow case, with buttons 138 wide, the group ends at 300 + 60 + 8 + 138 = 506, which
  // is 6 past the row's end, rather than covering the crumb.
  draw_window_buttons(bar, right, area);
}

}  // namespace

void draw_top_bar(App& app, const Palette& palette, ScreenLayout& layout, bool navigation_shown) {
  const Rect rect =
      begin_top_panel(layout, "top_bar", kTopBarHeight, panel_frame(palette.faint, {14, 14, 0, 0}, &palette));
  Bar bar{app, palette, layout.screen};
  draw_top_bar_contents(bar, available_rect(), navigation_shown);
  end_panel(app.panels);
  enter_region(app, kTopBarRegion, rect, layout.screen);
}

}  // namespace telmor
