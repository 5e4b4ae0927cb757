// Stacked and shifted constructions: fractions, roots, scripts and big operators.
#include <cmath>
#include <string>

#include "math/constants.h"
#include "math/constructions.h"
#include "math/layout.h"
#include "velk/text.h"

namespace telmor {
namespace {

using namespace math_metrics;

// Builds the boxes of two-dimensional formulas: each part is laid out on its own through
// layout_formula or layout_glyphs, then moved into a parent box with shift_box at an offset worked
// out from its width, ascent and descent. The y axis points down and the baseline is 0, so a
// negative y lifts a part. layout_scripts hands a base tagged "L" to layout_big_operator and
// otherwise sets a leading prime before the remaining scripts. The measures of a part must be read
// before shift_box takes it, since the part is moved from there.
bool is_integral(std::string_view text) {
  return text == "∫" || text == "∬" || text == "∭" || text == "∮" || text == "∯";
}

// The text must be exactly one of these three characters. Two single primes in one string do not
// match and are laid out as an ordinary superscript.
bool is_prime(const Formula& node) {
  if (formula_tag(node) != "r" || !node[1].is_string()) return false;
  const std::string& text = node[1].as_string();
  return text == "′" || text == "″" || text == "‴";
}

// The prime that leads a superscript, and what is left of the superscript after it.
struct PrimeSplit {
  // Points into the superscript given to split_prime, which must outlive the split.
  const Formula* prime = nullptr;
  std::optional<Formula> rest;
};

PrimeSplit split_prime(const Formula& superscript) {
  if (is_prime(superscript)) return {&superscript, std::nullopt};
  // The array and its size are checked before its first item is read. Only a leading prime counts:
  // the group [2, ′] is not split.
  if (formula_tag(superscript) == "g" && superscript[1].is_array() && superscript[1].size() > 0 &&
      is_prime(superscript[1][0])) {
    const velk::JsonArray& items = superscript[1].as_array();
    PrimeSplit split{&items.front(), std::nullopt};
    // The group [′, 2, n] gives the prime and a new group [2, n]; a group of the prime alone
    // leaves rest absent.
    if (items.size() > 1) split.rest = group_node(velk::JsonArray(items.begin() + 1, items.end()));
    return split;
  }
  return {};
}

float width_or_zero(const std::optional<MathBox>& box) { return box ? box->width : 0.0f; }

}  // namespace

// Wraps nodes in the same "g" shape that split_prime takes apart.
Formula group_node(velk::JsonArray nodes) { return Formula(velk::JsonArray{Formula("g"), Formula(std::move(nodes))}); }

MathBox layout_fraction(const MathContext& context, const Formula& numerator, const Formula& denominator,
                        bool rule, const MathStyle& style) {
  const float s = style.size;
  // In display style the parts keep the full size but lose the display flag, so a fraction nested
  // in one of them has its own parts set at script size.
  const MathStyle part{style.display ? s : script_style(style).size, style.base, false};
  MathBox top = layout_formula(context, numerator, part);
  MathBox bottom = layout_formula(context, denominator, part);
  // The thickness also enters the spacing below, so a stack without a rule is spaced like one with
  // it.
  const float t = max_of(kRuleThickness * s, kRuleMinThickness);
  const float gap = (style.display ? kFractionGapDisplay : kFractionGapText) * s;
  const float pad = kFractionPad * s;
  const float width = 2 * pad + max_of(top.width, bottom.width);
  const float axis = kMathAxis * s;

  MathBox box = empty_box(width);
  const float top_x = (width - top.width) / 2;
  // The numerator's bottom edge lies one gap above the rule. With axis 5, t 2, gap 3 and descent 4
  // its baseline is at -13 and its bottom at -9, while the rule's top is at -6.
  const float top_y = -(axis + t / 2 + gap + top.descent);
  const float bottom_x = (width - bottom.width) / 2;
  // The mirror case: with the same numbers and ascent 8 the baseline is at 7 and the top edge at
  // -1, 3 below the rule's bottom at -4.
  const float bottom_y = t / 2 - axis + gap + bottom.ascent;
  shift_box(box, std::move(top), top_x, top_y);
  shift_box(box, std::move(bottom), bottom_x, bottom_y);
  if (rule) box.items.push_back(FilledRect{{pad / 2, -axis - t / 2}, {width - pad / 2, t / 2 - axis}});
  return box;
}

MathBox layout_root(const MathContext& context, const Formula& radicand, const Formula* index,
                    const MathStyle& style) {
  const float s = style.size;
  MathBox body = layout_formula(context, radicand, style);
  const float w = kRadicalWidth * s;
  const float top = body.ascent + kRadicalClearance * s;
  const float foot = body.descent + kRadicalDepth * s;
  const float stroke = max_of(kRadicalStroke * s, kRadicalMinStroke);

  MathBox box;
  float inset = 0;
  if (index != nullptr) {
    MathBox mark = layout_formula(context, *index, script_style(script_style(style)));
    // An index no wider than the overlap pushes nothing; one of width 10 with an overlap of 4
    // moves the radical sign and radicand right by 6.
    inset = max_of(mark.width - kIndexOverlap * w, 0);
    const float lift = kIndexLift * top + mark.descent + kIndexGap * s;
    shift_box(box, std::move(mark), 0, -lift);
  }
  // Kept because body is moved into the box before the total width is worked out.
  const float body_width = body.width;
  // One stroke draws the whole sign: the tick, the foot below the radicand, the rise to the bar
  // and the bar itself, which runs past the radicand by the overhang.
  box.items.push_back(Polyline{{{inset, -kRadicalTickStartY * top},
                                {inset + kRadicalTickX * w, -kRadicalTickY * top},
                                {inset + kRadicalFootX * w, foot},
                                {inset + w, -top},
                                {inset + w + body_width + kRadicalBarOverhang * s, -top}},
                               stroke});
  shift_box(box, std::move(body), inset + w + kRadicandGap * s, 0);
  // Taking the larger value keeps an ascent already in the box from being lowered to that of the
  // sign.
  box.ascent = max_of(box.ascent, top + stroke);
  box.descent = max_of(box.descent, foot);
  box.width = inset + w + body_width + kRootTrail * s;
  return box;
}

MathBox layout_scripts(const MathContext& context, const Formula& base, const Formula* subscript,
                       const Formula* superscript, const MathStyle& style) {
  if (formula_tag(base) == "L") {
    return layout_big_operator(context, base[1].is_string() ? std::string_view(base[1].as_string()) : "", subscript,
                               superscript, style);
  }
  const float s = style.size;
  MathBox box = layout_formula(context, base, style);
  // Read now because a prime clears it: scripts that follow a prime take the ordinary kern, not
  // the italic one.
  bool single = box.single_letter;

  std::optional<Formula> remaining;
  const Formula* sup = superscript;
  if (superscript != nullptr) {
    PrimeSplit split = split_prime(*superscript);
    if (split.prime != nullptr) {
      // A prime is scaled from the full size and lifted by a fixed share of it, whatever the
      // height of the base.
      MathBox prime = layout_glyphs(context.fonts, (*split.prime)[1].as_string(), "math", kPrimeScale * s, context.math);
      const float kern = (single ? kPrimeKernItalic : kPrimeKern) * s;
      const float prime_width = prime.width;
      shift_box(box, std::move(prime), box.width + kern, -kPrimeLift * s);
      // Scripts still to come start from this width, so both a subscript and the rest of the
      // superscript stand to the right of the prime.
      box.width += kern + prime_width;
      box.single_letter = false;
      single = false;
      remaining = std::move(split.rest);
      // sup now points into the local copy, which must live until the script is laid out.
      sup = remaining ? &*remaining : nullptr;
      if (sup == nullptr && subscript == nullptr) return box;
    }
  }

  const MathStyle small = script_style(style);
  std::optional<MathBox> upper;
  std::optional<MathBox> lower;
  if (sup != nullptr) upper = layout_formula(context, *sup, small);
  if (subscript != nullptr) lower = layout_formula(context, *subscript, small);

  const float base_width = box.width;
  float up = 0;
  // The largest of three rises wins: a minimum, one that follows the top of a tall base, and one
  // that holds the script's bottom clear of the baseline.
  if (upper) up = max_of(max_of(kSuperMinRise * s, box.ascent - kSuperBelowTop * s), upper->descent + kSuperClearance * s);
  float down = 0;
  // The last term keeps the top of a tall subscript from rising past a set height above the
  // baseline.
  if (lower) down = max_of(max_of(kSubMinDrop * s, box.descent + kSubBelowBase * s), lower->ascent - kSubTopLimit * s);
  if (upper && lower) {
    down = max_of(down, kSubDropWithSuper * s);
    // The distance from the superscript's bottom to the subscript's top. With up 5, descent 1,
    // ascent 6 and down 3 it is 1; if 2 is required, down becomes 4. Only the subscript gives way.
    const float gap = (up - upper->descent) - (lower->ascent - down);
    if (gap < kScriptsGap * s) down += kScriptsGap * s - gap;
  }
  const float kern = (single ? kSuperKernItalic : kScriptKern) * s;
  // Both scripts share one column, so the wider one sets the width.
  float extent = 0;
  if (upper) {
    extent = max_of(extent, kern + upper->width);
    shift_box(box, std::move(*upper), base_width + kern, -up);
  }
  if (lower) {
    extent = max_of(extent, kScriptKern * s + lower->width);
    shift_box(box, std::move(*lower), base_width + kScriptKern * s, down);
  }
  box.width = base_width + extent + kScriptTrail * s;
  box.single_letter = false;
  return box;
}

MathBox layout_big_operator(const MathContext& context, std::string_view text, const Formula* lower,
                            const Formula* upper, const MathStyle& style) {
  const float s = style.size;
  const MathStyle small = script_style(style);
  std::optional<MathBox> below;
  std::optional<MathBox> above;
  if (lower != nullptr) below = layout_formula(context, *lower, small);
  if (upper != nullptr) above = layout_formula(context, *upper, small);

  // A name such as "lim" is set as a word on the baseline with its limits stacked in either style;
  // a single character is scaled and centred as a symbol.
  const bool word = velk::char_count(text) >= 2;
  const bool integral = is_integral(text);
  MathBox op;
  if (word) {
    op = layout_glyphs(context.fonts, text, "math", s, context.math);
  } else {
    const float k = style.display ? (integral ? kIntegralDisplayScale : kOperatorDisplayScale)
                                  : (integral ? kIntegralTextScale : kOperatorTextScale);
    MathBox glyph = layout_glyphs(context.fonts, text, "math", s * k, context.math);
    const float a = (integral ? kIntegralAscent : kOperatorAscent) * s * k;
    const float d = (integral ? kIntegralDescent : kOperatorDescent) * s * k;
    // Centres the symbol on the math axis. With a 10, d 2 and axis 3, dy is 1: the symbol then
    // spans -9 to 3, whose middle is -3.
    const float dy = (a - d) / 2 - kMathAxis * s;
    op.width = glyph.width;
    op.items = std::move(glyph.items);
    // std::get throws on another kind of item, so layout_glyphs must yield glyph runs here.
    for (MathItem& item : op.items) std::get<GlyphRun>(item).at.y += dy;
    op.ascent = a - dy;
    op.descent = d + dy;
  }

  MathBox box;
  const float op_width = op.width;
  const float op_ascent = op.ascent;
  const float op_descent = op.descent;
  // Integrals keep their limits at the side even in display style.
  const bool stacked = word || (style.display && !integral);
  if (stacked) {
    // The operator and its limits are centred in the widest of them: an operator of width 6 over a
    // limit of width 10 starts at x 2.
    const float width = max_of(max_of(op_width, width_or_zero(below)), width_or_zero(above));
    shift_box(box, std::move(op), (width - op_width) / 2, 0);
    if (above) {
      const float y = -(op_ascent + kLimitGap * s + above->descent);
      const float x = (width - above->width) / 2;
      shift_box(box, std::move(*above), x, y);
    }
    if (below) {
      const float y = op_descent + kLimitGap * s + below->ascent;
      const float x = (width - below->width) / 2;
      shift_box(box, std::move(*below), x, y);
    }
    box.width = width + kStackedLimitTrail * s;
  } else {
    shift_box(box, std::move(op), 0, 0);
    float extent = 0;
    if (above) {
      extent = max_of(extent, above->width);
      // The descent counts only up to a cap, so a deep superscript is not pushed ever higher.
      const float y = -(op_ascent - kSideSuperDrop * s + min_of(above->descent, kSideSuperMaxDescent * s));
      shift_box(box, std::move(*above), op_width + (integral ? 0.0f : kSideSuperKern * s), y);
    }
    if (below) {
      extent = max_of(extent, below->width);
      const float y = op_descent - kSideLowerRise * s + kSideLowerAscentShare * below->ascent;
      // The lower limit of an integral is tucked back to the left, under the operator's right
      // edge.
      shift_box(box, std::move(*below), op_width - (integral ? kIntegralLowerTuck * s : 0.0f), y);
    }
    box.width = op_width + extent + kSideLimitTrail * s;
  }
  box.ascent = max_of(box.ascent, 0);
  box.descent = max_of(box.descent, 0);
  return box;
}

}  // namespace telmor
