// Fitting a formula to a width, without drawing: a long formula breaks into lines at its wide
// spaces, and a line still too wide is set smaller, down to a floor.
#pragma once

#include <vector>

#include "math/box.h"
#include "math/formula.h"

namespace telmor {

// The pieces between the wide spaces (["s", x] with x ≥ 0.99) of a "g" node, each a "g" node;
// the spaces themselves are dropped, but for one before every other item. Any other tree is one
// piece.
std::vector<Formula> formula_pieces(const Formula& tree);

struct FormulaLine {
  Formula tree;  // the line as a "g" node
  MathBox box;   // laid out at `size`
  float size = 0;
};

// The answer area's formula fitted to `available` points (at least 80): one line at 21 when it
// fits, else pieces filled greedily into lines joined by ["s", 1.0], each line too wide set at
// down to 70 % of 21. The tree must have passed check_formula.
std::vector<FormulaLine> fit_formula(const MathContext& context, const Formula& tree, float available);

// A condition's formula fitted to `available` points (at least 80): at 15.5 in text style, or
// smaller down to 11.625 when it is too wide.
FormulaLine fit_condition_formula(const MathContext& context, const Formula& tree, float available);

}  // namespace telmor
