// Video frames made from the window picture: the picture seen through the zoom view, with the
// highlight ring, click ring, pointer, fading title card and caption box drawn over it; and the
// operations that write runs of such frames (holds, chapter marks, highlights, zooms).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "record/recording.h"
#include "velk/result.h"

namespace telmor {

// The source picture through the view, scaled to the video size; no overlays.
std::vector<std::uint8_t> compose_frame(const Recording& recording);

// The frame at the current index (composed, or the cached last frame when its key matches)
// handed to the sink.
velk::Result<std::monostate> write_video_frame(Recording& recording);

// The pointer polygon at `position` + `offset`, one pointer unit being 1.25 * scale pixels.
std::array<std::array<float, 2>, 7> pointer_path(float scale, std::array<float, 2> position, std::array<float, 2> offset);

velk::Result<std::monostate> hold_seconds(Recording& recording, float seconds);
// Lets the narration already placed finish, then marks a chapter.
velk::Result<std::monostate> chapter_at_frame(Recording& recording, std::string_view title);
velk::Result<std::monostate> show_highlight(Recording& recording, FractionRect rect, float seconds);
// Moves the view to the region (the whole window when none) over the seconds.
velk::Result<std::monostate> animate_zoom(Recording& recording, std::optional<FractionRect> region, float seconds);

// The view a zoom to the region ends on.
FractionRect zoom_target(std::optional<FractionRect> region);

// Frames until frames written reaches `frame` (none when it already has).
velk::Result<std::monostate> write_frames_until(Recording& recording, std::uint64_t frame);

// The pointer's target, mapped into video pixels, lies under (or within 12s of) a caption box
// of that size at its lowered place.
bool target_under_caption(const Recording& recording, std::int64_t x, std::int64_t lowered_y, std::uint32_t width,
                          std::uint32_t height);

// A premultiplied RGBA image drawn source-over at (x, y) with the opacity onto an opaque frame.
void blend_image(std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t height, const Picture& image,
                 std::int64_t x, std::int64_t y, float opacity);

}  // namespace telmor
