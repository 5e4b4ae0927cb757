/*
 * Keeps the record of what a frame drew and works out scroll positions from it. Drawing code
 * writes rectangles, rows, offsets and scroll views into the record it passes in, and a waiting
 * scroll request is resolved against the offset that the previous frame's record holds under the
 * same name. No state lives here: it all belongs to the caller's records and request slot.
 */
#include "app/regions.h"

#include <algorithm>

namespace telmor {

FrameRegions new_frame_regions() { return {}; }

void record_region(RegionMap& regions, std::string_view name, const Rect& rect, const Rect& visible) {
  const Rect shown = intersect(rect, visible);
  if (shown.empty()) return;
  regions.insert_or_assign(std::string(name), shown);
}

void record_screen_item(std::vector<ScreenItem>& items, const Rect& clip, std::string kind, std::string label,
                        std::optional<std::string> id, std::optional<bool> expanded, bool selected,
                        const Rect& rect) {
  const bool visible =
      clip.left <= rect.right && rect.left <= clip.right && clip.top <= rect.bottom && rect.top <= clip.bottom;
  items.push_back(ScreenItem{std::move(label), std::move(id), std::move(kind), rect, selected, visible, expanded});
}

std::optional<float> scroll_request_for(std::optional<ScrollRequest>& slot, const FrameRegions& previous,
                                        std::string_view region) {
  if (!slot || slot->region != region) return std::nullopt;
  const ScrollRequest request = std::move(*slot);
  // Emptied as soon as it matches, so one request moves its area once; a request for another
  // region has stayed in the slot.
  slot.reset();
  switch (request.kind) {
    case ScrollKind::Top:
      return 0.0f;
    case ScrollKind::Bottom:
      return kScrollToBottom;
    case ScrollKind::By:
      break;
  }
  // A remembered offset of 30 and an amount of -50 give 0.
  const float offset = remembered_scroll(previous, region) + request.amount;
  return offset > 0.0f ? offset : 0.0f;
}

void remember_scroll(FrameRegions& current, std::string_view region, float offset) {
  current.scroll_offsets.insert_or_assign(std::string(region), offset);
}

float remembered_scroll(const FrameRegions& regions, std::string_view region) {
  const auto offset = regions.scroll_offsets.find(std::string(region));
  return offset != regions.scroll_offsets.end() ? offset->second : 0.0f;
}

void remember_scroll_view(FrameRegions& current, std::string_view region, const ScrollView& view) {
  current.scroll_views.insert_or_assign(std::string(region), view);
}

Rect whole_rows_view(const Rect& visible, const std::vector<Span>& rows) {
  constexpr float kSlack = 0.5f;  // rounding of the toolkit's positions
  Rect view = visible;
  for (const Span& row : rows) {
    if (row.bottom - row.top >= visible.height()) continue;
    // With a view from 100 to 200, a row from 90 to 110 moves the top to 110 and one from 190 to
    // 210 moves the bottom to 190.
    if (row.top < visible.top - kSlack && row.bottom > visible.top + kSlack) view.top = std::max(view.top, row.bottom);
    if (row.top < visible.bottom - kSlack && row.bottom > visible.bottom + kSlack) {
      view.bottom = std::min(view.bottom, row.top);
    }
  }
  // Overlapping cut rows can push the top below the bottom; the view then becomes empty instead of
  // inverted.
  view.bottom = std::max(view.bottom, view.top);
  return view;
}

}  // namespace telmor
