// Points and pixels: the pixels per point from --scale and the monitor, the toolkit's display
// in points, and cursor positions in points.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/window_glfw.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

TEST(PixelsPerPoint, IsTheScaleTimesTheContentScaleWithinLimits) {
  struct Row {
    std::optional<float> scale;
    float content_scale;
    float pixels_per_point;
  };
  // The product is held between the two limits: 4 x 1.5 gives 6, while 0.5 x 0.25 = 0.125 is
  // raised to the minimum and 4 x 8 = 32 lowered to the maximum. A factor that is missing, NaN or
  // a zero content scale counts as 1, so NaN x 2 gives 2.
  const Row rows[] = {
      {std::nullopt, 1.0f, 1.0f}, {2.0f, 1.0f, 2.0f},          {0.5f, 1.0f, 0.5f},       {4.0f, 1.5f, 6.0f},
      {1.25f, 2.0f, 2.5f},        {NAN, 2.0f, 2.0f},           {2.0f, NAN, 2.0f},        {2.0f, 0.0f, 2.0f},
      {0.5f, 0.25f, kMinPixelsPerPoint}, {4.0f, 8.0f, kMaxPixelsPerPoint},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(pixels_per_point_for(row.scale, row.content_scale), row.pixels_per_point)
        << row.scale.value_or(-1) << " x " << row.content_scale;
  }
}

TEST(PixelsPerPoint, TheDisplayIsTheFramebufferInPoints) {
  struct Row {
    int width;
    int height;
    float ppp;
    DisplayInPoints display;
  };
  // Points may be fractions: 1001 pixels at 4 pixels per point are 250.25 points, with no rounding
  // to whole ones.
  const Row rows[] = {
      {1320, 860, 1.0f, {1320, 860, 1}},
      {2640, 1720, 2.0f, {1320, 860, 2}},
      {660, 430, 0.5f, {1320, 860, 0.5f}},
      {1001, 3, 4.0f, {250.25f, 0.75f, 4}},
  };
  for (const Row& row : rows) {
    const DisplayInPoints display = display_in_points(row.width, row.height, row.ppp);
    EXPECT_EQ(display.width, row.display.width) << row.width << " at " << row.ppp;
    EXPECT_EQ(display.height, row.display.height) << row.height << " at " << row.ppp;
    EXPECT_EQ(display.framebuffer_scale, row.ppp);
  }
}

TEST(PixelsPerPoint, CursorPositionsBecomePoints) {
  struct Row {
    int window_width;
    int framebuffer_width;
    float ppp;
    float points_per_unit;
  };
  // The factor is framebuffer width over window width, divided by the pixels per point: 2640 /
  // 1320 / 2 = 1. With no size yet that ratio is taken as 1, which leaves 1 / 2 = 0.5 and avoids a
  // division by zero.
  const Row rows[] = {
      {1320, 1320, 1.0f, 1.0f},  // X11: window units are pixels
      {1320, 1320, 2.0f, 0.5f},
      {1320, 2640, 2.0f, 1.0f},  // a system that counts window units in points
      {800, 800, 0.5f, 2.0f},
      {0, 0, 2.0f, 0.5f},        // no size yet
  };
  for (const Row& row : rows) {
    EXPECT_EQ(points_per_window_unit(row.window_width, row.framebuffer_width, row.ppp), row.points_per_unit)
        << row.window_width << " / " << row.framebuffer_width << " at " << row.ppp;
  }
}

TEST(PixelsPerPoint, TheScaleOptionReachesTheWindowSettingsOnlyInRange) {
  struct Row {
    std::optional<float> scale;
    std::optional<float> kept;
  };
  // A scale outside 0.5 to 4 is dropped here, not moved to the limit: 4.5 leaves the setting
  // empty, as if no scale had been given.
  const Row rows[] = {{std::nullopt, std::nullopt}, {2.0f, 2.0f}, {0.5f, 0.5f}, {4.0f, 4.0f}, {4.5f, std::nullopt},
                      {0.25f, std::nullopt}};
  for (const Row& row : rows) {
    WindowRequest request;
    request.scale = row.scale;
    EXPECT_EQ(window_settings(request).scale, row.kept) << row.scale.value_or(-1);
  }
}

TEST(PixelsPerPoint, AClientRequestIsClampedAndTakenOnce) {
  WindowContext context;
  EXPECT_EQ(context.pixels_per_point(), 1.0f);
  // NaN cannot be clamped to either limit, so it leaves no request behind.
  context.set_pixels_per_point(NAN);
  EXPECT_FALSE(context.take_pixels_per_point_request());
  context.set_pixels_per_point(100.0f);
  // Taking the request also clears it, so the next call finds none. The current value stays at 1
  // throughout, since a request alone does not change it.
  EXPECT_EQ(context.take_pixels_per_point_request(), kMaxPixelsPerPoint);
  EXPECT_FALSE(context.take_pixels_per_point_request());
  EXPECT_EQ(context.pixels_per_point(), 1.0f);  // the renderer applies it before its next frame
}

}}  // namespace
}  // namespace telmor
