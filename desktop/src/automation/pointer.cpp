/*
 * Turns a step's target into pointer movement in the recorded video. The region is measured in
 * pixels and scaled to fractions of the source picture, and the pointer is eased towards a point
 * inside it, with one video frame written per position. The pointer's place stays in the
 * recording, so the next glide starts where this one ended.
 */
#include "automation/pointer.h"

#include <algorithm>

#include "automation/run_turn.h"
#include "automation/targets.h"
#include "record/compose.h"
#include "platform/window.h"

namespace telmor {
namespace {

constexpr float kGlideSeconds = 0.7f;
constexpr float kRingAfterSeconds = 1.4f;  // the target stays ringed this long after the glide
constexpr float kClickSeconds = 0.35f;
constexpr FractionPoint kFirstStart{0.5f, 0.62f};
constexpr FractionPoint kBoxAnchor{0.86f, 0.6f};  // towards where typed text ends
constexpr FractionPoint kCentre{0.5f, 0.5f};

FractionPoint anchor_of(const Action& action) {
  const bool box = std::holds_alternative<Search>(action) || std::holds_alternative<Ask>(action);
  return box ? kBoxAnchor : kCentre;
}

float smoothstep(float u) { return u * u * (3.0f - 2.0f * u); }

}  // namespace

velk::Result<FractionRect> region_in_source(const Recording& recording, const App& app, const WindowContext& context,
                                            std::string_view region) {
  const auto [content_width, content_height] = content_size();
  VELK_TRY(pixels, item_rect_pixels(app, context.pixels_per_point(), content_width, content_height, region));
  // At least 1, so that a source picture without a size does not divide by zero.
  const float width = static_cast<float>(std::max<std::uint32_t>(recording.source.width, 1));
  const float height = static_cast<float>(std::max<std::uint32_t>(recording.source.height, 1));
  return FractionRect{pixels[0] / width, pixels[1] / height, pixels[2] / width, pixels[3] / height};
}

velk::Result<std::monostate> move_pointer_to_target(AutomationRun& run, const App& app, const WindowContext& context,
                                                    const Step& step) {
  if (!run.recording || !run.recording->pointer_setting) return std::monostate{};
  const std::optional<std::string> region = action_target_region(app, step.action);
  if (!region) return std::monostate{};
  Recording& recording = *run.recording;
  VELK_TRY(target, region_in_source(recording, app, context, *region));
  const FractionPoint anchor = anchor_of(step.action);
  const FractionPoint end{target.x + anchor.x * target.width, target.y + anchor.y * target.height};
  const FractionPoint start = recording.pointer.value_or(kFirstStart);

  const std::uint64_t n = std::max<std::uint64_t>(1, frames_for_seconds(recording.fps, kGlideSeconds));
  const std::uint64_t first = recording.frames_written;
  recording.pointer_target = target;
  // Set before the frames are written, so the ring appears halfway through the glide itself. With
  // 21 glide frames and 42 after them, it runs from first + 10 to first + 63.
  recording.highlight =
      HighlightRing{target, first + n / 2, first + n + frames_for_seconds(recording.fps, kRingAfterSeconds)};
  // Counting from 1 to n makes the last frame land exactly on the end; a single frame jumps there.
  for (std::uint64_t i = 1; i <= n; ++i) {
    const float e = smoothstep(std::min(1.0f, static_cast<float>(i) / static_cast<float>(n)));
    recording.pointer = FractionPoint{start.x + (end.x - start.x) * e, start.y + (end.y - start.y) * e};
    VELK_TRY_VOID(write_video_frame(recording));
  }
  recording.click = ClickRing{end, recording.frames_written};
  return hold_seconds(recording, kClickSeconds);
}

std::optional<std::string> input_to_reveal(const AutomationRun& run, const App& app, const Step& step,
                                           std::string_view symbol) {
  if (action_target_region(app, step.action)) return std::nullopt;
  // The same action is put back once. If its input is still off screen after that, the step goes
  // ahead instead of looping.
  if (run.retried_action && *run.retried_action == run.action_text) return std::nullopt;
  return std::string(symbol);
}

}  // namespace telmor
