// Frame composition: bilinear scaling through the view with per-column tables, the overlays
// drawn with cairo on the part of the frame they cover, and the composition key that lets an
// unchanged frame be reused without composing or hashing it again.
#include "record/compose.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "record/frames.h"

namespace telmor {
namespace {

constexpr float kKappa = 0.5522848f;  // cubic control distance of a quarter circle
// The first corner is the tip and lies at the origin, so the tip lands on the pointer position.
// The shape is 18 by 29 units, which pointer_path enlarges by 1.25 to 22.5 by 36.25 at scale 1.
constexpr std::array<std::array<float, 2>, 7> kPointerShape{{
    {0.0f, 0.0f}, {0.0f, 25.0f}, {6.0f, 19.5f}, {10.5f, 29.0f}, {14.5f, 27.2f}, {10.2f, 18.0f}, {18.0f, 18.0f}}};
constexpr std::array<double, 3> kPointerOutline{20 / 255.0, 20 / 255.0, 28 / 255.0};
constexpr double kPointerShadowAlpha = 70 / 255.0;

struct Rgb {
  double r, g, b;
};
Rgb accent(bool dark) { return dark ? Rgb{0xf0 / 255.0, 0x34 / 255.0, 0x7a / 255.0} : Rgb{0xc8 / 255.0, 0x15 / 255.0, 0x5a / 255.0}; }

// Keeps frame counts usable as divisors when a short span at a low frame rate comes to zero
// frames.
std::uint64_t at_least_one(std::uint64_t n) { return n == 0 ? 1 : n; }

struct Box {
  float left, top, right, bottom;
};

// Turns fractions of the source picture into video pixels through the current view. With a view
// starting at 0.25 and 0.5 wide, x = 0.5 lands in the middle: 0.25 / 0.5 * 1920 = 960. Results may
// lie outside the frame, and draw_on_region clips them.
Box map_rect(const Recording& recording, FractionRect r) {
  const FractionRect& v = recording.view;
  const float W = static_cast<float>(recording.width), H = static_cast<float>(recording.height);
  return {(r.x - v.x) / v.width * W, (r.y - v.y) / v.height * H, (r.x + r.width - v.x) / v.width * W,
          (r.y + r.height - v.y) / v.height * H};
}

std::array<float, 2> map_point(const Recording& recording, FractionPoint p) {
  const FractionRect& v = recording.view;
  return {(p.x - v.x) / v.width * static_cast<float>(recording.width),
          (p.y - v.y) / v.height * static_cast<float>(recording.height)};
}

// Runs `draw` on a cairo context over the part of the opaque frame inside the box (video
// pixels); the part is copied out as cairo's native BGRA and back.
template <class Draw>
void draw_on_region(std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t height, Box box, Draw draw) {
  // Converting an infinite or NaN float to an integer is undefined, so such a box draws nothing.
  if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) || !std::isfinite(box.bottom)) {
    return;
  }
  // Two extra pixels on every side leave room for antialiased edges. Clipping to the frame keeps
  // the copy inside the buffer, and a box wholly outside ends up empty and returns below.
  const long x0 = std::max(0L, static_cast<long>(std::floor(box.left)) - 2);
  const long y0 = std::max(0L, static_cast<long>(std::floor(box.top)) - 2);
  const long x1 = std::min(static_cast<long>(width), static_cast<long>(std::ceil(box.right)) + 2);
  const long y1 = std::min(static_cast<long>(height), static_cast<long>(std::ceil(box.bottom)) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  const long w = x1 - x0, h = y1 - y0;
  std::vector<std::uint8_t> part(static_cast<std::size_t>(w * h * 4));
  auto swap_copy = [&](bool out) {
    for (long y = 0; y < h; ++y) {
      std::uint8_t* f = &frame[(static_cast<std::size_t>(y0 + y) * width + static_cast<std::size_t>(x0)) * 4];
      std::uint8_t* p = &part[static_cast<std::size_t>(y * w) * 4];
      for (long x = 0; x < w; ++x, f += 4, p += 4) {
        if (out) {
          // Alpha is set to 255 in both directions. For opaque pixels premultiplied and plain
          // colours are equal, so swapping red and blue is the whole conversion.
          p[0] = f[2], p[1] = f[1], p[2] = f[0], p[3] = 255;
        } else {
          f[0] = p[2], f[1] = p[1], f[2] = p[0], f[3] = 255;
        }
      }
    }
  };
  swap_copy(true);
  // Cairo draws straight into part, which therefore has to outlive the surface. Its rows have no
  // padding, so the stride is four bytes per pixel.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(part.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(w),
                                                                 static_cast<int>(h), static_cast<int>(w * 4));
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // Lets the draw callback use video coordinates although the surface starts at x0, y0.
  cairo_translate(cr, -static_cast<double>(x0), -static_cast<double>(y0));
  draw(cr);
  cairo_destroy(cr);
  // Pending drawing has to reach the buffer before the pixels are copied back.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  swap_copy(false);
}

// Traces the outline clockwise from the end of the top left corner, replacing any current path.
// The radius must not exceed half the width or height, which the caller ensures. For r = 10 the
// control points lie 5.52 along from each arc end, 4.48 short of the corner.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double k = kKappa * r;
  cairo_new_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  cairo_curve_to(cr, x + w - r + k, y, x + w, y + r - k, x + w, y + r);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_curve_to(cr, x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
  cairo_line_to(cr, x + r, y + h);
  cairo_curve_to(cr, x + r - k, y + h, x, y + h - r + k, x, y + h - r);
  cairo_line_to(cr, x, y + r);
  cairo_curve_to(cr, x, y + r - k, x + r - k, y, x + r, y);
  cairo_close_path(cr);
}

// Cuts to whole steps of 1/255: 178.5 becomes 178 / 255.
double alpha_of(float value) { return std::trunc(std::clamp(value, 0.0f, 255.0f)) / 255.0; }

// The ring runs 6 scaled pixels outside the rectangle. A wide faint stroke goes down first as a
// glow and a narrow strong one over it. The wide stroke reaches 4.5 pixels beyond the path, so the
// margin of 6 keeps it inside the region that is copied back.
void draw_highlight(std::vector<std::uint8_t>& frame, const Recording& recording, FractionRect rect, float a) {
  const float s = video_scale(recording);
  const Box b = map_rect(recording, rect);
  const float x = b.left - 6 * s, y = b.top - 6 * s, w = (b.right - b.left) + 12 * s, h = (b.bottom - b.top) + 12 * s;
  const float r = std::max(0.0f, std::min({10 * s, w / 2, h / 2}));
  const Rgb colour = accent(recording.dark);
  const float margin = 6 * s;
  draw_on_region(frame, recording.width, recording.height, {x - margin, y - margin, x + w + margin, y + h + margin},
                 [&](cairo_t* cr) {
                   cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                   cairo_set_miter_limit(cr, 4.0);
                   const std::array<std::pair<float, float>, 2> strokes{{{9 * s, 70 * a}, {3 * s, 255 * a}}};
                   for (const auto& [line_width, alpha] : strokes) {
                     rounded_rect(cr, x, y, w, h, r);
                     cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha_of(alpha));
                     cairo_set_line_width(cr, line_width);
                     cairo_stroke(cr);
                   }
                 });
}

// The circle grows and fades with age t: at scale 1 the radius goes from 10 to 36 and the alpha
// from 220 to 0, so halfway it has radius 23 and alpha 110. The reach adds 3 for a stroke that
// extends 1.75 past the radius.
void draw_click(std::vector<std::uint8_t>& frame, const Recording& recording, FractionPoint point, float t) {
  const float s = video_scale(recording);
  const std::array<float, 2> c = map_point(recording, point);
  const float radius = (10 + 26 * t) * s;
  const float reach = radius + 3 * s;
  const Rgb colour = accent(recording.dark);
  draw_on_region(frame, recording.width, recording.height, {c[0] - reach, c[1] - reach, c[0] + reach, c[1] + reach},
                 [&](cairo_t* cr) {
                   cairo_new_path(cr);
                   cairo_arc(cr, c[0], c[1], radius, 0.0, 2 * M_PI);
                   cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha_of(220 * (1 - t)));
                   cairo_set_line_width(cr, 3.5 * s);
                   cairo_stroke(cr);
                 });
}

void polygon(cairo_t* cr, const std::array<std::array<float, 2>, 7>& points) {
  cairo_new_path(cr);
  cairo_move_to(cr, points[0][0], points[0][1]);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i][0], points[i][1]);
  cairo_close_path(cr);
}

void draw_pointer(std::vector<std::uint8_t>& frame, const Recording& recording, FractionPoint point) {
  const float s = video_scale(recording);
  const std::array<float, 2> at = map_point(recording, point);
  const auto shadow = pointer_path(s, at, {2 * s, 3 * s});
  const auto body = pointer_path(s, at, {0.0f, 0.0f});
  const float reach = 40 * s;
  draw_on_region(frame, recording.width, recording.height, {at[0] - 2 * s, at[1] - 2 * s, at[0] + reach, at[1] + reach},
                 [&](cairo_t* cr) {
                   polygon(cr, shadow);
                   cairo_set_source_rgba(cr, 0, 0, 0, kPointerShadowAlpha);
                   cairo_fill(cr);
                   polygon(cr, body);
                   cairo_set_source_rgb(cr, 1, 1, 1);
                   // Keeps the path so that the outline can be stroked along the same shape.
                   cairo_fill_preserve(cr);
                   cairo_set_source_rgb(cr, kPointerOutline[0], kPointerOutline[1], kPointerOutline[2]);
                   cairo_set_line_width(cr, 1.6 * s);
                   cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                   cairo_stroke(cr);
                 });
}

// What is visible on one frame. An empty value means that the overlay is neither drawn nor part of
// the composition key.
struct OverlayStates {
  std::optional<float> highlight;    // opacity
  std::optional<float> click;        // age 0 to 1
  // The whole-number age from which click is computed. The key uses it so that each step of the
  // animation gets its own key.
  std::optional<std::uint64_t> click_frames;
  std::optional<float> caption;      // opacity
  std::optional<float> fade;         // opacity
};

float fraction(std::uint64_t a, std::uint64_t n) { return static_cast<float>(a) / static_cast<float>(n); }

// Moves the caption one linear step towards its raised or lowered place. The recording must hold a
// caption. If 0.35 seconds are 10 frames, each call adds or removes 0.1. The limit at the target
// prevents overshoot, and the easing is applied when the frame is drawn.
void move_caption_raise(Recording& recording) {
  CaptionBox& box = *recording.caption;
  const float target =
      target_under_caption(recording, box.x, box.lowered_y, box.image.width, box.image.height) ? 1.0f : 0.0f;
  const float step = 1.0f / static_cast<float>(at_least_one(frames_for_seconds(recording.fps, 0.35f)));
  if (box.raise < target) {
    box.raise = std::min(target, box.raise + step);
  } else if (box.raise > target) {
    box.raise = std::max(target, box.raise - step);
  }
  box.raise = std::clamp(box.raise, 0.0f, 1.0f);
}

// Works out the overlays for the frame about to be written. It also changes the recording, by
// advancing the caption's slide and dropping a finished fade, so it must run once per frame. A
// second call would make the slide too fast.
OverlayStates overlay_states(Recording& recording) {
  const std::uint64_t f = recording.frames_written;
  const std::uint32_t fps = recording.fps;
  OverlayStates states;
  if (const auto& h = recording.highlight; h && h->start <= f && f < h->end) {
    const std::uint64_t n = at_least_one(frames_for_seconds(fps, 0.25f));
    // Opacity rises from the start and falls towards the end, and the smaller ramp wins. With n =
    // 8 the first frame has 0, the fifth 4/8 and the last 1/8. A short ring may not reach full
    // opacity.
    states.highlight = std::min(fraction(std::min(f - h->start, n), n), fraction(std::min(h->end - f, n), n));
  }
  if (const auto& c = recording.click; c && c->start <= f) {
    const std::uint64_t n = at_least_one(frames_for_seconds(fps, 0.35f));
    if (f - c->start < n) {
      states.click = fraction(f - c->start, n);
      states.click_frames = f - c->start;
    }
  }
  if (recording.caption) {
    move_caption_raise(recording);
    const CaptionBox& c = *recording.caption;
    if (c.start <= f && f < c.end) {
      const std::uint64_t n = at_least_one(frames_for_seconds(fps, 0.25f));
      // Unlike the ring, the added 1 makes the caption visible on its first frame, at 1/n, the
      // same as on its last.
      states.caption = std::min(fraction(std::min(f - c.start + 1, n), n), fraction(std::min(c.end - f, n), n));
    }
  }
  if (recording.fade) {
    const std::uint64_t n = at_least_one(frames_for_seconds(fps, 0.5f));
    // The counts are unsigned, so the comparison guards the subtraction against wrapping round.
    const std::uint64_t k = f >= recording.fade->start ? f - recording.fade->start : 0;
    if (k < n) {
      // Continues from a fully opaque card: with n = 15 the opacity goes from 15/16 down to 1/16.
      // The next frame has none and releases the picture.
      states.fade = 1.0f - fraction(k + 1, n + 1);
    } else {
      recording.fade.reset();
    }
  }
  return states;
}

// Describes whatever can change the pixels of a frame. Equal keys make write_video_frame repeat
// the last frame, so a new overlay or setting that affects drawing must be added here, or the
// video would keep showing the old picture.
std::string composition_key(const Recording& recording, const OverlayStates& states) {
  const FractionRect& v = recording.view;
  std::string key = fmt::format("{}|{},{},{},{}", recording.picture_generation, v.x, v.y, v.width, v.height);
  // The same condition guards draw_pointer, so a hidden pointer that moves does not force a new
  // frame.
  if (recording.pointer_setting && recording.pointer) {
    key += fmt::format("|p{},{}", recording.pointer->x, recording.pointer->y);
  }
  if (states.highlight) {
    const FractionRect& r = recording.highlight->rect;
    key += fmt::format("|h{},{},{},{},{:.3f}", r.x, r.y, r.width, r.height, *states.highlight);
  }
  if (states.click) {
    key += fmt::format("|c{},{},{}", recording.click->point.x, recording.click->point.y, *states.click_frames);
  }
  if (states.caption) {
    const CaptionBox& c = *recording.caption;
    // Start and end stand for the caption's picture. draw_caption_svg runs the old caption to its
    // end before storing a new one, so two captions do not share a start.
    key += fmt::format("|k{},{},{:.3f},{:.3f}", c.start, c.end, *states.caption, c.raise);
  }
  if (states.fade) key += fmt::format("|f{},{:.4f}", recording.fade->start, *states.fade);
  // The theme selects the accent colour of the ring and the click.
  key += recording.dark ? ":d" : ":l";
  return key;
}

}  // namespace

// Scales the shape by 1.25 times the video scale and shifts it so that the tip lies at position
// plus offset. At scale 1 and position 100, 100 the second corner is at 100, 131.25.
std::array<std::array<float, 2>, 7> pointer_path(float scale, std::array<float, 2> position, std::array<float, 2> offset) {
  std::array<std::array<float, 2>, 7> points{};
  const float unit = 1.25f * scale;
  for (std::size_t i = 0; i < kPointerShape.size(); ++i) {
    points[i] = {position[0] + offset[0] + unit * kPointerShape[i][0], position[1] + offset[1] + unit * kPointerShape[i][1]};
  }
  return points;
}

// Samples the source through the view, without overlays. Each output pixel blends the four source
// pixels around its centre. The horizontal part is the same for every row and is therefore
// computed once per column.
std::vector<std::uint8_t> compose_frame(const Recording& recording) {
  const Picture& source = recording.source;
  const FractionRect& v = recording.view;
  const std::uint32_t W = recording.width, H = recording.height;
  // With the full view and equal sizes no scaling is needed, so the source is copied as it is. The
  // comparison is exact, which is why animate_zoom ends by storing the target itself.
  if (v == FractionRect{0.0f, 0.0f, 1.0f, 1.0f} && source.width == W && source.height == H) return source.rgba;
  // The fill also provides the alpha, as the loop below writes only the colour channels. A source
  // that is empty or shorter than its size says yields this plain white frame.
  std::vector<std::uint8_t> frame(static_cast<std::size_t>(W) * H * 4, 255);
  const std::uint32_t w = source.width, h = source.height;
  if (w == 0 || h == 0 || source.rgba.size() < static_cast<std::size_t>(w) * h * 4) return frame;
  const float max_x = static_cast<float>(w - 1), max_y = static_cast<float>(h - 1);
  // Per-column sampling: the source columns and weight of every output column.
  std::vector<std::uint32_t> column0(W), column1(W);
  std::vector<float> weight(W);
  const float step_x = v.width * static_cast<float>(w) / static_cast<float>(W);
  const float origin_x = v.x * static_cast<float>(w) - 0.5f;
  for (std::uint32_t X = 0; X < W; ++X) {
    // Maps pixel centre to pixel centre. Scaling 960 columns to 1920 gives a step of 0.5, so
    // output column 3 lands at 3.5 * 0.5 - 0.5 = 1.25: source columns 1 and 2 with weight 0.25 on
    // the second. Column 0 would land at -0.25 and is clamped to 0.
    const float sx = std::clamp((static_cast<float>(X) + 0.5f) * step_x + origin_x, 0.0f, max_x);
    const std::uint32_t x0 = static_cast<std::uint32_t>(std::floor(sx));
    column0[X] = x0 * 4;
    // At the right edge the last column is its own neighbour, which keeps the read inside the row.
    // The rows below follow the same rule.
    column1[X] = std::min(x0 + 1, w - 1) * 4;
    weight[X] = sx - static_cast<float>(x0);
  }
  const float step_y = v.height * static_cast<float>(h) / static_cast<float>(H);
  const float origin_y = v.y * static_cast<float>(h) - 0.5f;
  const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
  for (std::uint32_t Y = 0; Y < H; ++Y) {
    const float sy = std::clamp((static_cast<float>(Y) + 0.5f) * step_y + origin_y, 0.0f, max_y);
    const std::uint32_t y0 = static_cast<std::uint32_t>(std::floor(sy));
    const std::uint32_t y1 = std::min(y0 + 1, h - 1);
    const float fy = sy - static_cast<float>(y0);
    const std::uint8_t* row0 = &source.rgba[y0 * row_bytes];
    const std::uint8_t* row1 = &source.rgba[y1 * row_bytes];
    std::uint8_t* out = &frame[static_cast<std::size_t>(Y) * W * 4];
    for (std::uint32_t X = 0; X < W; ++X, out += 4) {
      const float fx = weight[X];
      const std::uint8_t* p00 = row0 + column0[X];
      const std::uint8_t* p01 = row0 + column1[X];
      const std::uint8_t* p10 = row1 + column0[X];
      const std::uint8_t* p11 = row1 + column1[X];
      for (int c = 0; c < 3; ++c) {
        // The conversion to a byte cuts off the fraction, so adding 0.5 rounds to the nearest
        // value.
        const float value = ((p11[c] * fx + p10[c] * (1.0f - fx)) * fy + (p01[c] * fx + p00[c] * (1.0f - fx)) * (1.0f - fy)) + 0.5f;
        out[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
    }
  }
  return frame;
}

// Lays a premultiplied image over the opaque frame with its top left corner at x, y, which may be
// negative. Parts outside the frame are skipped.
void blend_image(std::vector<std::uint8_t>& frame, std::uint32_t width, std::uint32_t height, const Picture& image,
                 std::int64_t x, std::int64_t y, float opacity) {
  // Written as a negation so that NaN is rejected as well as zero and negative values.
  if (!(opacity > 0.0f)) return;
  opacity = std::min(opacity, 1.0f);
  const std::int64_t from_x = std::max<std::int64_t>(0, x), to_x = std::min<std::int64_t>(width, x + image.width);
  const std::int64_t from_y = std::max<std::int64_t>(0, y), to_y = std::min<std::int64_t>(height, y + image.height);
  for (std::int64_t row = from_y; row < to_y; ++row) {
    // Starts at the first visible image pixel: with x = -10 that is image column 10.
    const std::uint8_t* src = &image.rgba[(static_cast<std::size_t>(row - y) * image.width + static_cast<std::size_t>(from_x - x)) * 4];
    std::uint8_t* dst = &frame[(static_cast<std::size_t>(row) * width + static_cast<std::size_t>(from_x)) * 4];
    for (std::int64_t column = from_x; column < to_x; ++column, src += 4, dst += 4) {
      const float keep = 1.0f - static_cast<float>(src[3]) * opacity / 255.0f;
      for (int c = 0; c < 3; ++c) {
        // The source colour already contains its alpha, so it is multiplied by the opacity alone.
        // Colour 100 with alpha 128 at opacity 0.5 over 200 keeps 0.749 of the background: 50 +
        // 149.8 + 0.5 gives 200.
        const float value = static_cast<float>(src[c]) * opacity + static_cast<float>(dst[c]) * keep + 0.5f;
        dst[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
      dst[3] = 255;
    }
  }
}

// Tests against the lowered place even while the caption is raised. Testing the current place
// would find the target free after the move and send the caption back down again. Without a target
// nothing is in the way. At scale 1 a box whose top is 946 reacts to targets reaching below 934.
bool target_under_caption(const Recording& recording, std::int64_t x, std::int64_t lowered_y, std::uint32_t width,
                          std::uint32_t height) {
  if (!recording.pointer_target) return false;
  const float margin = 12.0f * video_scale(recording);
  const Box t = map_rect(recording, *recording.pointer_target);
  const float left = static_cast<float>(x), top = static_cast<float>(lowered_y);
  const float right = left + static_cast<float>(width), bottom = top + static_cast<float>(height);
  return t.left < right + margin && t.top < bottom + margin && t.right > left - margin && t.bottom > top - margin;
}

// Writes the next frame. The overlay states come first because both the key and the drawing depend
// on them. If the key matches the last frame, no pixels are computed.
velk::Result<std::monostate> write_video_frame(Recording& recording) {
  const OverlayStates states = overlay_states(recording);
  std::string key = composition_key(recording, states);
  if (recording.last_frame && recording.last_frame->key == key) return emit_last_frame_again(recording);
  std::vector<std::uint8_t> frame = compose_frame(recording);
  // The order of drawing is the order of layers: ring, click and pointer lie under a fading title
  // card, and the caption stays readable on top of it.
  if (states.highlight) draw_highlight(frame, recording, recording.highlight->rect, *states.highlight);
  if (states.click) draw_click(frame, recording, recording.click->point, *states.click);
  if (recording.pointer_setting && recording.pointer) draw_pointer(frame, recording, *recording.pointer);
  if (states.fade) blend_image(frame, recording.width, recording.height, recording.fade->image, 0, 0, *states.fade);
  if (states.caption) {
    const CaptionBox& c = *recording.caption;
    const float r = std::clamp(c.raise, 0.0f, 1.0f);
    // Eases the linear raise so that the slide starts and stops gently: 0.25 becomes 0.15625.
    // Between 946 and 65 that puts the box at 808.
    const float e = r * r * (3.0f - 2.0f * r);
    const auto y = static_cast<std::int64_t>(
        std::round(static_cast<float>(c.lowered_y) + static_cast<float>(c.raised_y - c.lowered_y) * e));
    blend_image(frame, recording.width, recording.height, c.image, c.x, y, *states.caption);
  }
  return emit_frame(recording, std::move(frame), std::move(key));
}

// Writes nothing if the recording has already reached the frame. The loop relies on every write
// raising frames_written.
velk::Result<std::monostate> write_frames_until(Recording& recording, std::uint64_t frame) {
  while (recording.frames_written < frame) VELK_TRY_VOID(write_video_frame(recording));
  return std::monostate{};
}

velk::Result<std::monostate> hold_seconds(Recording& recording, float seconds) {
  const std::uint64_t n = frames_for_seconds(recording.fps, seconds);
  for (std::uint64_t i = 0; i < n; ++i) VELK_TRY_VOID(write_video_frame(recording));
  return std::monostate{};
}

// Waits for running narration to end before adding the chapter, so the mark does not fall into the
// middle of a spoken text.
velk::Result<std::monostate> chapter_at_frame(Recording& recording, std::string_view title) {
  VELK_TRY_VOID(write_frames_until(recording, recording.narration_busy_until));
  add_chapter(recording, title);
  return std::monostate{};
}

velk::Result<std::monostate> show_highlight(Recording& recording, FractionRect rect, float seconds) {
  const std::uint64_t start = recording.frames_written;
  const std::uint64_t n = frames_for_seconds(recording.fps, seconds);
  // Stored before the frames are written so that they show it. The end is exclusive and matches
  // the loop, so the ring has run out on return, and overlay_states ignores it from then on.
  recording.highlight = HighlightRing{rect, start, start + n};
  for (std::uint64_t i = 0; i < n; ++i) VELK_TRY_VOID(write_video_frame(recording));
  return std::monostate{};
}

FractionRect zoom_target(std::optional<FractionRect> region) {
  if (!region) return {0.0f, 0.0f, 1.0f, 1.0f};
  const FractionRect& r = *region;
  // The upper limit of 1 keeps 1 - z from going negative, which std::clamp needs for valid bounds.
  const float z = std::min(1.0f, std::max({0.32f, 1.16f * r.width, 1.16f * r.height}));
  return {std::clamp(r.x + r.width / 2 - z / 2, 0.0f, 1.0f - z), std::clamp(r.y + r.height / 2 - z / 2, 0.0f, 1.0f - z),
          z, z};
}

// Moves the view from where it is now, so a zoom can start from an earlier one. At least one frame
// is written, and it shows the target even for zero seconds.
velk::Result<std::monostate> animate_zoom(Recording& recording, std::optional<FractionRect> region, float seconds) {
  const FractionRect target = zoom_target(region);
  const FractionRect old = recording.view;
  const std::uint64_t n = at_least_one(frames_for_seconds(recording.fps, seconds));
  for (std::uint64_t i = 1; i <= n; ++i) {
    const float u = std::min(1.0f, fraction(i, n));
    // The same easing as for the caption's slide: of four frames the first covers 0.15625 of the
    // way and the second half.
    const float e = u * u * (3.0f - 2.0f * u);
    recording.view = {old.x + (target.x - old.x) * e, old.y + (target.y - old.y) * e,
                      old.width + (target.width - old.width) * e, old.height + (target.height - old.height) * e};
    VELK_TRY_VOID(write_video_frame(recording));
  }
  // The interpolation can miss the target by a rounding error, so the exact value is stored for
  // the frames that follow.
  recording.view = target;
  return std::monostate{};
}

}  // namespace telmor
