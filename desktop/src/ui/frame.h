// Framed boxes whose height follows their content: cards, the ask box, banners.
//
//   FrameStyle        fill, stroke, inner margins, rounding and an optional shadow
//   begin_frame       starts a box of a given width at the layout cursor; content follows
//   end_frame         measures the content, draws the box behind it, returns the box
//   ScopedFrame       the same pair as a guard
//
// The box is exactly `width` wide and as high as its content plus the top and bottom margins (an
// empty box is the margins high). Content is laid out `margins.left` and `margins.top` inside the
// box with the item width set to the inner width (width - left - right); content wider than that
// overflows the box and does not count in the layout. The box itself is one item: the cursor moves
// past it, SameLine() works after it and the last-item queries (IsItemHovered, GetItemRect*) see
// it. Frames nest. Sizes are in points; colours are the toolkit's packed colours
// (theme/palette.h imgui_colour).
#pragma once

#include <cstdint>
#include <optional>

#include "ui/rect.h"
#include "ui/shadow.h"

namespace telmor {

struct FrameStyle {
  std::uint32_t fill = 0;           // transparent: no fill
  float stroke_width = 0;           // drawn inside the box's edge; 0: no stroke
  std::uint32_t stroke_colour = 0;
  Margins margins;
  float rounding = 0;               // corner radius
  std::optional<ShadowStyle> shadow = std::nullopt;  // cast by the box; its rounding is the box's
};

// Every begin_frame needs its end_frame in the same window, innermost first.
void begin_frame(const FrameStyle& style, float width);
// The box in screen points.
Rect end_frame();

class ScopedFrame {
 public:
  ScopedFrame(const FrameStyle& style, float width) { begin_frame(style, width); }
  ~ScopedFrame() {
    if (open_) end_frame();
  }
  ScopedFrame(const ScopedFrame&) = delete;
  ScopedFrame& operator=(const ScopedFrame&) = delete;

  // Ends the frame early to get its box; the destructor then does nothing.
  Rect end() {
    open_ = false;
    return end_frame();
  }

 private:
  bool open_ = true;
};

}  // namespace telmor
