/*
 * Gives the window's panels their common frame, colours and rectangles, read from the toolkit's
 * current state on each call.
 */
#include "app/panel_frames.h"

#include <imgui.h>

#include <algorithm>

namespace telmor {

PanelFrame panel_frame(Rgba fill, Margins inner, const Palette* border, float rounding) {
  PanelFrame frame;
  frame.fill = imgui_colour(fill);
  frame.inner = inner;
  frame.rounding = rounding;
  // Without a palette the frame keeps its default stroke.
  if (border != nullptr) {
    frame.stroke = imgui_colour(border->border);
    frame.stroke_width = 1;
  }
  return frame;
}

std::uint32_t black(std::uint8_t alpha) { return imgui_colour(Rgba{0, 0, 0, alpha}); }

Rect screen_rect() {
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  return {0, 0, size.x, size.y};
}

Rect available_rect() {
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 size = ImGui::GetContentRegionAvail();
  // A cursor past the panel's edge gives a negative remainder, which becomes an empty rectangle at
  // the cursor instead of an inverted one.
  return {origin.x, origin.y, origin.x + std::max(size.x, 0.0f), origin.y + std::max(size.y, 0.0f)};
}

void enter_region(App& app, std::string_view name, const Rect& rect, const Rect& visible) {
  record_region(app.regions.regions, name, rect, visible);
}

}  // namespace telmor
