/*
 * Builds a shadow as a stack of faint rounded rectangles, densest where they all overlap.
 * shadow_layers only computes them; draw_shadow fills them in that order, so it has to run before
 * the box itself is drawn.
 */
#include "ui/shadow.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace telmor {

std::vector<ShadowLayer> shadow_layers(const Rect& rect, const ShadowStyle& style) {
  const std::uint32_t alpha = style.colour >> 24;
  if (alpha == 0 || rect.empty()) return {};
  const float blur = std::max(style.blur, 0.0f);
  // One layer for every 2 points of blur: 16 gives 8, 0 gives 1, 40 is capped at 12.
  const int count = std::clamp(static_cast<int>(std::ceil(blur / 2)), 1, kMaxShadowLayers);
  // Stacked, `count` layers of alpha a' cover the core with 1 - (1 - a')^count = alpha.
  const double core = alpha / 255.0;
  const double each = 1.0 - std::pow(1.0 - core, 1.0 / count);
  // Alpha 96 over 8 layers gives about 15 each; at least 1, or a faint shadow would round to
  // nothing.
  const std::uint32_t layer_alpha = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(each * 255)));
  std::vector<ShadowLayer> layers;
  for (int i = count - 1; i >= 0; --i) {
    // Blur 16 with 8 layers runs from +7 down to -7 in steps of 2, centring the fade on the edge.
    const float grow = style.spread + blur * (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - blur / 2;
    Rect r{rect.left + style.offset_x - grow, rect.top + style.offset_y - grow, rect.right + style.offset_x + grow,
           rect.bottom + style.offset_y + grow};
    // The inner layers of a small box can shrink away: 10 points high with grow -7 leaves -4.
    if (r.empty()) continue;
    layers.push_back({r, std::max(0.0f, style.rounding + grow), (style.colour & 0x00FFFFFFu) | layer_alpha << 24});
  }
  return layers;
}

void draw_shadow(ImDrawList& list, const Rect& rect, const ShadowStyle& style) {
  for (const ShadowLayer& layer : shadow_layers(rect, style)) {
    list.AddRectFilled(ImVec2(layer.rect.left, layer.rect.top), ImVec2(layer.rect.right, layer.rect.bottom), layer.colour,
                       layer.rounding);
  }
}

}  // namespace telmor
