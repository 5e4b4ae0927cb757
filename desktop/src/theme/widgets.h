// The window's recurring widget shapes: chips, plain and accent buttons, section headings,
// clickable list rows, a one-row text painter with an ellipsis, and the number text.
//
// The drawing area is the toolkit's current window: a widget is placed at its layout cursor and
// clipped to its clip rectangle. Positions, sizes and rectangles are in points. A clickable
// widget's identity is its text in the current ID scope: PushID keeps equal texts apart.
#pragma once

#include <string>
#include <string_view>

#include "fonts/fonts.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

// What a clickable widget did in this frame.
struct WidgetResponse {
  Rect rect;  // the space it took in the layout
  bool hovered = false;
  bool clicked = false;
};

// The space a widget takes, in points.
struct WidgetSize {
  float width = 0;
  float height = 0;
};

// A button of text only, without fill or border (the top bar's menu and brand).
WidgetResponse text_button(std::string_view text, FontFamily family, float size, Rgba colour, bool pointing_hand);
WidgetSize text_button_size(std::string_view text, FontFamily family, float size);
WidgetSize plain_button_size(std::string_view text);
// One row of text at its natural width, and its height.
WidgetSize text_size(std::string_view text, FontFamily family, float size);

// A pill-shaped chip, 13 points, at least 28 high; accent colours while selected.
WidgetResponse chip_button(const Palette& palette, std::string_view text, bool selected);

// An outlined button with a transparent fill, 13 points, at least 28 high.
WidgetResponse plain_button(Rgba border, Rgba text_colour, std::string_view text);

// The filled accent button (Ask, Compute) in bold 14.5 points. A disabled one is drawn in the
// toolkit's disabled look and never clicks.
WidgetResponse accent_button(const Palette& palette, std::string_view text, float min_width, float min_height,
                             bool enabled);

// The text in capitals, bold 11.5 points.
void section_heading(Rgba colour, std::string_view text);

// A list row as wide as the space left and 27 points high. Selection wins over hover; a row
// outside the clip rectangle paints nothing but still takes its space.
WidgetResponse clickable_row(const Palette& palette, std::string_view text, bool selected, bool accent);

// Paints one row of text with its top-left corner at (x, y) in screen points, cut with "…" to
// max_width (at least 10 points). Takes no space in the layout. Returns the text as painted.
std::string layout_text(float x, float y, std::string_view text, float size, Rgba colour, float max_width, bool bold);

// "2.0" -> "2", "-10.0" -> "-10"; any other text unchanged.
std::string number_text(std::string_view text);

// Full Unicode upper case, independent of the machine's locale ("straße" -> "STRASSE").
std::string upper_case(std::string_view text);

}  // namespace telmor
