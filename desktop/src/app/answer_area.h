// The central area: the not-read notice, then the model page or the open capability's page with
// its header, its reading banner and four sections (answer card, inputs, figures, explanation)
// placed in one of three layouts chosen every frame from the area's size, an estimate of the
// answer card's height and how large the figures can be drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "action/action.h"
#include "app/app.h"
#include "front/compute.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

// What the page and its sections queue in one frame; the area hands it on after the layout.
struct FrameContext {
  std::vector<Action> actions;
  bool edited = false;  // an input, a unit, a choice or the sought symbol changed
};

enum class LayoutName : std::uint8_t { Wide, WideTabs, Narrow };

// "wide", "wide, figures and explanation as tabs" or "narrow".
std::string_view layout_text(LayoutName layout);

inline constexpr float kNarrowBelow = 880;    // areas narrower than this are "narrow"
inline constexpr float kTallArea = 600;        // from this height the figures never go into a tab
inline constexpr float kFigureWidthGoal = 250;  // figures narrower than this go into a tab

// The answer card's height before it is laid out, from the result's row count, first value,
// method and message.
float estimate_card_height(const std::optional<ComputeResult>& result);

// The widest figure that n figures reach in a column `column_width` wide and `height` high, with
// the first figure's height over width `ratio`, over every column count; the first column count
// that reaches it (1 when none is wider than 0).
struct FigureFit {
  float width = 0;
  std::size_t columns = 1;
};
FigureFit figure_fit(std::size_t figures, float column_width, float height, float ratio);

// The sections' rectangles below the banner; a section not shown has an empty rectangle, and
// `tabs` is the tab row of the two tabbed layouts.
struct SectionPlan {
  LayoutName layout = LayoutName::Wide;
  Rect card;
  Rect tabs;
  Rect inputs;
  Rect figures;
  Rect explanation;
};
//
// `needs` are the heights the cards took last frame to show all of their content (0 when not
// known): the answer card grows to its need, and where that leaves the inputs too little room
// it takes its compact form.
// When even that does not fit, the sections scroll together as one page (`page_scrolls`) and
// every card takes its whole need, so that no card scrolls inside the scrolling page.
struct CardNeeds {
  float card = 0;          // the answer card with its first row large
  float inputs = 0;
  float explanation = 0;
  float compact_card = 0;  // with its first row compact, as a card under 170 points shows it
};
SectionPlan plan_sections(const Rect& area, float card_estimate, std::size_t figures, float ratio, PageTab narrow_tab,
                          bool wide_shows_explanation, const CardNeeds& needs = {}, bool page_scrolls = false);

// The lowest edge of the plan's sections.
float plan_bottom(const SectionPlan& plan);

// Draws the whole central area in `area` for this frame.
void draw_answer_area(App& app, WindowContext& context, const Palette& palette, const Rect& area);

}  // namespace telmor
