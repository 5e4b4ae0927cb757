// Pieces that the pages and their cards share: rectangles inset by margins, the rounded card
// with its border, rows and blocks of text placed as items at the layout cursor, extra space,
// and a wrapped tooltip.
#pragma once

#include <string_view>

#include "fonts/fonts.h"
#include "theme/palette.h"
#include "ui/rect.h"

struct ImGuiWindow;

namespace telmor {

Rect inset(const Rect& rect, const Margins& margins);
Rect inset(const Rect& rect, float by);

// The cards of the pages: their corner radius and the margins of their content.
inline constexpr float kCardRadius = 14;
inline constexpr Margins kCardInner{18, 18, 14, 14};

// `card` filled with the corner radius, a 1-point `border` line inside the edge.
void paint_card(const Rect& rect, const Palette& palette, float radius);

// Paints a card and, while it lives, opens its content: drawing clipped to the inside of the card
// within `visible`, items grouped from the inner corner. Nothing is opened when no part of the
// content shows (`open()` false).
class CardContent {
 public:
  CardContent(const Rect& card, const Rect& visible, const Palette& palette);
  ~CardContent();
  CardContent(const CardContent&) = delete;
  CardContent& operator=(const CardContent&) = delete;

  bool open() const { return open_; }
  const Rect& inner() const { return inner_; }
  const Rect& clip() const { return clip_; }

 private:
  Rect inner_;
  Rect clip_;
  bool open_ = false;
};

// One row of text at the layout cursor, cut with "…" to `width` (at least 10), as an item of its
// own size. `oblique` leans it as italics.
void text_row(std::string_view text, FontFamily family, float size, Rgba colour, float width, bool oblique = false);

// The text wrapped at `width`, as an item `width` wide and as high as its rows.
void text_block(std::string_view text, FontFamily family, float size, Rgba colour, float width);

// Extra space below the last item, on top of the item spacing.
void add_space(float points);

// The width left for items ends `by` points before the current window's edge (or a table cell's)
// while it lives, so that rows fill a card's inner width and no more.
class NarrowedWidth {
 public:
  explicit NarrowedWidth(float by);
  ~NarrowedWidth();
  NarrowedWidth(const NarrowedWidth&) = delete;
  NarrowedWidth& operator=(const NarrowedWidth&) = delete;

 private:
  ImGuiWindow* window_;
  float work_right_;
  float content_right_;
};

inline constexpr std::string_view kCross = "✕";

// A borderless "✕" button with its top left at (x, y), filled only under the pointer, with the
// tooltip "Close"; true when clicked.
bool close_cross(const Palette& palette, float size, float x, float y);

// A tooltip of the text, wrapped at `width`, while the last item is hovered.
void hover_tooltip(std::string_view text, float width = 460);

}  // namespace telmor
