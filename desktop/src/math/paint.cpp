// Painting formulas with the toolkit: items into a draw list, reserved rectangles in the
// window's layout, and the plain equation text as the fallback.
#include "math/paint.h"

#include <imgui.h>

#include <vector>

#include "math/constants.h"
#include "math/lines.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

using namespace math_metrics;

ImVec2 at(MathPoint p, float x, float y) { return {p.x + x, p.y + y}; }

// Visitor over the item kinds of a box; std::visit compiles only while there is an overload for
// each kind. Glyph runs ignore `colour`, having been coloured at layout.
struct PaintItem {
  ImDrawList& list;
  float x;
  float y;
  ImU32 colour;

  void operator()(const GlyphRun& run) const {
    if (run.text != nullptr) paint_text_layout(list, *run.text, run.at.x + x, run.at.y + y);
  }
  void operator()(const FilledRect& rect) const { list.AddRectFilled(at(rect.min, x, y), at(rect.max, x, y), colour); }
  void operator()(const Polyline& line) const {
    // The negated comparison also drops a NaN width; fewer than two points make no line.
    if (!(line.width > 0) || line.points.size() < 2) return;
    std::vector<ImVec2> points;
    points.reserve(line.points.size());
    for (const MathPoint& p : line.points) points.push_back(at(p, x, y));
    list.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, line.width);
  }
  void operator()(const Dot& dot) const { list.AddCircleFilled(at(dot.centre, x, y), dot.radius, colour); }
  void operator()(const Ring& ring) const { list.AddCircle(at(ring.centre, x, y), ring.radius, colour, 0, ring.width); }
};

// The font's ascent and descent at a size of the proportional family, in points.
struct FontExtent {
  float ascent = 0;
  float descent = 0;
};

// Scales the loaded font's metrics to the size drawn. ImGui keeps Descent negative, below the
// baseline, hence the sign change: at half the loaded size, Ascent 16 and Descent −4 become 8 and
// 2. Without a usable font both are 0.
FontExtent proportional_extent(float size) {
  const FontChoice choice = font_for(FontFamily::Proportional, size);
  if (choice.font == nullptr || choice.font->FontSize <= 0) return {};
  const float scale = choice.draw_size / choice.font->FontSize;
  return {choice.font->Ascent * scale, -choice.font->Descent * scale};
}

// A reserved rectangle of the layout; painting goes through a clip grown by a little.
void paint_reserved(const MathBox& box, float width, float height, float pad, Rgba colour) {
  // The corner has to be read before Dummy, which moves the cursor on. An item out of view still
  // takes its space, so the layout does not jump while scrolling.
  const ImVec2 top_left = ImGui::GetCursorScreenPos();
  ImGui::Dummy({width, height});
  if (!ImGui::IsItemVisible()) return;
  ImDrawList& list = *ImGui::GetWindowDrawList();
  // The last argument intersects this clip with the one in force, so ink overhanging by up to
  // kClipGrowth shows but does not leave the window's own clip.
  list.PushClipRect({top_left.x - kClipGrowth, top_left.y - kClipGrowth},
                    {top_left.x + width + kClipGrowth, top_left.y + height + kClipGrowth}, true);
  // Items are placed about the baseline, which lies `pad` plus the ascent below the top of the
  // reserved rectangle.
  paint_math_box(list, top_left.x, top_left.y + pad + box.ascent, box.items, colour);
  list.PopClipRect();
}

// Laid-out text shown as a label: it takes its size in the layout and is painted when visible.
void show_layout(const TextLayout& layout) {
  const ImVec2 top_left = ImGui::GetCursorScreenPos();
  ImGui::Dummy({layout.width, layout.height});
  if (ImGui::IsItemVisible()) paint_text_layout(*ImGui::GetWindowDrawList(), layout, top_left.x, top_left.y);
}

void show_words(const velk::Json& condition, Rgba colour) {
  const std::string text = condition.is_string() ? condition.as_string() : velk::write_json(condition);
  TextStyle style;
  style.colour = imgui_colour(colour);
  TextLayoutOptions options;
  options.max_width = ImGui::GetContentRegionAvail().x;
  show_layout(layout_plain(text, style, options));
}

}  // namespace

TextLayout equation_layout(const std::vector<EqRun>& eq, Rgba colour, float max_width) {
  const FontExtent line = proportional_extent(kEquationSize);
  const FontExtent script = proportional_extent(kEquationScriptSize);
  std::vector<TextRun> runs;
  runs.reserve(eq.size());
  for (const EqRun& run : eq) {
    TextStyle style;
    style.colour = imgui_colour(colour);
    style.size = run.level == 1 || run.level == 2 ? kEquationScriptSize : kEquationSize;
    // A positive shift raises the run. With ascents of 12 and 8 a level 1 run moves up by 4; with
    // descents of 4 and 3 a level 2 run moves down by 1.
    if (run.level == 1) style.shift = line.ascent - script.ascent;       // tops aligned
    if (run.level == 2) style.shift = -(line.descent - script.descent);  // bottoms aligned
    runs.push_back({run.text, style});
  }
  TextLayoutOptions options;
  options.max_width = max_width;
  return layout_runs(runs, options);
}

void paint_math_box(ImDrawList& list, float x, float y, std::span<const MathItem> items, Rgba colour) {
  const PaintItem painter{list, x, y, imgui_colour(colour)};
  for (const MathItem& item : items) std::visit(painter, item);
}

void draw_formula(const CapData& data, const Palette& palette) {
  // check_formula returns a fault, so a value here means refusal. The test for presence comes
  // first because the second operand dereferences `math`.
  if (!data.math || check_formula(*data.math)) {
    show_layout(equation_layout(data.eq, palette.text, ImGui::GetContentRegionAvail().x));
    return;
  }
  const float available = ImGui::GetContentRegionAvail().x;
  const float width_limit = max_of(available, kMinAvailableWidth);
  const MathContext context{ImGui::GetIO().Fonts, palette.text, palette.text};
  for (const FormulaLine& line : fit_formula(context, *data.math, available)) {
    const float height = line.box.ascent + line.box.descent + 2 * kFormulaLinePad;
    // A line still too wide at its smallest size reserves only the limit, and the clip in
    // paint_reserved cuts the rest.
    paint_reserved(line.box, min_of(line.box.width, width_limit), height, kFormulaLinePad, palette.text);
  }
}

void paint_formula(Rgba text, Rgba accent, const Formula* formula, const velk::Json& condition) {
  TextStyle bullet;
  bullet.colour = imgui_colour(accent);
  const TextLayout mark = layout_plain("\xE2\x80\xA2", bullet);  // •
  if (formula == nullptr) {
    show_layout(mark);
    ImGui::SameLine();
    show_words(condition, text);
    return;
  }
  // The bullet stands on the typeset line's baseline, drawn by hand beside the reserved line.
  const ImVec2 start = ImGui::GetCursorScreenPos();
  // Moved before the width is asked for, so that `available` leaves out the bullet and its gap.
  ImGui::SetCursorScreenPos({start.x + mark.width + ImGui::GetStyle().ItemSpacing.x, start.y});
  const float available = ImGui::GetContentRegionAvail().x;
  const MathContext context{ImGui::GetIO().Fonts, text, text};
  const FormulaLine line = fit_condition_formula(context, *formula, available);
  // With the formula's baseline 20 below the top and the bullet's own at 14, the bullet drops by
  // 6. A shorter formula gives 0 and not a lift above the row.
  const float drop = max_of(kConditionLinePad + line.box.ascent - mark.first_baseline.value_or(mark.height), 0.0f);
  // Drawing straight into the list reserves nothing; the row's height comes from the formula's
  // rectangle alone.
  paint_text_layout(*ImGui::GetWindowDrawList(), mark, start.x, start.y + drop);
  const float height = line.box.ascent + line.box.descent + 2 * kConditionLinePad;
  paint_reserved(line.box, min_of(line.box.width, max_of(available, kMinAvailableWidth)), height, kConditionLinePad,
                 text);
}

}  // namespace telmor
