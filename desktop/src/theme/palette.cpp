/*
 * Holds the two constant colour tables and turns their premultiplied colours into the packed
 * straight-alpha values the toolkit draws with. A caller picks a table through palette_for, may
 * scale a colour with fade, which leaves it premultiplied, and hands it to imgui_colour, which
 * divides the alpha back out and packs the four bytes. Nothing here keeps state, so calls may come
 * in whatever order.
 */
#include "theme/palette.h"

#include <algorithm>

namespace telmor {
namespace {

constexpr Palette kLight = {
    .dark = false,
    .panel = rgb(0xf6f4ef),
    .faint = rgb(0xefece5),
    .card = rgb(0xffffff),
    .field = rgb(0xf7f5f1),
    .hover = rgb(0xece8e0),
    .border = rgb(0xe2ded5),
    .text = rgb(0x19171f),
    .muted = rgb(0x57545f),
    .subtle = rgb(0x8e8a95),
    .accent = rgb(0xc8155a),
    .accent_soft = rgb(0xfbe4ed),
    .good = rgb(0x0f8055),
    .bad = rgb(0xb03528),
    .bad_soft = rgb(0xfcece9),
};

constexpr Palette kDark = {
    .dark = true,
    .panel = rgb(0x0b0b10),
    .faint = rgb(0x101017),
    .card = rgb(0x15151d),
    .field = rgb(0x1c1c26),
    .hover = rgb(0x22222e),
    .border = rgb(0x262631),
    .text = rgb(0xeeedf3),
    .muted = rgb(0xa4a1ad),
    .subtle = rgb(0x6f6c7a),
    .accent = rgb(0xf0347a),
    .accent_soft = rgb(0x3a1628),
    .good = rgb(0x3ddc97),
    .bad = rgb(0xff867a),
    .bad_soft = rgb(0x34181a),
};

std::uint8_t faded_channel(std::uint8_t channel, float factor) {
  const float scaled = static_cast<float>(channel) * factor + 0.5f;
  if (!(scaled >= 1.0f)) return 0;  // also NaN (0 times an infinite factor)
  // Both range tests come before the cast because converting an out-of-range float to an integer
  // is undefined. A channel of 200 at factor 2 scales to 400.5 and ends here as 255.
  if (scaled >= 255.0f) return 255;
  return static_cast<std::uint8_t>(scaled);
}

// Undoes premultiplication, rounding to nearest by adding half the alpha: channel 80 at alpha 102
// is 20451 / 102 = 200. The cap holds a channel that exceeds its alpha, and zero alpha returns
// before the division.
std::uint8_t straight_channel(std::uint8_t channel, std::uint8_t alpha) {
  if (alpha == 0) return 0;
  return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Each byte is widened to unsigned before its shift; a plain byte would become a signed int, and
  // an alpha of 128 or more would shift into its sign bit.
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(g) << 8 | r;
}

}  // namespace

const Palette& palette_for(bool dark) { return dark ? kDark : kLight; }

Rgba fade(Rgba colour, float factor) {
  return {faded_channel(colour.r, factor), faded_channel(colour.g, factor), faded_channel(colour.b, factor),
          faded_channel(colour.a, factor)};
}

std::uint32_t imgui_colour(Rgba colour) {
  return pack(straight_channel(colour.r, colour.a), straight_channel(colour.g, colour.a),
              straight_channel(colour.b, colour.a), colour.a);
}

// The toolkit blends with straight alpha, so a faded colour keeps its straight colour and only
// its alpha is scaled: the same pixels as the premultiplied fade, without its rounding of the
// colour channels.
std::uint32_t imgui_colour(Rgba colour, float factor) {
  return pack(straight_channel(colour.r, colour.a), straight_channel(colour.g, colour.a),
              straight_channel(colour.b, colour.a), fade(colour, factor).a);
}

}  // namespace telmor
