// The window's colours: the Palette of each theme, fading, and the toolkit's colour format.
//
// Colours are premultiplied, the way the theme tables give them (every palette colour is
// opaque, so its channels are its straight colour too).
#pragma once

#include <cstdint>

namespace telmor {

// Red, green, blue, alpha; premultiplied.
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The colours every panel paints with; rebuilt from the dark flag each frame.
struct Palette {
  bool dark = false;
  Rgba panel;        // background of the central area
  Rgba faint;        // background of the top bar and the navigation panel
  Rgba card;         // cards, windows and pop-ups
  Rgba field;        // text fields, the search box, chips, resting buttons, topic cards
  Rgba hover;        // fill under the pointer
  Rgba border;       // borders and separators
  Rgba text;         // body text
  Rgba muted;        // secondary text, plain buttons
  Rgba subtle;       // section headings, icons, second lines, notices
  Rgba accent;       // selection, links, the brand, marks
  Rgba accent_soft;  // selected rows and chips
  Rgba good;         // success
  Rgba bad;          // error
  Rgba bad_soft;     // soft error background
  friend bool operator==(const Palette&, const Palette&) = default;
};

const Palette& palette_for(bool dark);

// An opaque colour from 0xRRGGBB.
constexpr Rgba rgb(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex), 255};
}

// Every channel, alpha included, times factor, rounded half up and clamped to 0..255.
Rgba fade(Rgba colour, float factor);

// The toolkit's packed colour (IM_COL32 layout, straight alpha).
std::uint32_t imgui_colour(Rgba colour);
// `colour` faded by `factor`, packed for the toolkit.
std::uint32_t imgui_colour(Rgba colour, float factor);

}  // namespace telmor
