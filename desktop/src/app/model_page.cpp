// The model page.
//
//   header     field, name, summary and counts
//   body       the scroll area "model" with the topic cards in columns
//   counts     capabilities, the header's counts line, columns and the dealing of topics
//   the page   header, body and the Open action
#include "app/model_page.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/drawing_area.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "app/lookups.h"
#include "theme/widgets.h"
#include "ui/frame.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

constexpr std::string_view kHeaderRegion = "model_header";
constexpr std::string_view kModelRegion = "model";  // the body, and its scroll area
// Followed by the capability's id, this names the region of its row.
constexpr std::string_view kCapabilityPrefix = "capability:";

constexpr float kHeaderHeight = 122;
constexpr float kBodyGap = 14;  // between the header and the body
constexpr float kNameSize = 26;
constexpr float kSummarySize = 14.5f;
constexpr float kCountsSize = 12.5f;
constexpr float kSummaryTooltipWidth = 460;

constexpr float kColumnWidth = 340;
constexpr float kPageScrollBarRoom = 6;  // kept free of cards at the right for the scroll bar
constexpr int kMaxColumns = 3;
constexpr float kPageColumnGap = 12;
constexpr float kTopicRadius = 10;
constexpr Margins kTopicInner{14, 14, 10, 10};
constexpr float kTopicNameSize = 14.5f;
constexpr float kBelowTopicName = 2;
constexpr float kBelowTopic = 6;

// ---------------------------------------------------------------------------------------------
// Header

void draw_summary(std::string_view summary, const Palette& palette, float width) {
  text_row(summary, FontFamily::Proportional, kSummarySize, palette.muted, width);
  hover_tooltip(summary, kSummaryTooltipWidth);
}

void draw_header(const IndexModel& entry, const Palette& palette, const Rect& header) {
  paint_card(header, palette, kCardRadius);
  const Rect inner = inset(header, kCardInner);
  // The clip sits one point inside the card's edge, not at the inner margin, so text may run into
  // the margin but not over the border.
  const Rect clip = inset(header, 1);
  ImGui::PushClipRect({clip.left, clip.top}, {clip.right, clip.bottom}, true);
  ImGui::SetCursorScreenPos({inner.left, inner.top});
  // The group holds the left edge set by the cursor call above; without it the second row would
  // start at the window's own indent.
  ImGui::BeginGroup();
  section_heading(palette.subtle, entry.field);
  text_row(entry.display, FontFamily::Bold, kNameSize, palette.text, inner.width());
  draw_summary(entry.summary, palette, inner.width());
  text_row(model_counts_line(entry), FontFamily::Proportional, kCountsSize, palette.accent, inner.width());
  ImGui::EndGroup();
  ImGui::PopClipRect();
}

// ---------------------------------------------------------------------------------------------
// Body

FrameStyle topic_card_style(const Palette& palette) {
  return {.fill = imgui_colour(palette.field), .margins = kTopicInner, .rounding = kTopicRadius};
}

// The capability clicked in this card, if any; every row at least partly visible is recorded.
std::optional<std::string> draw_topic_card(App& app, const Palette& palette, const IndexTopic& topic,
                                           const Rect& visible) {
  std::optional<std::string> clicked;
  // The topic's name scopes the row ids, so a capability listed under two topics still gets two
  // distinct ids. Passing begin and end means the text needs no terminating zero.
  ImGui::PushID(topic.name.data(), topic.name.data() + topic.name.size());
  begin_frame(topic_card_style(palette), ImGui::GetContentRegionAvail().x);
  {
    const NarrowedWidth card_width(kTopicInner.right);
    text_row(topic.name, FontFamily::Bold, kTopicNameSize, palette.text, ImGui::GetContentRegionAvail().x);
    add_space(kBelowTopicName);
    for (const IndexCap& cap : topic.caps) {
      ImGui::PushID(cap.id.data(), cap.id.data() + cap.id.size());
      const WidgetResponse row = clickable_row(palette, cap.name, false, false);
      ImGui::PopID();
      enter_region(app, fmt::format("{}{}", kCapabilityPrefix, cap.id), row.rect, visible);
      // The loop goes on after a click, so the remaining rows are still drawn and recorded in this
      // frame.
      if (row.clicked) clicked = cap.id;
    }
  }
  end_frame();
  add_space(kBelowTopic);
  ImGui::PopID();
  return clicked;
}

std::optional<std::string> draw_capability_cards(App& app, const Palette& palette, const IndexModel& entry) {
  const float width = ImGui::GetContentRegionAvail().x;
  const int columns = card_columns(width);
  // Taken before the table begins, so the rows of all cards are tested against the same rectangle.
  const Rect visible = visible_area();
  std::optional<std::string> clicked;
  // Half the gap goes on each side of a cell, so neighbouring columns stand 6 + 6 = 12 points
  // apart. The style is popped outside the if below, which keeps the stack balanced when the table
  // is not drawn.
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, {kPageColumnGap / 2, 0});
  // At least 1, because ImGui reads a zero or negative table width as a request to fill or align
  // to the available space.
  const ImVec2 size{std::max(width - kPageScrollBarRoom, 1.0f), 0};
  if (ImGui::BeginTable("cards", columns, ImGuiTableFlags_SizingStretchSame, size)) {
    // The whole table is a single row: deal_topics returns one list per column, and each list is
    // stacked in one cell. Cards of different heights therefore leave no gaps under the shorter
    // ones.
    for (const std::vector<std::size_t>& column : deal_topics(entry.topics.size(), columns)) {
      ImGui::TableNextColumn();
      for (const std::size_t topic : column) {
        if (auto key = draw_topic_card(app, palette, entry.topics[topic], visible)) clicked = std::move(key);
      }
    }
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
  return clicked;
}

// The scroll area inside the body card; returns the capability clicked.
std::optional<std::string> draw_body(App& app, const Palette& palette, const IndexModel& entry, const Rect& body) {
  const Rect area = inset(body, kCardInner);
  // BeginChild would take a zero size as "use the space left", so an empty area must not reach it.
  if (area.empty()) return std::nullopt;
  // The request is resolved against the previous frame's regions, as this frame's scroll view is
  // recorded only further down. The offset has to be set before BeginChild to apply to that child;
  // -1 leaves the horizontal scroll alone.
  if (const std::optional<float> offset = scroll_request_for(app.scroll_request, app.previous_regions, kModelRegion)) {
    ImGui::SetNextWindowScroll({-1, *offset});
  }
  ImGui::SetCursorScreenPos({area.left, area.top});
  std::optional<std::string> clicked;
  // The model's id names the child window, so each model keeps its own scroll position.
  if (ImGui::BeginChild(entry.id.c_str(), {area.width(), area.height()}, false, ImGuiWindowFlags_NoBackground)) {
    clicked = draw_capability_cards(app, palette, entry);
    // This must run before EndChild, since GetScrollY reads the current window.
    remember_scroll(app.regions, kModelRegion, ImGui::GetScrollY());
    remember_scroll_view(app.regions, kModelRegion, current_scroll_view());
  }
  // Unlike EndTable, EndChild is due even when BeginChild returned false.
  ImGui::EndChild();
  return clicked;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counts

std::size_t capability_count(const IndexModel& entry) {
  std::size_t count = 0;
  // Topics without capabilities add nothing here, yet they still count as topics in the counts
  // line.
  for (const IndexTopic& topic : entry.topics) count += topic.caps.size();
  return count;
}

std::string model_counts_line(const IndexModel& entry) {
  return fmt::format("{} capabilities in {} topics · version {}", capability_count(entry), entry.topics.size(),
                     entry.version);
}

int card_columns(float width) {
  // A width of 820 gives 814 / 340 = 2.39, so 2 columns; the third appears at 1026, where 1020 /
  // 340 is exactly 3.
  const float fit = std::floor((width - kPageScrollBarRoom) / kColumnWidth);
  if (!(fit >= 1)) return 1;  // NaN too
  // The limit is tested on the float, so a huge or infinite width never reaches the cast, which is
  // undefined for values an int cannot hold.
  return fit >= kMaxColumns ? kMaxColumns : static_cast<int>(fit);
}

std::vector<std::vector<std::size_t>> deal_topics(std::size_t topics, int columns) {
  // At least one column, because the loop below takes the remainder by this size and zero would be
  // a division by zero.
  std::vector<std::vector<std::size_t>> dealt(static_cast<std::size_t>(std::max(columns, 1)));
  // Five topics in two columns become {0, 2, 4} and {1, 3}, so reading across the columns follows
  // the catalogue's order. With fewer topics than columns the last lists stay empty.
  for (std::size_t i = 0; i < topics; ++i) dealt[i % dealt.size()].push_back(i);
  return dealt;
}

// ---------------------------------------------------------------------------------------------
// The page

void draw_model_page(App& app, const Palette& palette, std::string_view model, const Rect& rect) {
  const IndexModel* entry = index_entry(model);
  if (entry == nullptr) return;
  const Rect visible = visible_area();
  const Rect header{rect.left, rect.top, rect.right, rect.top + kHeaderHeight};
  draw_header(*entry, palette, header);
  enter_region(app, kHeaderRegion, header, visible);

  const Rect body{rect.left, header.bottom + kBodyGap, rect.right, rect.bottom};
  // The body is entered under the same name that draw_body uses for its scroll offset and view, so
  // a scroll request for "model" concerns this card.
  enter_region(app, kModelRegion, body, visible);
  paint_card(body, palette, kCardRadius);
  if (std::optional<std::string> clicked = draw_body(app, palette, *entry, body)) {
    // The click only queues an action; the open page is not switched here while it is still being
    // drawn.
    app.actions.push_back(Open{entry->id, std::move(*clicked)});
  }
}

}  // namespace telmor
