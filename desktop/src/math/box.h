// The typesetter's model: boxes of drawing items in box coordinates, the style a node is set in,
// and the context (fonts and colours) a formula is laid out with.
//
// Coordinates are points; x grows to the right and y downward; a box's origin is the left end of
// its baseline, its ascent the extent above and its descent the extent below.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "theme/palette.h"
#include "ui/text_layout.h"

struct ImFontAtlas;

namespace telmor {

struct MathPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const MathPoint&, const MathPoint&) = default;
};

// Laid-out text with its top-left corner at `at`; it keeps the colour it was laid out in.
struct GlyphRun {
  std::shared_ptr<const TextLayout> text;
  MathPoint at;
};

struct FilledRect {
  MathPoint min;
  MathPoint max;
};

struct Polyline {
  std::vector<MathPoint> points;
  float width = 0;  // of the stroke
};

struct Dot {
  MathPoint centre;
  float radius = 0;
};

struct Ring {
  MathPoint centre;
  float radius = 0;
  float width = 0;  // of the stroke
};

using MathItem = std::variant<GlyphRun, FilledRect, Polyline, Dot, Ring>;

struct MathBox {
  std::vector<MathItem> items;  // in drawing order
  float width = 0;              // advance
  float ascent = 0;
  float descent = 0;
  bool single_letter = false;   // an italic letter alone: scripts and accents allow for its slant
};

struct MathStyle {
  float size = 0;        // of the node being set
  float base = 0;        // of the whole formula
  bool display = false;  // display style; always off inside scripts, limits and cells
};

// Scripts, limits and (outside display style) fraction parts: 0.71 s but never under 0.5 B.
MathStyle script_style(const MathStyle& style);

struct MathContext {
  const ImFontAtlas* fonts = nullptr;  // the window's atlas; null: the current toolkit context's
  Rgba math{255, 255, 255, 255};       // every text but prose
  Rgba prose{255, 255, 255, 255};      // "t" nodes
};

// An empty box of that width.
MathBox empty_box(float width = 0);

// Places the child into the parent, moved by (dx, dy); the child is used up. The parent's
// ascent and descent grow to hold it; its width and single_letter stay.
void shift_box(MathBox& parent, MathBox&& child, float dx, float dy);

// Maxima and minima that ignore a NaN operand.
float max_of(float a, float b);
float min_of(float a, float b);

}  // namespace telmor
