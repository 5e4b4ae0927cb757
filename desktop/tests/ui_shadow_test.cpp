// Soft shadows as layers, and the spinner's turn.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/shadow.h"
#include "ui/spinner.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

TEST(Shadow, LayersFadeOutwardsAndStackToTheColour) {
  const Rect card{100, 100, 300, 200};
  const ShadowStyle style{.offset_x = 2, .offset_y = 4, .blur = 16, .spread = 3, .colour = 0x80102030u, .rounding = 10};
  const std::vector<ShadowLayer> layers = shadow_layers(card, style);
  // The step between layers is 16 / 8 = 2, so the growth runs from 3 + 8 - 1 = 10 down to 3 - 8 +
  // 1 = -4.
  ASSERT_EQ(layers.size(), 8u);
  // Outermost: the rectangle moved by the offset and grown by spread and half the blur, less
  // half a layer step; innermost: shrunk by as much.
  EXPECT_EQ(layers.front().rect, (Rect{102 - 10, 104 - 10, 302 + 10, 204 + 10}));
  EXPECT_EQ(layers.back().rect, (Rect{102 + 4, 104 + 4, 302 - 4, 204 - 4}));
  // The corner radius grows with its rectangle: 10 from the style plus 10 of growth.
  EXPECT_EQ(layers.front().rounding, 20);
  // Where all layers overlap, the light let through is the product of what each lets through. The
  // tolerance leaves room for alphas held as whole steps of 255.
  double clear = 1;
  for (const ShadowLayer& layer : layers) {
    EXPECT_EQ(layer.colour & 0x00FFFFFFu, 0x102030u);
    clear *= 1 - (layer.colour >> 24) / 255.0;
  }
  EXPECT_NEAR(1 - clear, 0x80 / 255.0, 0.03);
}

TEST(Shadow, NothingToDrawCases) {
  struct Row {
    const char* sentence;
    Rect rect;
    ShadowStyle style;
    std::size_t layers;
  };
  // The two rows with a blur of 200 differ only in the rectangle: on the small one the inner
  // layers would have no area left.
  const Row rows[] = {
      {"a transparent colour casts nothing", {0, 0, 10, 10}, {.colour = 0x00000000u}, 0},
      {"an empty rectangle casts nothing", {0, 0, 0, 10}, {}, 0},
      {"no blur is one hard layer", {0, 0, 10, 10}, {.blur = 0}, 1},
      {"a wide blur has at most twelve layers", {0, 0, 400, 400}, {.blur = 200}, kMaxShadowLayers},
      {"layers that would shrink to nothing are left out", {0, 0, 10, 10}, {.blur = 200}, 6},
  };
  for (const Row& row : rows) EXPECT_EQ(shadow_layers(row.rect, row.style).size(), row.layers) << row.sentence;
}

TEST(Spinner, TurnsAtItsPace) {
  struct Row {
    double seconds;
    float turns_per_second;
    float angle;
  };
  const float pi = 3.14159265f;
  // Whole turns drop out: 1.5 s at one turn a second is half a turn, and 10.75 s is three
  // quarters.
  const Row rows[] = {{0, 1, 0}, {0.25, 1, pi / 2}, {1.5, 1, pi}, {0.25, 2, pi}, {10.75, 1, 1.5f * pi}};
  for (const Row& row : rows) {
    EXPECT_NEAR(spinner_angle(row.seconds, row.turns_per_second), row.angle, 1e-4) << row.seconds;
  }
}

}}  // namespace
}  // namespace telmor
