// The browse list: the overview row, then per topic a header of the toolkit's tree memory and,
// while it is open, the indented capability rows.
#include "app/browse_list.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "app/drawing_area.h"
#include "app/model_page.h"
#include "theme/widgets.h"
#include "ui/cursor.h"

namespace telmor {
namespace {

constexpr float kHeaderHeight = 27;
constexpr float kHeaderRadius = 7;
constexpr float kHeaderTextSize = 13.5f;
constexpr float kHeaderTextLeft = 22;
constexpr float kHeaderTextAboveMiddle = 9;
constexpr float kHeaderTextMargin = 28;  // the title's width is the header's less this
constexpr float kArrowMiddle = 10;       // from the header's left edge
constexpr float kArrowHalf = 4;          // half the triangle's long side

// What one frame of the list shares between its rows.
struct BrowseFrame {
  const IndexModel& entry;
  std::optional<PagePath> reveal;  // taken out of the App this frame
  Rect visible;
  std::optional<Action> pending;   // a later click replaces an earlier one
};

const IndexModel* this_model_entry() {
  const std::vector<IndexModel>& index = model_index();
  const auto found = std::find_if(index.begin(), index.end(), [](const IndexModel& m) { return m.id == kModelId; });
  return found != index.end() ? &*found : nullptr;
}

bool reveals_topic(const BrowseFrame& frame, const IndexTopic& topic) {
  if (!frame.reveal || frame.reveal->first != frame.entry.id) return false;
  return std::any_of(topic.caps.begin(), topic.caps.end(),
                     [&](const IndexCap& cap) { return cap.id == frame.reveal->second; });
}

bool is_open_page(const App& app, const IndexModel& entry, const IndexCap& cap) {
  const CapabilityPage* page = capability_page(app);
  return page != nullptr && page->model.id == entry.id && page->capability == cap.id;
}

void draw_overview_row(App& app, const Palette& palette, BrowseFrame& frame) {
  std::string label = fmt::format("Overview · {} capabilities", capability_count(frame.entry));
  const WidgetResponse row = clickable_row(palette, label, false, true);
  record_screen_item(app.regions.items, frame.visible, "overview", std::move(label), frame.entry.id, std::nullopt, false,
                     row.rect);
  if (row.clicked) frame.pending = Open{frame.entry.id, std::nullopt};
}

void paint_arrow(ImDrawList& draw, const Rect& header, bool open, Rgba colour) {
  const ImVec2 c(header.left + kArrowMiddle, (header.top + header.bottom) / 2);
  const float h = kArrowHalf;
  const float d = h * 0.75f;  // the tip lies d beyond the centre, the base d / 2 behind it
  const ImU32 ink = imgui_colour(colour);
  if (open) {
    draw.AddTriangleFilled({c.x - h, c.y - d / 2}, {c.x + h, c.y - d / 2}, {c.x, c.y + d}, ink);
  } else {
    draw.AddTriangleFilled({c.x - d / 2, c.y - h}, {c.x + d, c.y}, {c.x - d / 2, c.y + h}, ink);
  }
}

struct TopicHeader {
  Rect rect;
  bool open = false;
};

// Collapsed at first; the toolkit's tree memory keeps what the user (or a reveal) made of it.
TopicHeader draw_topic_header(const Palette& palette, const IndexTopic& topic, bool force_open) {
  ImGuiStorage& memory = *ImGui::GetStateStorage();
  const ImGuiID id = ImGui::GetID(topic.name.c_str());
  if (force_open) memory.SetBool(id, true);
  const bool clicked =
      ImGui::InvisibleButton(topic.name.c_str(), {std::max(ImGui::GetContentRegionAvail().x, 1.0f), kHeaderHeight});
  if (clicked) memory.SetBool(id, !memory.GetBool(id, false));
  TopicHeader header{last_item_rect(), memory.GetBool(id, false)};
  const bool hovered = ImGui::IsItemHovered();
  if (ImGui::IsItemVisible()) {
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const Rect& r = header.rect;
    if (hovered) draw.AddRectFilled({r.left, r.top}, {r.right, r.bottom}, imgui_colour(palette.hover), kHeaderRadius);
    paint_arrow(draw, r, header.open, palette.muted);
    layout_text(r.left + kHeaderTextLeft, (r.top + r.bottom) / 2 - kHeaderTextAboveMiddle, topic.name,
                kHeaderTextSize, palette.muted, r.width() - kHeaderTextMargin, false);
  }
  if (hovered) set_pointer(Pointer::PointingHand);
  return header;
}

// The rows of one open topic.
void draw_capability_rows(App& app, const Palette& palette, BrowseFrame& frame, const IndexTopic& topic) {
  for (const IndexCap& cap : topic.caps) {
    ImGui::PushID(cap.id.c_str());
    const bool selected = is_open_page(app, frame.entry, cap);
    const WidgetResponse row = clickable_row(palette, cap.name, selected, false);
    record_screen_item(app.regions.items, frame.visible, "capability", cap.name,
                       fmt::format("{}/{}", frame.entry.id, cap.id), std::nullopt, selected, row.rect);
    if (selected && frame.reveal) ImGui::SetScrollHereY(0.5f);
    if (row.clicked) frame.pending = Open{frame.entry.id, cap.id};
    ImGui::PopID();
  }
}

}  // namespace

void draw_browse_list(App& app, const Palette& palette) {
  std::optional<PagePath> reveal = std::exchange(app.reveal, std::nullopt);
  const IndexModel* entry = this_model_entry();
  if (entry == nullptr) return;
  BrowseFrame frame{*entry, std::move(reveal), visible_area(), std::nullopt};
  draw_overview_row(app, palette, frame);
  for (const IndexTopic& topic : entry->topics) {
    const TopicHeader header = draw_topic_header(palette, topic, reveals_topic(frame, topic));
    if (header.open) {
      ImGui::Indent();
      draw_capability_rows(app, palette, frame, topic);
      ImGui::Unindent();
    }
    record_screen_item(app.regions.items, frame.visible, "topic", topic.name, std::nullopt, header.open, false,
                       header.rect);
  }
  if (frame.pending) app.actions.push_back(std::move(*frame.pending));
}

}  // namespace telmor
