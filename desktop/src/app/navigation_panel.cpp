// The panel body from top to bottom: the search box and its keys, then the list's scroll area
// with the search results or, for a blank search text, the browse list.
#include "app/navigation_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

#include "app/browse_list.h"
#include "app/drawing_area.h"
#include "app/search_box.h"
#include "app/search_results.h"
#include "front/search.h"
#include "platform/input_gate.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::size_t kSearchLimit = 60;
constexpr float kSpaceBelowBox = 8;
constexpr float kListInset = 4;  // kept free on the list's right, beside the scroll bar
constexpr ImGuiWindowFlags kListFlags = ImGuiWindowFlags_NoBackground;

// Key presses of this frame that the search box looks at.
struct SearchKeys {
  bool down = false;
  bool up = false;
  bool escape = false;
  bool enter = false;
};

SearchKeys search_keys(const InputGate& input) {
  return {input.key_pressed(Key::Down), input.key_pressed(Key::Up), input.key_pressed(Key::Escape),
          input.key_pressed(Key::Enter) || input.key_pressed(Key::KeypadEnter)};
}

// Arrows move the selection within the hits, Escape clears the search (also when the toolkit
// dropped the focus for that Escape), and Enter, which ends the editing, chooses the selection.
void apply_search_keys(App& app, const SearchField& field, const SearchKeys& keys, std::size_t hits) {
  if (field.changed) app.search_selection = 0;
  if (field.had_focus) {
    if (keys.down && app.search_selection + 1 < hits) ++app.search_selection;
    if (keys.up && app.search_selection > 0) --app.search_selection;
    if (keys.escape) app.actions.push_back(Search{""});
  }
  if (field.lost_focus && keys.enter && app.search_selection < hits) {
    app.actions.push_back(Choose{app.search_selection + 1});
  }
}

// The list is narrower than its area by the inset.
void narrow_list() {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->ContentRegionRect.Max.x -= kListInset;
  window->WorkRect.Max.x -= kListInset;
}

void draw_search_results(App& app, const Palette& palette, const std::vector<SearchHit>& hits, bool arrow_pressed) {
  narrow_list();
  if (velk::trim_unicode(app.search_text).empty()) {
    draw_browse_list(app, palette);
  } else {
    draw_results_list(app, palette, hits, arrow_pressed);
  }
}

// The scroll region "navigation": a pending Scroll request sets its offset, and the offset it
// ends the frame with is remembered.
void draw_list_area(App& app, const Palette& palette, const std::vector<SearchHit>& hits, bool arrow_pressed) {
  if (const std::optional<float> offset = scroll_request_for(app.scroll_request, app.previous_regions, kNavigationRegion)) {
    ImGui::SetNextWindowScroll({-1.0f, *offset});
  }
  ImGui::BeginChild("list", {0, 0}, false, kListFlags);
  draw_search_results(app, palette, hits, arrow_pressed);
  remember_scroll(app.regions, kNavigationRegion, ImGui::GetScrollY());
  remember_scroll_view(app.regions, kNavigationRegion, current_scroll_view());
  ImGui::EndChild();
}

}  // namespace

void draw_navigation_panel(App& app, WindowContext& context, const Palette& palette) {
  const SearchField field = draw_search_box(app, context, palette);
  const std::vector<SearchHit> hits = search(app.search_text, kSearchLimit);
  const SearchKeys keys = search_keys(context.input());
  apply_search_keys(app, field, keys, hits.size());
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + kSpaceBelowBox);
  draw_list_area(app, palette, hits, keys.down || keys.up);
}

}  // namespace telmor
