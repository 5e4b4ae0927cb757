// Where on screen an action acts, and regions of the window picture in pixels.
//
//   targets    action_target_region: the named region a step points at
//   regions    resolve_region, item_rect_pixels: a region name or "x,y,w,h" as a pixel rectangle
//   inputs     find_input_field: an input row of the open page by its symbol
//   pictures   picture_pixels, crop_picture: the window picture as RGBA bytes
//
// Everything reads the previous frame's regions: automation runs before this frame's layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "action/action.h"
#include "app/app.h"
#include "app/regions.h"
#include "front/data.h"
#include "platform/window.h"
#include "velk/result.h"

namespace telmor {

// The region name the action points at ("compute_button", "input:V", "figure_tab:2"); a name
// only when the previous frame recorded that region, none for actions of the run itself.
std::optional<std::string> action_target_region(const App& app, const Action& action);

// In pixels of the window picture, origin at the top left.
struct PixelRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A region name (its rectangle in points scaled to pixels) or four comma-separated pixel
// numbers, clipped to a picture of picture_width by picture_height pixels. Never empty: a
// rectangle entirely outside the picture is an error.
velk::Result<PixelRect> resolve_region(std::string_view region, const RegionMap& regions, float pixels_per_point,
                                       std::uint32_t picture_width, std::uint32_t picture_height);

// The region within the window's content (sizes in points) as x, y, width and height in pixels.
velk::Result<std::array<float, 4>> item_rect_pixels(const App& app, float pixels_per_point,
                                                    float content_width_points, float content_height_points,
                                                    std::string_view region);

// The first field whose symbol is the name up to ASCII case; null when there is none.
const InputField* find_input_field(const std::vector<InputField>& fields, std::string_view name);

// A copy of the picture's width * height RGBA pixels; an error when the sizes are negative,
// their byte count overflows or the buffer holds fewer bytes.
velk::Result<FrameImage> picture_pixels(const FrameImage& picture);

// The pixels of the rectangle as an image of its own size; the rectangle lies inside the picture.
velk::Result<FrameImage> crop_picture(const FrameImage& picture, const PixelRect& rect);

}  // namespace telmor
