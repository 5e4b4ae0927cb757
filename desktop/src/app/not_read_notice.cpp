/*
 * Draws the notice for a question that was not read and reports what was clicked in it. Title row,
 * question, message and chips are stacked at one width, and the chips with their closing line
 * appear only when there are hits. Clicks are returned in NoticeClicks, so acting on them is left
 * to the caller.
 */
#include "app/not_read_notice.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/drawing_area.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "theme/widgets.h"
#include "ui/row.h"

namespace telmor {
namespace {

constexpr float kTitleSize = 15;
constexpr float kBodySize = 14.5f;
constexpr float kLabelSize = 12.5f;
constexpr float kClosingSize = 12;
constexpr float kBeforeChips = 2;
constexpr float kItemSpacing = 8;

constexpr std::string_view kTitle = "This question was not read";
constexpr std::string_view kClosing =
    "The first one is open below with its worked example: edit the inputs, the answer follows.";

bool draw_title_row(const Palette& palette, float width) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const WidgetSize title = text_size(kTitle, FontFamily::Bold, kTitleSize);
  const WidgetSize cross = text_button_size(kCross, FontFamily::Proportional, kBodySize);
  // Both pieces are centred in the taller one's height: a title of 20 beside a cross of 24 starts
  // 2 points lower.
  const float height = std::max(title.height, cross.height);
  layout_text(start.x, start.y + (height - title.height) / 2, kTitle, kTitleSize, palette.bad,
              width - cross.width - kItemSpacing, true);
  const bool close = close_cross(palette, kBodySize, start.x + width - cross.width, start.y + (height - cross.height) / 2);
  // The pieces above were placed by absolute position, so the cursor goes back to the start and
  // one item of the full size reserves the row. Whatever follows then begins below it.
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, height});
  return close;
}

// Model and key must both match, since the key alone does not say which model it belongs to.
bool is_open(const SearchHit& hit, const CapabilityPage* page) {
  return page != nullptr && page->model.id == hit.model && page->capability == hit.key;
}

std::optional<std::uint64_t> draw_closest(App& app, const Palette& palette, const NotRead& state,
                                          const CapabilityPage* page, float width) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  WrappingRow row(start.x, start.y, width, kItemSpacing, kItemSpacing);
  const WidgetSize label = text_size("Closest capabilities:", FontFamily::Proportional, kLabelSize);
  // The label takes the height of a button, so its text is centred on the same line as the chips
  // beside it.
  const Rect at = row.place(label.width, plain_button_size("Closest capabilities:").height);
  layout_text(at.left, (at.top + at.bottom - label.height) / 2, "Closest capabilities:", kLabelSize, palette.muted,
              label.width + 1, false);
  std::optional<std::uint64_t> chosen;
  const Rect visible = visible_area();
  for (std::size_t i = 0; i < state.hits.size(); ++i) {
    const SearchHit& hit = state.hits[i];
    const WidgetSize size = plain_button_size(hit.name);
    row.place(size.width, size.height);
    // The position serves as the id, so two hits with the same name remain separate buttons.
    ImGui::PushID(static_cast<int>(i));
    const WidgetResponse chip = chip_button(palette, hit.name, is_open(hit, page));
    ImGui::PopID();
    enter_region(app, fmt::format("closest:{}", i + 1), chip.rect, visible);
    // Numbers start at 1, as in the region names: the first chip is "closest:1" and yields 1.
    if (chip.clicked) chosen = i + 1;
  }
  ImGui::SetCursorScreenPos(start);
  // Reserves all the rows the chips wrapped onto, and at least one point of height.
  ImGui::Dummy({width, std::max(row.bottom() - start.y, 1.0f)});
  return chosen;
}

}  // namespace

NoticeClicks draw_not_read_notice(App& app, const Palette& palette, float width, const NotRead& state,
                                  std::string_view question, const CapabilityPage* page) {
  NoticeClicks clicks;
  ImGui::PushID("not_read");
  clicks.close = draw_title_row(palette, width);
  text_row(question, FontFamily::Proportional, kBodySize, palette.muted, width, true);
  text_block(state.message, FontFamily::Proportional, kBodySize, palette.text, width);
  // The closing line speaks of the first chip, so it would make no sense without hits.
  if (!state.hits.empty()) {
    add_space(kBeforeChips);
    clicks.chosen = draw_closest(app, palette, state, page, width);
    text_block(kClosing, FontFamily::Proportional, kClosingSize, palette.subtle, width);
  }
  ImGui::PopID();
  return clicks;
}

}  // namespace telmor
