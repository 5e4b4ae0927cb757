// Accents, fences, stretched delimiters and matrices.
//
//   accents      strokes, dots and rings over a base
//   delimiters   brackets drawn as polylines to any height, from a table of shapes
//   fences       content between two delimiters, glyphs or drawn
//   matrices     cells in rows and columns, centred on the math axis
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "math/constants.h"
#include "math/constructions.h"
#include "math/layout.h"

namespace telmor {
namespace {

using namespace math_metrics;

// ---------------------------------------------------------------------------------------------
// Accents

void add_accent(MathBox& box, std::string_view name, float cx, float hw, float o, float s) {
  // Small sizes keep a visible line: at size 21 the stroke is 1.05 points, at size 14 it would be
  // 0.7 and is raised to 1.
  const float t = max_of(kAccentStroke * s, kAccentMinStroke);
  const float u = kAccentUnit * s;
  if (name == "hat") {
    // The foot of the accent is o above the baseline, hence -o; whatever is subtracted beyond that
    // goes further up.
    box.items.push_back(Polyline{{{cx - hw, -o}, {cx, -o - kHatHeight * s}, {cx + hw, -o}}, t});
  } else if (name == "bar") {
    box.items.push_back(FilledRect{{cx - hw, -o - t}, {cx + hw, -o}});
  } else if (name == "vec") {
    const float head = kArrowHeadLength * s;
    box.items.push_back(Polyline{{{cx - hw, -o - u}, {cx + hw, -o - u}}, t});
    // The head's two barbs end one unit above and one unit below the shaft, so the lower one comes
    // down exactly to the accent's foot.
    box.items.push_back(Polyline{{{cx + hw - head, -o - 2 * u}, {cx + hw, -o - u}, {cx + hw - head, -o}}, t});
  } else if (name == "dot") {
    box.items.push_back(Dot{{cx, -o - kDotLift * s}, kDotRadius * s});
  } else if (name == "ddot") {
    const float apart = kDoubleDotApart * s;
    box.items.push_back(Dot{{cx - apart, -o - kDotLift * s}, kDotRadius * s});
    box.items.push_back(Dot{{cx + apart, -o - kDotLift * s}, kDotRadius * s});
  } else if (name == "ring") {
    box.items.push_back(Ring{{cx, -o - kRingLift * s}, kRingRadius * s, kRingStrokeShare * t});
  } else {
    Polyline tilde{{}, t};
    const float steps = static_cast<float>(kTildePoints - 1);
    for (std::size_t i = 0; i < kTildePoints; ++i) {
      const float f = static_cast<float>(i);
      // Dividing by 6, half of the 12 steps, makes the 13 points span one full sine period; a
      // change of kTildePoints must change this divisor too. The wave stays between 0.02 s and
      // 0.14 s above the foot, so it does not touch the base.
      const float y = -o - u - kTildeAmplitude * s * std::sin(std::numbers::pi_v<float> * f / 6);
      tilde.points.push_back({cx - hw + 2 * hw * f / steps, y});
    }
    box.items.push_back(std::move(tilde));
  }
}

// ---------------------------------------------------------------------------------------------
// Delimiters

// Where a point of a drawn delimiter lies vertically.
enum class Level { Top, Middle, Bottom };

struct ShapePoint {
  float x;  // share of the delimiter's width
  Level level;
};

// A polyline of up to four points, from the first to the last. Entries past count are zero-filled
// and must not be drawn: they would read as points at x 0 on the top level.
struct Shape {
  std::string_view text;
  std::array<ShapePoint, 4> points;
  std::size_t count;
};

constexpr std::array kShapes{
    Shape{"[", {{{0.8f, Level::Top}, {0.35f, Level::Top}, {0.35f, Level::Bottom}, {0.8f, Level::Bottom}}}, 4},
    Shape{"]", {{{0.2f, Level::Top}, {0.65f, Level::Top}, {0.65f, Level::Bottom}, {0.2f, Level::Bottom}}}, 4},
    Shape{"⌈", {{{0.8f, Level::Top}, {0.35f, Level::Top}, {0.35f, Level::Bottom}}}, 3},
    Shape{"⌊", {{{0.35f, Level::Top}, {0.35f, Level::Bottom}, {0.8f, Level::Bottom}}}, 3},
    Shape{"⌉", {{{0.2f, Level::Top}, {0.65f, Level::Top}, {0.65f, Level::Bottom}}}, 3},
    Shape{"⌋", {{{0.65f, Level::Top}, {0.65f, Level::Bottom}, {0.2f, Level::Bottom}}}, 3},
    Shape{"|", {{{0.5f, Level::Top}, {0.5f, Level::Bottom}}}, 2},
    Shape{"⟨", {{{0.8f, Level::Top}, {0.25f, Level::Middle}, {0.8f, Level::Bottom}}}, 3},
    Shape{"⟩", {{{0.2f, Level::Top}, {0.75f, Level::Middle}, {0.2f, Level::Bottom}}}, 3},
};

// The double bar: two straight lines.
constexpr std::array<float, 2> kDoubleBarX{0.35f, 0.65f};

// Goes from 0 to 1 as v does, with zero slope at both ends, so the curls of a brace join its
// straight stem without a kink.
float smooth_step(float v) { return v * v * (3 - 2 * v); }

// The brace's x as a share of the width, for u the distance from the middle in half heights.
float brace_profile(float u) {
  // The tips (u = 1) reach x 0.45 + 0.37 = 0.82 and the middle point (u = 0) reaches 0.45 - 0.37 =
  // 0.08; between the two curls the stem stays at 0.45.
  if (u > kBraceTipStart) return kBraceStemX + kBraceSwing * smooth_step((u - kBraceTipStart) / (1 - kBraceTipStart));
  if (u < kBracePointEnd) return kBraceStemX - kBraceSwing * smooth_step((kBracePointEnd - u) / kBracePointEnd);
  return kBraceStemX;
}

// Samples the profile of an opening brace from top to bottom; a closing one is its mirror image, 1
// - x. The odd number of points puts one of them at the middle, where the brace has its point.
std::vector<MathPoint> brace_points(float top, float bottom, float width, bool closing) {
  std::vector<MathPoint> points;
  const float height = bottom - top;
  const float mid = (top + bottom) / 2;
  const float steps = static_cast<float>(kBracePoints - 1);
  for (std::size_t i = 0; i < kBracePoints; ++i) {
    const float y = top + static_cast<float>(i) / steps * height;
    // A height of zero or less would make the division meaningless, so u is then 1 for every
    // point. The minimum keeps rounding at the ends from pushing u over 1.
    const float u = height > 0 ? min_of(std::abs(y - mid) / (height / 2), 1) : 1;
    const float x = brace_profile(u);
    points.push_back({(closing ? 1 - x : x) * width, y});
  }
  return points;
}

// ---------------------------------------------------------------------------------------------
// Matrices

struct Cell {
  MathBox box;
  std::size_t column = 0;
};

enum class Align { Left, Right, Centre };

struct ColumnRule {
  Align align;
  float gap_after;  // in sizes
};

// Only the exact texts "l" and "rl" are recognised; any other alignment, the empty one included,
// centres every column.
ColumnRule column_rule(std::string_view alignment, std::size_t column) {
  if (alignment == "l") return {Align::Left, kAlignedColumnGap};
  if (alignment == "rl") {
    const bool even = column % 2 == 0;  // the first, third, ... column
    return {even ? Align::Right : Align::Left, even ? kAlignedColumnGap : 0.0f};
  }
  return {Align::Centre, kCentredColumnGap};
}

}  // namespace

MathBox layout_accent(const MathContext& context, std::string_view accent, const Formula& base,
                      const MathStyle& style) {
  const float s = style.size;
  MathBox box = layout_formula(context, base, style);
  // At size 20 a base 10 wide gets a half width of 4.5, while one 4 wide would get 1.8 and is
  // raised to 3.6. The accent may then reach past a narrow base, whose advance is kept.
  const float hw = std::clamp(kAccentHalfWidth * box.width, kAccentMinHalfWidth * s, kAccentMaxHalfWidth * s);
  const float o = box.ascent + kAccentClearance * s;
  // The top of a slanted letter lies to the right of its middle, so the accent moves along with
  // it.
  const float cx = 0.5f * box.width + (box.single_letter ? kAccentItalicShift * s : 0.0f);
  add_accent(box, accent, cx, hw, o, s);
  // The foot offset o was taken from the base's own ascent, so the ascent may be raised only after
  // that. The room is the same for every accent, which keeps lines with different accents equally
  // high.
  box.ascent = max_of(box.ascent, o + kAccentRoom * s);
  // The box now holds more than a letter, so scripts or a further accent must not allow for its
  // slant again.
  box.single_letter = false;
  return box;
}

// The curve is half a sine wave over evenly spaced heights. An opening bracket has x 0.7 of the
// width at its ends and 0.25 in the middle; a closing one has 0.3 and 0.75.
std::vector<MathPoint> circle_points(float top, float bottom, float width, bool closing) {
  std::vector<MathPoint> points;
  const float height = bottom - top;
  const float steps = static_cast<float>(kParenPoints - 1);
  for (std::size_t k = 0; k < kParenPoints; ++k) {
    const float f = static_cast<float>(k) / steps;
    const float bulge = kParenBulge * std::sin(std::numbers::pi_v<float> * f);
    const float x = closing ? (1 - kParenInnerX) + bulge : kParenInnerX - bulge;
    points.push_back({x * width, top + f * height});
  }
  return points;
}

// The drawn forms take exactly the ascent and descent asked for, and their stroke is not counted
// in the box. The round and curly brackets are computed, the double bar is drawn apart, and the
// rest come from kShapes.
MathBox draw_delimiter(const ImFontAtlas* fonts, Rgba colour, std::string_view text, float ascent, float descent,
                       float size) {
  const float width = kDelimiterWidth * size;
  const float top = -ascent;
  const float bottom = descent;
  const float stroke = max_of(kDelimiterStroke * size, kDelimiterMinStroke);
  MathBox box = empty_box(width);
  box.ascent = ascent;
  box.descent = descent;
  if (text == "(" || text == ")") {
    box.items.push_back(Polyline{circle_points(top, bottom, width, text == ")"), stroke});
    return box;
  }
  if (text == "{" || text == "}") {
    box.items.push_back(Polyline{brace_points(top, bottom, width, text == "}"), stroke});
    return box;
  }
  if (text == "‖") {
    // Each bar is a polyline of its own, as a single one would join the two.
    for (float x : kDoubleBarX) box.items.push_back(Polyline{{{x * width, top}, {x * width, bottom}}, stroke});
    return box;
  }
  for (const Shape& shape : kShapes) {
    if (shape.text != text) continue;
    Polyline line{{}, stroke};
    // Halfway between top and bottom, not on the baseline, so an angle bracket stays symmetrical
    // when ascent and descent differ.
    const float mid = (top + bottom) / 2;
    for (std::size_t i = 0; i < shape.count; ++i) {
      const ShapePoint& p = shape.points[i];
      const float y = p.level == Level::Top ? top : p.level == Level::Bottom ? bottom : mid;
      line.points.push_back({p.x * width, y});
    }
    box.items.push_back(std::move(line));
    return box;
  }
  // This fallback gives up the box prepared above: the glyph has its own width and extents and
  // does not stretch to the requested height.
  return layout_glyphs(fonts, text, "math", size, colour);
}

MathBox layout_fence(const ImFontAtlas* fonts, Rgba colour, std::string_view left, std::string_view right,
                     MathBox&& content, float size) {
  const float s = size;
  // At size 20 the limit is 23 points. Content with ascent 18 and descent 10 is tall, and its
  // brackets are drawn from 19.6 above to 11.6 below the baseline.
  const bool tall = content.ascent + content.descent > kTallContent * s;
  const float a = max_of(content.ascent, kFenceMinAscent * s);
  const float d = max_of(content.descent, kFenceMinDescent * s);
  const float gap = (tall ? kFenceGapTall : kFenceGap) * s;
  auto delimiter = [&](std::string_view text) {
    // A missing delimiter still takes a sliver of width, and the gap beside it is added as well.
    if (text.empty()) return empty_box(kMissingDelimiterWidth * s);
    if (tall) return draw_delimiter(fonts, colour, text, a + kFenceReach * s, d + kFenceReach * s, s);
    return layout_glyphs(fonts, text, "math", s, colour);
  };
  MathBox opening = delimiter(left);
  MathBox closing = delimiter(right);
  MathBox box;
  float pen = 0;
  // Widths are read before each box is handed to shift_box, which uses its child up.
  const float opening_width = opening.width;
  shift_box(box, std::move(opening), pen, 0);
  pen += opening_width + gap;
  const float content_width = content.width;
  shift_box(box, std::move(content), pen, 0);
  pen += content_width + gap;
  const float closing_width = closing.width;
  shift_box(box, std::move(closing), pen, 0);
  // shift_box leaves the parent's width alone, so the advance has to be set here from the pen.
  box.width = pen + closing_width;
  return box;
}

// Works in two passes, because no cell can be placed before the widest cell of its column and the
// tallest of its row are known. The first lays out and measures all cells, the second moves them
// into one body, and the delimiters are fitted to that body last.
MathBox layout_matrix(const MathContext& context, const Formula& rows, std::string_view left, std::string_view right,
                      std::string_view alignment, const MathStyle& style) {
  const float s = style.size;
  // Cells keep the full size and only lose display style.
  const MathStyle cell_style{s, style.base, false};

  std::vector<std::vector<Cell>> cells;
  std::vector<float> column_widths;
  std::vector<float> row_ascents;
  std::vector<float> row_descents;
  static const velk::JsonArray kNoRows;
  for (const Formula& row : rows.is_array() ? rows.as_array() : kNoRows) {
    std::vector<Cell>& laid = cells.emplace_back();
    // These minima give a row without cells, or with only low ones, a normal height: at size 20 at
    // least 14 + 4 points. A row that is not an array counts as one without cells.
    float ascent = kCellMinAscent * s;
    float descent = kCellMinDescent * s;
    if (row.is_array()) {
      for (const Formula& node : row.as_array()) {
        const std::size_t column = laid.size();
        MathBox box = layout_formula(context, node, cell_style);
        // Rows may differ in length. The widths grow to the longest row, and shorter rows leave
        // their last columns blank.
        if (column_widths.size() <= column) column_widths.resize(column + 1, 0.0f);
        column_widths[column] = max_of(column_widths[column], box.width);
        ascent = max_of(ascent, box.ascent);
        descent = max_of(descent, box.descent);
        laid.push_back({std::move(box), column});
      }
    }
    row_ascents.push_back(ascent);
    row_descents.push_back(descent);
  }

  const float row_gap = kMatrixRowGap * s;
  float total = 0;
  for (std::size_t r = 0; r < cells.size(); ++r) total += row_ascents[r] + row_descents[r] + (r > 0 ? row_gap : 0.0f);
  // Centres the body on the math axis. Two rows of 18 points at size 20 with a gap of 5.6 make a
  // total of 41.6, so the top is 6 + 20.8 = 26.8 above the baseline and the bottom 14.8 below it.
  const float top = kMathAxis * s + total / 2;

  std::vector<float> column_starts;
  float body_width = 0;
  for (std::size_t c = 0; c < column_widths.size(); ++c) {
    column_starts.push_back(body_width);
    body_width += column_widths[c];
    // The last column has no gap after it, so the body ends where that column does.
    if (c + 1 < column_widths.size()) body_width += column_rule(alignment, c).gap_after * s;
  }

  MathBox body = empty_box(body_width);
  float row_top = 0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (Cell& cell : cells[r]) {
      const float room = column_widths[cell.column] - cell.box.width;
      const Align align = column_rule(alignment, cell.column).align;
      const float offset = align == Align::Left ? 0.0f : align == Align::Right ? room : room / 2;
      // Turns the row's top, counted down from the body's top, into the shift of its baseline. In
      // the example above the rows, each with ascent 14, land at -12.8 and 10.8.
      shift_box(body, std::move(cell.box), column_starts[cell.column] + offset, -top + row_top + row_ascents[r]);
    }
    row_top += row_ascents[r] + row_descents[r] + row_gap;
  }
  // shift_box has counted only the cells' own extents; this adds the rows' minimum heights, so
  // that the delimiters cover them too.
  body.ascent = max_of(body.ascent, top);
  body.descent = max_of(body.descent, total - top);
  // With no delimiter at all the side gaps are left out as well.
  if (left.empty() && right.empty()) return body;

  const float a = body.ascent + kMatrixDelimiterReach * s;
  const float d = body.descent + kMatrixDelimiterReach * s;
  const float gap = kMatrixDelimiterGap * s;
  MathBox box;
  float pen = 0;
  if (!left.empty()) {
    // Unlike layout_fence, this asks for a drawn delimiter at any height, even for a single low
    // row.
    MathBox opening = draw_delimiter(context.fonts, context.math, left, a, d, s);
    pen = opening.width;
    shift_box(box, std::move(opening), 0, 0);
  }
  // Both gaps are added even if just one side has a delimiter.
  pen += gap;
  shift_box(box, std::move(body), pen, 0);
  pen += body_width + gap;
  if (!right.empty()) {
    MathBox closing = draw_delimiter(context.fonts, context.math, right, a, d, s);
    const float closing_width = closing.width;
    shift_box(box, std::move(closing), pen, 0);
    pen += closing_width;
  }
  box.width = pen;
  return box;
}

}  // namespace telmor
