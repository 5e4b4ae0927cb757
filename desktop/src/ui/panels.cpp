/*
 * Places each panel as a toolkit window whose rectangle comes from layout.remaining. Opening one
 * creates the outer window, paints its fill and separator, then opens a child window for the body;
 * end_panel closes both. PanelMemory carries the side panel's width and openness and the bottom
 * panel's measured height from one frame to the next. Dialogs use two windows instead, the
 * backdrop raised first and the dialog over it, and only the dialog stays open until end_modal.
 */
#include "ui/panels.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace telmor {
namespace {

// NoBackground because open_panel_window paints the fill itself; NoBringToFrontOnFocus keeps a
// clicked panel from rising over other windows.
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                         ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse;
constexpr ImGuiWindowFlags kBodyFlags =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground;
constexpr float kResizeGrip = 4;  // points on each side of a resizable edge

enum class Edge { None, Top, Bottom, Right };

ImVec2 top_left(const Rect& r) { return {r.left, r.top}; }
ImVec2 bottom_right(const Rect& r) { return {r.right, r.bottom}; }

// The body: a child window inside the panel's inner margins.
void open_body(std::string_view id, const Rect& rect, const Margins& m) {
  ImGui::SetCursorScreenPos({rect.left + m.left, rect.top + m.top});
  // BeginChild reads 0 as "all the space left" and a negative size as a distance from the far
  // edge, so a panel narrower than its margins gets a body of 1 point: 10 wide with margins 8 and
  // 8 would give -6.
  const ImVec2 body{std::max(rect.width() - m.left - m.right, 1.0f), std::max(rect.height() - m.top - m.bottom, 1.0f)};
  ImGui::BeginChild((std::string(id) + "/body").c_str(), body, false, kBodyFlags);
}

// The panel's window over `rect`, its fill and its separator line, and the body inside the
// inner margins as a child window.
void open_panel_window(std::string_view id, const Rect& rect, const PanelFrame& frame, Edge separator) {
  const std::string name(id);
  ImGui::SetNextWindowPos(top_left(rect));
  ImGui::SetNextWindowSize({std::max(rect.width(), 0.0f), std::max(rect.height(), 0.0f)});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  // Without this the toolkit's minimum window size would widen a panel that is just starting to
  // open.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {0, 0});
  ImGui::Begin(name.c_str(), nullptr, kPanelFlags);
  // Begin has taken the values for this window; popping them here keeps them from the widgets and
  // child windows inside.
  ImGui::PopStyleVar(4);

  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(top_left(rect), bottom_right(rect), frame.fill, frame.rounding);
  // Separators are filled bands, not stroked lines, so that they cover whole pixel rows.
  const float w = frame.stroke_width;
  if (w > 0) {
    switch (separator) {
      case Edge::Bottom:
        draw->AddRectFilled({rect.left, rect.bottom - w}, {rect.right, rect.bottom}, frame.stroke);
        break;
      case Edge::Top:
        draw->AddRectFilled({rect.left, rect.top}, {rect.right, rect.top + w}, frame.stroke);
        break;
      case Edge::Right:
        draw->AddRectFilled({rect.right - w, rect.top}, {rect.right, rect.bottom}, frame.stroke);
        break;
      case Edge::None:
        break;
    }
  }

  open_body(id, rect, frame.inner);
}

// The content's extent in the current body, in points.
float content_height() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Measured from the cursor's start to the furthest point the items reached, so the body's own
  // height of at least 1 point does not count.
  return std::max(window->DC.CursorMaxPos.y - window->DC.CursorStartPos.y, 0.0f);
}

}  // namespace

ScreenLayout screen_layout(const Rect& screen) { return {screen, screen}; }

Rect begin_top_panel(ScreenLayout& layout, std::string_view id, float height, const PanelFrame& frame) {
  Rect& left = layout.remaining;
  // A band higher than the space left is cut to it: 48 points asked with 30 left gives 30, and
  // nothing remains for later panels.
  const Rect rect{left.left, left.top, left.right, std::min(left.top + height, left.bottom)};
  left.top = rect.bottom;
  open_panel_window(id, rect, frame, Edge::Bottom);
  return rect;
}

SidePanel begin_left_panel(ScreenLayout& layout, PanelMemory& memory, std::string_view id, bool shown,
                           const SidePanelSettings& settings, const PanelFrame& frame) {
  SidePanelMemory& state = memory.sides[std::string(id)];
  const float target = shown ? 1.0f : 0.0f;
  // The first call for an id jumps to its target, so a panel shown at start does not slide in.
  if (state.openness < 0 || settings.animation_seconds <= 0) {
    state.openness = target;
  } else if (state.openness != target) {
    // The step follows the frame time, not the frame count: with 0.2 seconds and frames of 0.05
    // the openness moves by 0.25 a frame and arrives after four.
    const float step = ImGui::GetIO().DeltaTime / settings.animation_seconds;
    state.openness = shown ? std::min(state.openness + step, 1.0f) : std::max(state.openness - step, 0.0f);
  }
  // The limits are applied on every call, so a remembered width still obeys settings that changed
  // since. A full width of 280 at openness 0.5 is drawn 140 wide.
  const float full = std::clamp(state.width > 0 ? state.width : settings.default_width, settings.min_width,
                                settings.max_width);
  SidePanel panel;
  panel.animating = state.openness > 0 && state.openness < 1;
  // A closed panel opens no window and takes nothing from the layout.
  if (state.openness <= 0) return panel;

  Rect& left = layout.remaining;
  panel.rect = {left.left, left.top, std::min(left.left + full * state.openness, left.right), left.bottom};
  left.left = panel.rect.right;
  panel.open = state.openness >= 1;
  open_panel_window(id, panel.rect, frame, Edge::Right);
  // Both windows are closed here, which is why end_panel must not follow while the panel is
  // moving.
  if (!panel.open) {
    ImGui::EndChild();
    ImGui::End();
    return panel;
  }
  if (settings.resizable) {
    // The grip lies over the separator, in the panel's own window, outside the body.
    ImGui::EndChild();
    // With the body closed the current window is the panel again; the cursor is set by hand
    // because the body moved it.
    ImGui::SetCursorScreenPos({panel.rect.right - kResizeGrip, panel.rect.top});
    ImGui::InvisibleButton("resize", {kResizeGrip * 2, std::max(panel.rect.height(), 1.0f)});
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (ImGui::IsItemActive()) {
      // The item stays active while the button is held, even with the mouse off the grip. The new
      // width shows in the next frame, as this frame's rectangle is already taken from the layout.
      state.width = std::clamp(ImGui::GetIO().MousePos.x - panel.rect.left, settings.min_width, settings.max_width);
    }
    // The same id continues the body closed above and puts the caller's cursor back at the inner
    // margins.
    open_body(id, panel.rect, frame.inner);
  }
  return panel;
}

Rect begin_bottom_panel(ScreenLayout& layout, PanelMemory& memory, std::string_view id, const PanelFrame& frame) {
  const auto remembered = memory.content_heights.find(id);
  // An id not measured yet counts as 0, so its first frame is only the margins high; end_panel
  // then reports a change once there is content. Later, content of 40 with margins 8 and 8 gives
  // 56.
  const float content = remembered != memory.content_heights.end() ? remembered->second : 0.0f;
  Rect& left = layout.remaining;
  const float height = content + frame.inner.top + frame.inner.bottom;
  const Rect rect{left.left, std::max(left.bottom - height, left.top), left.right, left.bottom};
  left.bottom = rect.top;
  open_panel_window(id, rect, frame, Edge::None);
  // The body measures its content; end_panel stores the height under the panel's id.
  memory.measuring = std::string(id);
  return rect;
}

Rect begin_central_panel(ScreenLayout& layout, std::string_view id, const PanelFrame& frame) {
  // The remaining space is not reduced, so a panel begun after this one would cover the same area.
  const Rect rect = layout.remaining;
  open_panel_window(id, rect, frame, Edge::None);
  return rect;
}

bool end_panel(PanelMemory& memory) {
  bool changed = false;
  if (!memory.measuring.empty()) {
    // Must come before EndChild, while the body is still the current window.
    const float height = content_height();
    float& remembered = memory.content_heights[memory.measuring];
    changed = remembered != height;
    remembered = height;
    memory.measuring.clear();
  }
  ImGui::EndChild();
  ImGui::End();
  return changed;
}

ModalResult begin_modal(std::string_view id, const Rect& screen, std::uint32_t backdrop, const PanelFrame& frame) {
  const std::string name(id);
  ModalResult result;

  ImGui::SetNextWindowPos(top_left(screen));
  ImGui::SetNextWindowSize({screen.width(), screen.height()});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, backdrop);
  ImGui::Begin((name + "/backdrop").c_str(), nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  // The window under the mouse is the dialog when the click lands on it, so only clicks beside it
  // count.
  result.backdrop_clicked = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);

  // The pivot of one half makes this point the dialog's centre: on a 1200 by 800 screen a 400 by
  // 200 dialog starts at (400, 300).
  ImGui::SetNextWindowPos({(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2}, ImGuiCond_Always,
                          {0.5f, 0.5f});
  // The toolkit's padding has one value per axis, so the left and top margins also serve the right
  // and bottom.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {frame.inner.left, frame.inner.top});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, frame.stroke_width);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, frame.rounding);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, frame.fill);
  ImGui::PushStyleColor(ImGuiCol_Border, frame.stroke);
  ImGui::Begin(name.c_str(), nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImGui::BringWindowToDisplayFront(window);
  // Only on the frame it appears, so that focus can move elsewhere afterwards.
  if (ImGui::IsWindowAppearing()) ImGui::FocusWindow(window);
  result.rect = {window->Pos.x, window->Pos.y, window->Pos.x + window->Size.x, window->Pos.y + window->Size.y};
  return result;
}

void end_modal() { ImGui::End(); }

// Looks at the toolkit's popup stack from the current popup level on; dialogs from begin_modal are
// plain windows and do not count as popups.
bool modal_is_topmost() { return !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId); }

}  // namespace telmor
