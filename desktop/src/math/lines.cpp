/*
 * Splits a formula at its wide spaces and packs the pieces into lines of a given width, setting a
 * line smaller when it is still too wide. The choices rest on trial layouts: the whole tree, then
 * each piece, then each joined line, since the summed piece widths are only an estimate. A
 * condition's formula is shrunk but not broken. Each line comes back with the box laid out at its
 * final size.
 */
#include "math/lines.h"

#include <utility>

#include "math/constants.h"
#include "math/layout.h"

namespace telmor {
namespace {

using namespace math_metrics;

bool is_break(const Formula& item) {
  return formula_tag(item) == "s" && item[1].is_number() && item[1].as_double() >= kBreakSpace;
}

Formula row_of(velk::JsonArray items) { return Formula(velk::JsonArray{Formula("g"), Formula(std::move(items))}); }

MathBox layout_display(const MathContext& context, const Formula& tree, float size) {
  return layout_formula(context, tree, {size, size, true});
}

}  // namespace

std::vector<Formula> formula_pieces(const Formula& tree) {
  if (formula_tag(tree) != "g" || !tree[1].is_array()) return {tree};
  std::vector<Formula> pieces;
  velk::JsonArray current;
  for (const Formula& item : tree[1].as_array()) {
    // A wide space ends a piece and goes; before anything else it stays in the first piece.
    if (is_break(item) && !current.empty()) {
      pieces.push_back(row_of(std::exchange(current, {})));
      continue;
    }
    current.push_back(item);
  }
  if (!current.empty()) pieces.push_back(row_of(std::move(current)));
  return pieces;
}

std::vector<FormulaLine> fit_formula(const MathContext& context, const Formula& tree, float available) {
  const float width_limit = max_of(available, kMinAvailableWidth);
  const float size = kFormulaSize;
  MathBox whole = layout_display(context, tree, size);
  if (whole.width <= width_limit) return {FormulaLine{tree, std::move(whole), size}};

  // Greedy filling; a joining space counts as one size wide.
  std::vector<velk::JsonArray> lines(1);
  float sum = 0;
  for (Formula& piece : formula_pieces(tree)) {
    const float w = layout_display(context, piece, size).width;
    // At size 21 and a limit of 300, a line of 100 takes a piece of 170 (21 + 100 + 170 = 291) but
    // not one of 180 (301). A line still empty takes its piece at any width, so no empty line is
    // left behind.
    if (!lines.back().empty() && size + sum + w > width_limit) {
      lines.emplace_back();
      sum = 0;
    }
    if (!lines.back().empty()) {
      lines.back().push_back(Formula(velk::JsonArray{Formula("s"), Formula::number_from_text("1.0")}));
      sum += size;
    }
    lines.back().push_back(std::move(piece));
    sum += w;
  }

  std::vector<FormulaLine> fitted;
  for (velk::JsonArray& items : lines) {
    FormulaLine line{row_of(std::move(items)), {}, size};
    line.box = layout_display(context, line.tree, size);
    if (line.box.width > width_limit) {
      line.size = size * max_of(width_limit / line.box.width, kFormulaMinShare);
      line.box = layout_display(context, line.tree, line.size);
    }
    fitted.push_back(std::move(line));
  }
  return fitted;
}

FormulaLine fit_condition_formula(const MathContext& context, const Formula& tree, float available) {
  const float width_limit = max_of(available, kMinAvailableWidth);
  FormulaLine line{tree, layout_formula(context, tree, {kConditionSize, kConditionSize, false}), kConditionSize};
  if (line.box.width > width_limit) {
    // A box 124 wide against a limit of 100 gives 15.5 × 100 / 124 = 12.5.
    line.size = max_of(kConditionSize * width_limit / line.box.width, kConditionMinSize);
    line.box = layout_formula(context, tree, {line.size, line.size, false});
  }
  return line;
}

}  // namespace telmor
