// The window's panels on Dear ImGui: a top band of exact height, a resizable side panel that
// opens and closes with an animation, a bottom panel whose height follows its content, the
// central area that is left, and modal dialogs over a backdrop. Each panel takes its side off
// the space that the panels before it left, so the order of the calls is the layout.
//
// Between begin_… and end_panel the current toolkit window is the panel's body: its cursor
// starts at the inner margins and its width and clip rectangle end at them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ui/rect.h"

namespace telmor {

// Colours are the toolkit's packed 32-bit colours (straight alpha).
struct PanelFrame {
  std::uint32_t fill = 0;
  std::uint32_t stroke = 0;
  float stroke_width = 0;
  Margins inner;
  float rounding = 0;
};

struct SidePanelMemory {
  float width = 0;      // the width the user gave it; 0 until resized
  float openness = -1;  // 0 closed to 1 open; below 0 until first drawn
};

// What the panels remember between frames, as the toolkit remembers its windows.
struct PanelMemory {
  std::map<std::string, SidePanelMemory, std::less<>> sides;
  std::map<std::string, float, std::less<>> content_heights;
  std::string measuring;  // the bottom panel being drawn
};

// The space that is left for the next panel.
struct ScreenLayout {
  Rect screen;
  Rect remaining;
};

ScreenLayout screen_layout(const Rect& screen);

// A top band of exactly `height` points with its separator line at the bottom.
Rect begin_top_panel(ScreenLayout& layout, std::string_view id, float height, const PanelFrame& frame);

struct SidePanelSettings {
  float default_width = 280;
  float min_width = 230;
  float max_width = 440;
  bool resizable = true;
  float animation_seconds = 0;  // 0 jumps
};

struct SidePanel {
  Rect rect;          // as drawn this frame (the interpolated width while animating)
  bool open = false;  // fully open: the body may be drawn
  bool animating = false;  // opening or closing: another frame is wanted
};

// A left panel; while it opens or closes only its empty frame is drawn, and `open` is false.
// Call end_panel only when `open` is true.
SidePanel begin_left_panel(ScreenLayout& layout, PanelMemory& memory, std::string_view id, bool shown,
                           const SidePanelSettings& settings, const PanelFrame& frame);

// A bottom panel as high as its content was in the last frame it was drawn.
Rect begin_bottom_panel(ScreenLayout& layout, PanelMemory& memory, std::string_view id, const PanelFrame& frame);

// Everything that is left.
Rect begin_central_panel(ScreenLayout& layout, std::string_view id, const PanelFrame& frame);

// Ends any panel; for a bottom panel it remembers the content's height. Returns true when the
// height changed, so that the caller can ask for another frame.
bool end_panel(PanelMemory& memory);

struct ModalResult {
  Rect rect;                   // the dialog's frame
  bool backdrop_clicked = false;
};

// A dialog centred on the screen over a backdrop that covers it; the dialog's size follows its
// content. Always call end_modal after it.
ModalResult begin_modal(std::string_view id, const Rect& screen, std::uint32_t backdrop, const PanelFrame& frame);
void end_modal();

// The dialog is the topmost one and no popup is open: Escape belongs to it.
bool modal_is_topmost();

}  // namespace telmor
