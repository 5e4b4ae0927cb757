/*
 * Lays out search hits as fixed-height rows and turns a click into a queued action. An invisible
 * button claims each row's space and reports hover and press; the rectangle it leaves is recorded
 * as a region and then painted over. The selection is only read here, from app.search_selection,
 * and a click goes out through app.actions.
 */
#include "app/search_results.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/drawing_area.h"
#include "theme/widgets.h"
#include "ui/cursor.h"

namespace telmor {
namespace {

constexpr float kRowHeight = 46;
constexpr float kRowRadius = 8;
constexpr float kTextLeft = 10;
constexpr float kNameTop = 6;
constexpr float kNameSize = 14;
constexpr float kDetailTop = 26;
constexpr float kDetailSize = 12;
constexpr float kTextMargin = 20;  // the text's width is the row's less this

std::string result_region(std::size_t index) { return fmt::format("result:{}", index + 1); }

void paint_result(const Palette& palette, const SearchHit& hit, const Rect& row, bool selected, bool hovered) {
  if (selected || hovered) {
    ImGui::GetWindowDrawList()->AddRectFilled({row.left, row.top}, {row.right, row.bottom},
                                              imgui_colour(selected ? palette.accent_soft : palette.hover), kRowRadius);
  }
  const float text_width = row.width() - kTextMargin;
  layout_text(row.left + kTextLeft, row.top + kNameTop, hit.name, kNameSize, selected ? palette.accent : palette.text,
              text_width, false);
  layout_text(row.left + kTextLeft, row.top + kDetailTop, fmt::format("{} · {}", hit.model_display, hit.topic),
              kDetailSize, palette.subtle, text_width, false);
}

// The least scroll that shows the whole row; applied from the next frame on.
void scroll_into_view(const Rect& row, const Rect& visible) {
  if (row.top < visible.top) {
    // A row at 80 under a visible top of 100 lowers the scroll by 20, which moves the content down
    // by as much.
    ImGui::SetScrollY(ImGui::GetScrollY() - (visible.top - row.top));
  } else if (row.bottom > visible.bottom) {
    ImGui::SetScrollY(ImGui::GetScrollY() + (row.bottom - visible.bottom));
  }
}

void draw_no_hits(const Palette& palette) {
  ImGui::PushStyleColor(ImGuiCol_Text, imgui_colour(palette.muted));
  ImGui::TextWrapped("%s", kNoHitsText.data());
  ImGui::PopStyleColor();
}

}  // namespace

void draw_results_list(App& app, const Palette& palette, const std::vector<SearchHit>& hits, bool arrow_pressed) {
  if (hits.empty()) {
    draw_no_hits(palette);
    return;
  }
  const Rect visible = visible_area();
  std::optional<std::size_t> clicked;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // All rows share the button label "result", so the index is what keeps their ImGui ids apart.
    ImGui::PushID(static_cast<int>(i));
    // ImGui asserts on a zero width and reads a negative one as measured from the right edge,
    // hence the floor of 1.
    const bool pressed = ImGui::InvisibleButton("result", {std::max(ImGui::GetContentRegionAvail().x, 1.0f), kRowHeight});
    const Rect row = last_item_rect();
    const bool selected = i == app.search_selection;
    const bool hovered = ImGui::IsItemHovered();
    record_region(app.regions.regions, result_region(i), row, visible);
    // Rows scrolled out of sight skip the painting, but their regions have been recorded above all
    // the same.
    if (ImGui::IsItemVisible()) paint_result(palette, hits[i], row, selected, hovered);
    if (hovered) set_pointer(Pointer::PointingHand);
    if (selected && hits.size() > 1 && arrow_pressed) scroll_into_view(row, visible);
    if (pressed) clicked = i;
    ImGui::PopID();
  }
  // Rows count from 0 and Choose from 1: a click on i = 2 pushes Choose{3}.
  if (clicked) app.actions.push_back(Choose{*clicked + 1});
}

}  // namespace telmor
