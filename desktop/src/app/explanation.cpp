// The explanation card.
//
//   body      "What this means", "Formula" in its frame, the purpose, "Holds when" and its rows
//   the card  card and the scroll area, kept by the toolkit under "details"
#include "app/explanation.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/drawing_area.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "app/whole_rows.h"
#include "math/formula.h"
#include "math/paint.h"
#include "theme/widgets.h"
#include "ui/frame.h"

namespace telmor {
namespace {

// The region, the scroll request and the remembered offset are matched by this one name, so they
// have to go on sharing it.
constexpr std::string_view kExplanationRegion = "explanation";  // the card and its scroll area

constexpr float kScrollBarRoom = 6;
constexpr float kHeadingSize = 15;
constexpr float kBodySize = 14.5f;
constexpr float kBelowHeading = 2;
constexpr float kBelowMeaning = 12;
constexpr float kFormulaRadius = 10;
constexpr Margins kFormulaMargins{14, 14, 10, 10};
constexpr float kBelowFormula = 8;
constexpr float kBelowPurpose = 8;

void heading(std::string_view text, const Palette& palette, float width) {
  text_row(text, FontFamily::Bold, kHeadingSize, palette.text, width);
  add_space(kBelowHeading);
}

void draw_formula_frame(const CapData& data, const Palette& palette, float width) {
  heading("Formula", palette, width);
  const FrameStyle style{.fill = imgui_colour(palette.field), .margins = kFormulaMargins, .rounding = kFormulaRadius};
  {
    // The frame ends with this block, so the space added after it falls outside the fill.
    ScopedFrame frame(style, width);
    const NarrowedWidth inside(kFormulaMargins.right);
    draw_formula(data, palette);
  }
  add_space(kBelowFormula);
}

void draw_conditions(const CapData& data, const Palette& palette) {
  section_heading(palette.subtle, "Holds when");
  for (std::size_t i = 0; i < data.conditions.size(); ++i) {
    // Conditions may repeat the same text; the index keeps their toolkit ids apart.
    ImGui::PushID(static_cast<int>(i));
    paint_formula(palette.text, palette.accent, condition_formula(data, i), data.conditions[i]);
    ImGui::PopID();
  }
}

// The meaning needs a solved result, while the formula, purpose and conditions come from the
// description and show before any answer.
void draw_explanation(const CapabilityPage& page, const Palette& palette) {
  const NarrowedWidth content(kScrollBarRoom);
  const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
  if (page.result && page.result->solved && page.result->explanation) {
    heading("What this means", palette, width);
    text_block(*page.result->explanation, FontFamily::Proportional, kBodySize, palette.text, width);
    add_space(kBelowMeaning);
  }
  const CapData* data = page.description;
  if (data == nullptr) return;
  if (!data->eq.empty() || data->math) draw_formula_frame(*data, palette, width);
  if (!data->purpose.empty()) {
    text_block(data->purpose, FontFamily::Proportional, kBodySize, palette.muted, width);
    add_space(kBelowPurpose);
  }
  if (!data->conditions.empty()) draw_conditions(*data, palette);
}

}  // namespace

// A null pointer leaves paint_formula with just the condition's plain text. The typeset list may
// be shorter than the conditions or have gaps, hence the range test before the element is read.
const Formula* condition_formula(const CapData& data, std::size_t condition) {
  if (condition >= data.cond_math.size() || !data.cond_math[condition]) return nullptr;
  const Formula& formula = *data.cond_math[condition];
  // A true result from check_formula means that the formula was rejected.
  return check_formula(formula) ? nullptr : &formula;
}

void draw_explanation_section(App& app, const Palette& palette, const Rect& card, const CapabilityPage& page) {
  // Recorded before the size test, so a card too small for content still has its region.
  enter_region(app, kExplanationRegion, card, visible_area());
  paint_card(card, palette, kCardRadius);
  const Rect inner = inset(card, kCardInner);
  if (inner.empty()) return;
  if (const std::optional<float> offset =
          scroll_request_for(app.scroll_request, app.previous_regions, kExplanationRegion)) {
    // Has to come before BeginChild, as it applies to the next window begun; the negative value
    // leaves the horizontal axis alone.
    ImGui::SetNextWindowScroll({-1, *offset});
  }
  ImGui::SetCursorScreenPos({inner.left, inner.top});
  if (ImGui::BeginChild("details", {inner.width(), inner.height()}, false, ImGuiWindowFlags_NoBackground)) {
    draw_explanation(page, palette);
    remember_scroll(app.regions, kExplanationRegion, ImGui::GetScrollY());
    // Measured after the content and still inside the child, whose layout cursor gives the height.
    const ScrollView view = current_scroll_view();
    remember_scroll_view(app.regions, kExplanationRegion, view);
    // The card height at which nothing would have to scroll: the content plus the card's upper and
    // lower margins.
    app.regions.needs.explanation = view.content + kCardInner.top + kCardInner.bottom;
  }
  // ImGui wants EndChild after every BeginChild, even one that returned false.
  ImGui::EndChild();
}

}  // namespace telmor
