/*
 * Turns the toolkit's window and item state into plain rectangles in screen coordinates; each
 * answer holds for the moment of the call.
 */
#include "app/drawing_area.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace telmor {

Rect visible_area() {
  const ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 min = draw->GetClipRectMin();
  const ImVec2 max = draw->GetClipRectMax();
  return {min.x, min.y, max.x, max.y};
}

Rect last_item_rect() {
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  return {min.x, min.y, max.x, max.y};
}

ScrollView current_scroll_view() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImRect& clip = window->InnerClipRect;
  // The height reaches only as far as widgets were laid out, so ask after the content.
  return {Rect{clip.Min.x, clip.Min.y, clip.Max.x, clip.Max.y}, window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y,
          window->ScrollbarY};
}

}  // namespace telmor
