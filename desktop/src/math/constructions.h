// The constructions that build a box out of the boxes of their parts: fractions, roots, scripts
// and big operators (stacks.cpp), accents, fences, stretched delimiters and matrices
// (fences.cpp). Each is called by layout_formula with the node's arguments.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "math/box.h"
#include "math/formula.h"

namespace telmor {

// The rule is drawn unless the node's third argument is the integer 0.
MathBox layout_fraction(const MathContext& context, const Formula& numerator, const Formula& denominator,
                        bool rule, const MathStyle& style);
MathBox layout_root(const MathContext& context, const Formula& radicand, const Formula* index,
                    const MathStyle& style);
// Absent scripts are null; an "L" base takes the scripts as its limits.
MathBox layout_scripts(const MathContext& context, const Formula& base, const Formula* subscript,
                       const Formula* superscript, const MathStyle& style);
MathBox layout_big_operator(const MathContext& context, std::string_view text, const Formula* lower,
                            const Formula* upper, const MathStyle& style);
// The node ["g", nodes].
Formula group_node(velk::JsonArray nodes);

// "hat", "bar", "vec", "dot", "ddot", "ring"; any other name is a tilde.
MathBox layout_accent(const MathContext& context, std::string_view accent, const Formula& base,
                      const MathStyle& style);
// The content, already laid out, between two delimiters (an empty text is none); drawn
// delimiters when the content is tall, glyphs otherwise.
MathBox layout_fence(const ImFontAtlas* fonts, Rgba colour, std::string_view left, std::string_view right,
                     MathBox&& content, float size);
// One delimiter drawn as lines reaching `ascent` above and `descent` below the baseline; a text
// without a drawn shape is its glyph.
MathBox draw_delimiter(const ImFontAtlas* fonts, Rgba colour, std::string_view text, float ascent, float descent,
                       float size);
// The 17 points of a round bracket between top and bottom, width wide.
std::vector<MathPoint> circle_points(float top, float bottom, float width, bool closing);
MathBox layout_matrix(const MathContext& context, const Formula& rows, std::string_view left, std::string_view right,
                      std::string_view alignment, const MathStyle& style);

}  // namespace telmor
