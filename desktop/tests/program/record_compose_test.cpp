/*
 * Checks how one video frame is built from the source picture, the zoom view and the overlays, and
 * how those change from frame to frame. Each drawing test starts a recording that names no output
 * file, changes its fields directly or through an animating call, and writes frames. It then
 * probes single pixels or counters. Ring, caption and zoom advance by frame number and not by
 * clock, so the results are exact.
 */
#include <gtest/gtest.h>

#include "record/compose.h"
#include "record/frames.h"
#include "record_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The first picture fixes the video size; a picture set later is scaled to it, as the 8 by 4 one
// below is to 4 by 2.
Recording discard_recording(const Picture& first, std::uint32_t fps = 30) {
  RecordSettings settings;
  settings.fps = fps;
  velk::Result<Recording> recording = start_recording(settings, true, first);
  EXPECT_TRUE(recording.ok());
  return std::move(*recording);
}

const std::uint8_t* pixel(const std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
  return &frame[(static_cast<std::size_t>(y) * width + x) * 4];
}

TEST(Compose, SameSizeWithoutZoomIsACopy) {
  Picture picture = record_test::window_like_picture(50, 30);
  picture.rgba[3] = 7;  // alpha is forced opaque
  Recording recording = discard_recording(picture);
  std::vector<std::uint8_t> expected = picture.rgba;
  expected[3] = 255;
  EXPECT_EQ(compose_frame(recording), expected);
}

TEST(Compose, LargerPictureIsScaledDownBilinearly) {
  Recording recording = discard_recording(record_test::solid_picture(4, 2, 0, 0, 0));
  Picture wide;
  wide.width = 8;
  wide.height = 4;
  wide.rgba.resize(8 * 4 * 4);
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 8; ++x) {
      std::uint8_t* p = &wide.rgba[(y * 8 + x) * 4];
      // Red grows by 30 a column and green by 60 a row, so a sample tells where it was taken.
      // Alpha is 0 to show that the output is made opaque.
      p[0] = static_cast<std::uint8_t>(x * 30), p[1] = static_cast<std::uint8_t>(y * 60), p[2] = 9, p[3] = 0;
    }
  }
  set_source_picture(recording, wide);
  const std::vector<std::uint8_t> frame = compose_frame(recording);
  ASSERT_EQ(frame.size(), 4u * 2 * 4);
  // Output column X samples source x = 2X + 0.5: halfway between columns 2X and 2X + 1.
  for (std::uint32_t X = 0; X < 4; ++X) {
    // For X = 1 the source columns 2 and 3 hold 60 and 90, whose mean is 75; the formula gives
    // 75.5, cut to 75.
    EXPECT_EQ(pixel(frame, 4, X, 0)[0], static_cast<std::uint8_t>(X * 60 + 15 + 0.5)) << X;
    EXPECT_EQ(pixel(frame, 4, X, 1)[1], 150);  // rows 2 and 3: 120 and 180
    EXPECT_EQ(pixel(frame, 4, X, 0)[3], 255);
  }
}

TEST(Compose, ZoomTargets) {
  struct Row {
    std::optional<FractionRect> region;
    FractionRect view;
  };
  // The view is centred on the region and then pushed back inside the picture. The second row has
  // its centre at 0.5 and 0.475, so a view of 0.32 starts at 0.34 and 0.315. The third would start
  // at 0.79 and below 0, and is held to 0.68 and 0. A region 0.9 wide gets the whole picture.
  const Row rows[] = {
      {std::nullopt, {0, 0, 1, 1}},
      {FractionRect{0.45f, 0.45f, 0.1f, 0.05f}, {0.34f, 0.315f, 0.32f, 0.32f}},
      {FractionRect{0.9f, 0.0f, 0.1f, 0.05f}, {0.68f, 0.0f, 0.32f, 0.32f}},
      {FractionRect{0.0f, 0.0f, 0.9f, 0.1f}, {0.0f, 0.0f, 1.0f, 1.0f}},
  };
  for (const Row& row : rows) {
    const FractionRect view = zoom_target(row.region);
    EXPECT_NEAR(view.x, row.view.x, 1e-6);
    EXPECT_NEAR(view.y, row.view.y, 1e-6);
    EXPECT_NEAR(view.width, row.view.width, 1e-6);
    EXPECT_NEAR(view.height, row.view.height, 1e-6);
  }
}

TEST(Compose, ZoomOfNoTimeIsOneFrameOnTheTarget) {
  Recording recording = discard_recording(record_test::window_like_picture(64, 48));
  ASSERT_TRUE(animate_zoom(recording, FractionRect{0.45f, 0.45f, 0.1f, 0.05f}, 0.0f).ok());
  EXPECT_EQ(recording.frames_written, 1u);
  EXPECT_EQ(recording.view, zoom_target(FractionRect{0.45f, 0.45f, 0.1f, 0.05f}));
  ASSERT_TRUE(animate_zoom(recording, std::nullopt, 0.9f).ok());
  // 0.9 s is 27 frames, on top of the one from the zoom of no time.
  EXPECT_EQ(recording.frames_written, 28u);
  EXPECT_EQ(recording.view, (FractionRect{0, 0, 1, 1}));
}

TEST(Compose, HighlightFadesInAfterAHiddenFirstFrame) {
  Recording recording = discard_recording(record_test::solid_picture(200, 120, 255, 255, 255));
  const FractionRect rect{0.25f, 0.25f, 0.5f, 0.5f};
  std::vector<std::uint8_t> first, second, full;
  recording.highlight = HighlightRing{rect, 0, 45};
  ASSERT_TRUE(write_video_frame(recording).ok());
  first = recording.last_frame->rgba;
  ASSERT_TRUE(write_video_frame(recording).ok());
  second = recording.last_frame->rgba;
  // Eight more make ten frames in all, by which the ring is stronger than on its second frame.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(write_video_frame(recording).ok());
  full = recording.last_frame->rgba;
  // The ring's left edge runs through x = 50 - 6s.
  const std::uint32_t x = 50 - 1, y = 60;
  EXPECT_EQ(pixel(first, 200, x, y)[1], 255);  // hidden on its first frame
  EXPECT_LT(pixel(second, 200, x, y)[1], 255);
  EXPECT_LT(pixel(full, 200, x, y)[1], pixel(second, 200, x, y)[1]);
  EXPECT_EQ(pixel(full, 200, 100, 60)[1], 255);  // the inside is untouched
  // This writes its own 45 frames and does not wait out the ring set above, which was due to end
  // at 45.
  ASSERT_TRUE(show_highlight(recording, rect, 1.5f).ok());
  EXPECT_EQ(recording.frames_written, 10u + 45u);
  // No time means no frames here, unlike a zoom, which still writes one.
  ASSERT_TRUE(show_highlight(recording, rect, 0.0f).ok());
  ASSERT_TRUE(hold_seconds(recording, 0.0f).ok());
  EXPECT_EQ(recording.frames_written, 55u);
}

TEST(Compose, UnchangedFramesAreReused) {
  Recording recording = discard_recording(record_test::window_like_picture(640, 480));
  recording.pointer = FractionPoint{0.5f, 0.5f};
  ASSERT_TRUE(hold_seconds(recording, 1.0f).ok());
  EXPECT_EQ(recording.frames_written, 30u);
  EXPECT_EQ(recording.distinct_frames, 1u);
  // The pointer is drawn: white body near its tip, the picture elsewhere.
  const std::vector<std::uint8_t>& frame = recording.last_frame->rgba;
  // The tip is at 320, 240, so this probe is one pixel right of it and six below.
  EXPECT_EQ(pixel(frame, 640, 321, 246)[0], 255);
  EXPECT_EQ(pixel(frame, 640, 10, 40)[0], recording.source.rgba[(40 * 640 + 10) * 4]);
  recording.pointer = FractionPoint{0.2f, 0.5f};
  ASSERT_TRUE(write_video_frame(recording).ok());
  EXPECT_EQ(recording.distinct_frames, 2u);
}

TEST(Compose, PointerPath) {
  const auto points = pointer_path(2.0f, {100.0f, 50.0f}, {4.0f, 6.0f});
  EXPECT_FLOAT_EQ(points[0][0], 104.0f);
  EXPECT_FLOAT_EQ(points[0][1], 56.0f);
  // The first argument of 2 scales the outline by 2.5, while the offset of 4 and 6 is added
  // unscaled: 104 + 26.25 = 130.25.
  EXPECT_FLOAT_EQ(points[3][0], 104.0f + 2.5f * 10.5f);
  EXPECT_FLOAT_EQ(points[3][1], 56.0f + 2.5f * 29.0f);
}

TEST(Compose, CaptionRisesOutOfThePointersWay) {
  Recording recording = discard_recording(record_test::solid_picture(320, 180, 255, 255, 255));
  CaptionBox box;
  box.image = record_test::solid_picture(100, 20, 0, 0, 0);
  box.start = 0;
  box.end = 100;
  box.x = 110;
  box.lowered_y = 151;
  box.raised_y = 11;
  recording.caption = box;
  // The target covers rows 162 to 171, which meet the lowered box at rows 151 to 170.
  recording.pointer_target = FractionRect{0.45f, 0.9f, 0.1f, 0.05f};
  std::vector<float> raises;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(write_video_frame(recording).ok());
    raises.push_back(recording.caption->raise);
  }
  const std::uint64_t steps = frames_for_seconds(30, 0.35f);  // 11
  // Each frame adds 1/11, the first one included, so the tenth stands at 10/11 and the eleventh at
  // 1, where it stays.
  EXPECT_NEAR(raises[steps - 2], static_cast<float>(steps - 1) / steps, 1e-5);
  EXPECT_NEAR(raises[steps - 1], 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(raises.back(), 1.0f);
  // Raised, the box sits at the top.
  EXPECT_EQ(pixel(recording.last_frame->rgba, 320, 160, 20)[0], 0);
  EXPECT_EQ(pixel(recording.last_frame->rgba, 320, 160, 160)[0], 255);
  // With the target away from the lowered place, one frame is enough to see the box start back
  // down.
  recording.pointer_target = FractionRect{0.0f, 0.0f, 0.05f, 0.05f};
  ASSERT_TRUE(write_video_frame(recording).ok());
  EXPECT_LT(recording.caption->raise, 1.0f);
}

}}  // namespace
}  // namespace telmor
