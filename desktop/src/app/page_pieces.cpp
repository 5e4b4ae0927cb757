/*
 * Draws the shared parts of pages straight into the current Dear ImGui window, so the calls need
 * an active frame and window. The text and card helpers work from the layout cursor, which they
 * read before placing an item and which the item then moves on. CardContent and NarrowedWidth
 * change window state in their constructors and put it back in their destructors, so nested ones
 * must end in reverse order.
 */
#include "app/page_pieces.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "theme/widgets.h"
#include "ui/text_layout.h"

namespace telmor {

// Margins wider than the rectangle give a right edge left of the left one; CardContent tests for
// such an empty result before opening.
Rect inset(const Rect& rect, const Margins& margins) {
  return {rect.left + margins.left, rect.top + margins.top, rect.right - margins.right, rect.bottom - margins.bottom};
}

Rect inset(const Rect& rect, float by) { return inset(rect, Margins{by, by, by, by}); }

// The clip stops 1 point inside the card so that content cannot draw over its border. The card is
// painted even when its content does not open.
CardContent::CardContent(const Rect& card, const Rect& visible, const Palette& palette)
    : inner_(inset(card, kCardInner)), clip_(intersect(inset(card, 1), visible)) {
  paint_card(card, palette, kCardRadius);
  open_ = !inner_.empty() && !clip_.empty();
  if (!open_) return;
  ImGui::PushClipRect({clip_.left, clip_.top}, {clip_.right, clip_.bottom}, true);
  ImGui::SetCursorScreenPos({inner_.left, inner_.top});
  ImGui::BeginGroup();
}

CardContent::~CardContent() {
  // Popping without the matching push would unbalance the toolkit's stacks, so a card that did not
  // open undoes nothing.
  if (!open_) return;
  ImGui::EndGroup();
  ImGui::PopClipRect();
}

void paint_card(const Rect& rect, const Palette& palette, float radius) {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  draw.AddRectFilled({rect.left, rect.top}, {rect.right, rect.bottom}, imgui_colour(palette.card), radius);
  // A stroke is centred on its path, so half a point inwards keeps it inside the edge: for a card
  // from 0 to 100 the path runs from 0.5 to 99.5 and the line covers 0 to 1 and 99 to 100. The
  // radius shrinks by the same half to follow the filled corner.
  draw.AddRect({rect.left + 0.5f, rect.top + 0.5f}, {rect.right - 0.5f, rect.bottom - 0.5f},
               imgui_colour(palette.border), radius - 0.5f, 0, 1);
}

void text_row(std::string_view text, FontFamily family, float size, Rgba colour, float width, bool oblique) {
  const TextStyle style{.family = family, .size = size, .colour = imgui_colour(colour), .oblique = oblique};
  const TextLayout row =
      layout_plain(text, style, {.max_width = std::max(width, 10.0f), .overflow = TextOverflow::Ellipsis});
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy({row.width, row.height});
  // A row scrolled out of view still takes its space but is not painted.
  if (ImGui::IsItemVisible()) paint_text_layout(*ImGui::GetWindowDrawList(), row, at.x, at.y);
}

void text_block(std::string_view text, FontFamily family, float size, Rgba colour, float width) {
  const TextStyle style{.family = family, .size = size, .colour = imgui_colour(colour)};
  const TextLayout block =
      layout_plain(text, style, {.max_width = std::max(width, 10.0f), .overflow = TextOverflow::Wrap});
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // Takes the full width rather than that of the longest row. At a width of 4 the text wraps at 10
  // but the item is 4 wide.
  ImGui::Dummy({std::max(width, 1.0f), block.height});
  if (ImGui::IsItemVisible()) paint_text_layout(*ImGui::GetWindowDrawList(), block, at.x, at.y);
}

// Moves the cursor without placing an item, so no further item spacing is added.
void add_space(float points) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos({at.x, at.y + points});
}

// Both edges move because the toolkit measures the remaining width from one or the other,
// depending on whether a table is open. The old values are stored and restored exactly, with no
// rounding left from subtracting and adding.
NarrowedWidth::NarrowedWidth(float by)
    : window_(ImGui::GetCurrentWindow()),
      work_right_(window_->WorkRect.Max.x),
      content_right_(window_->ContentRegionRect.Max.x) {
  window_->WorkRect.Max.x -= by;
  window_->ContentRegionRect.Max.x -= by;
}

NarrowedWidth::~NarrowedWidth() {
  window_->WorkRect.Max.x = work_right_;
  window_->ContentRegionRect.Max.x = content_right_;
}

bool close_cross(const Palette& palette, float size, float x, float y) {
  constexpr float kRadius = 6;
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  // Whether to fill is known only after the button has been drawn, yet the fill must lie beneath
  // it. The cross goes to channel 1 and the fill to channel 0, which the merge puts first. Channel
  // splits do not nest, so the caller must not have one open on this draw list.
  draw.ChannelsSplit(2);
  draw.ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos({x, y});
  const WidgetResponse cross = text_button(kCross, FontFamily::Proportional, size, palette.muted, true);
  draw.ChannelsSetCurrent(0);
  if (cross.hovered) {
    draw.AddRectFilled({cross.rect.left, cross.rect.top}, {cross.rect.right, cross.rect.bottom},
                       imgui_colour(palette.hover), kRadius);
    ImGui::SetTooltip("Close");
  }
  draw.ChannelsMerge();
  return cross.clicked;
}

void hover_tooltip(std::string_view text, float width) {
  if (text.empty() || !ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  // Passing the end pointer allows text without a closing zero, and a "%" is shown as it is.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

}  // namespace telmor
