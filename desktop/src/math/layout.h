// Formula layout: a checked formula tree in, a box of drawing items out. Nothing is kept between
// calls and nothing is drawn; layout needs only a toolkit font atlas with the window fonts.
//
//   layout_formula   dispatch on the node's tag
//   layout_glyphs    one run of text with nominal heights by letter class
//   layout_row       a row with operator, punctuation and function-word spacing
//   measure_formula  check, lay out and keep only the size (the self-test's proof)
//
// The stacked constructions (fractions, roots, scripts, big operators) and the fenced ones
// (accents, delimiters, matrices) are in math/constructions.h.
#pragma once

#include <string_view>

#include "math/box.h"
#include "math/formula.h"
#include "velk/result.h"

namespace telmor {

// The node must have passed check_formula.
MathBox layout_formula(const MathContext& context, const Formula& node, const MathStyle& style);

// Family "math", "math-it", "math-bf" or "prose" (the proportional family).
MathBox layout_glyphs(const ImFontAtlas* fonts, std::string_view text, std::string_view family, float size,
                      Rgba colour);

// The items of a "g" node.
MathBox layout_row(const MathContext& context, const velk::JsonArray& nodes, const MathStyle& style);

struct MathMeasure {
  float width = 0;
  float ascent = 0;
  float descent = 0;
};

// Checks and lays out the tree at `size` in display style; a fault of the check, or
// "empty or not finite: {w} x {a}+{d}" for a box without width or of a non-finite size.
velk::Result<MathMeasure> measure_formula(const ImFontAtlas* fonts, const Formula& node, float size);

// The shortest plain decimal that reads back as the same float: "0", "12.5", "NaN", "inf".
std::string math_number_text(float value);

}  // namespace telmor
