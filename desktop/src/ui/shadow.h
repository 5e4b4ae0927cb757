// A soft shadow under a rounded rectangle (windows, dialogs, cards): rounded rectangles that
// grow outwards by the blur, each faint, so that their sum fades from the colour to nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/rect.h"

struct ImDrawList;

namespace telmor {

struct ShadowStyle {
  float offset_x = 0;  // points
  float offset_y = 4;
  float blur = 16;     // width of the fade
  float spread = 0;    // growth before the fade
  std::uint32_t colour = 0x60000000;  // the toolkit's packed colour (ABGR): black at 96
  float rounding = 16;  // of the rectangle that casts it
};

struct ShadowLayer {
  Rect rect;
  float rounding = 0;
  std::uint32_t colour = 0;
};

inline constexpr int kMaxShadowLayers = 12;

// Outermost first; no layers for a transparent colour or an empty rectangle.
std::vector<ShadowLayer> shadow_layers(const Rect& rect, const ShadowStyle& style);
void draw_shadow(ImDrawList& list, const Rect& rect, const ShadowStyle& style);

}  // namespace telmor
