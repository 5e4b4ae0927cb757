// The answer area.
//
//   estimates  the answer card's height and the figure fit
//   plan       the three layouts and the rectangles of the sections
//   header     the model and topic, the title, the purpose
//   boxes      the not-read notice and the reading banner in their frames
//   the area   the page by kind, the sections, the tab chips, edits and actions
#include "app/answer_area.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/answer_card.h"
#include "app/drawing_area.h"
#include "app/explanation.h"
#include "app/figures_section.h"
#include "app/inputs_section.h"
#include "app/model_page.h"
#include "app/not_read_notice.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "app/reading_banner.h"
#include "app/whole_rows.h"
#include "app/lookups.h"
#include "theme/widgets.h"
#include "ui/frame.h"
#include "ui/row.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Estimates, in points.
constexpr float kNoResultHeight = 150;
constexpr float kRowHeight = 30;
constexpr float kFirstRowHeight = 142;
constexpr float kLongFirstRowHeight = 156;
constexpr std::size_t kLongValue = 41;  // characters
constexpr float kMethodHeight = 26;
constexpr std::size_t kAssumesPrefix = 9;  // "Assumes: "
constexpr float kNoteLineChars = 56;      // of the 12.5-point note in the narrowest card
constexpr float kNoteLineHeight = 18;
constexpr float kMessageLineBytes = 70;
constexpr float kMessageLineHeight = 20;
constexpr float kRefusalHeight = 110;

// Both layouts: what the inputs card keeps (its header, the Find row and one input row) and
// what the answer card may shrink to for it (its header and a compact row).
constexpr float kInputsMin = 150;
constexpr float kTightCardMin = 100;

// The narrow layout.
constexpr float kNarrowCardMin = 130;
constexpr float kNarrowCardShare = 0.38f;
constexpr float kNarrowBelowCard = 252;  // kept for the tabs and a section
constexpr float kNarrowCardFloor = 110;
constexpr float kTabRowTop = 10;
constexpr float kTabRowBottom = 44;
constexpr float kNarrowContentTop = 52;

// The wide layouts.
constexpr float kLeftShare = 0.42f;
constexpr float kLeftMin = 360;
constexpr float kLeftMax = 600;
constexpr float kWideCardMin = 140;
constexpr float kWideCardShare = 0.5f;
constexpr float kSectionGap = 14;
constexpr float kEmptyFigureShare = 0.3f;
constexpr float kEmptyFigureMax = 120;
constexpr float kFigureShare = 0.64f;
constexpr float kFigureMin = 220;
constexpr float kFigureRoomBelow = 184;  // kept for the explanation in the shorter areas
constexpr float kWideTabRow = 32;
constexpr float kWideTabContent = 40;

// The figure fit: the figures card's margins, header and gaps.
constexpr float kFitSideRoom = 36;
constexpr float kFitGap = 12;
constexpr float kFitHeaderRoom = 64;
constexpr float kFitTitleRoom = 24;
constexpr float kFitSlack = 6;

// The header and the boxes.
constexpr float kAreaTitleSize = 23;
constexpr float kAreaBodySize = 14.5f;
constexpr float kRoomForPurpose = 760;  // with a banner the purpose shows only above this
constexpr float kBelowPurpose = 6;
constexpr float kBelowBox = 10;
constexpr float kAreaBoxRadius = 12;
constexpr Margins kNoticeMargins{16, 16, 12, 12};
constexpr Margins kBannerMargins{16, 16, 8, 8};
constexpr float kNoticeBorderFade = 0.35f;
constexpr float kChipSpacing = 8;

constexpr std::string_view kPageRegion = "page";  // the sections' scroll area when they do not fit

// ---------------------------------------------------------------------------------------------
// Plan

float clamp_between(float value, float low, float high) { return std::min(std::max(value, low), high); }

float figure_box_height(float height) {
  const float wanted = std::max(kFigureShare * height, kFigureMin);
  return height >= kTallArea ? wanted : std::min(wanted, std::max(height - kFigureRoomBelow, 0.0f));
}

// What n figures in c* columns of width w* need, the card's header and margins included.
float figures_need(std::size_t figures, const FigureFit& fit, float ratio) {
  const float rows = std::ceil(static_cast<float>(figures) / static_cast<float>(fit.columns));
  return (rows - 1) * kFitGap + (ratio * fit.width + kFitTitleRoom) * rows + kFitHeaderRoom + kFitSlack;
}

// The bottom of a section from `top`: the area's bottom, or lower when the section must hold
// `least` (the page then scrolls).
float section_bottom(const Rect& area, float top, float least) { return std::max(area.bottom, top + least); }

// What the inputs card takes: its measured need, or its header and a row before it is measured.
float inputs_need(const CardNeeds& needs) { return needs.inputs > 0 ? needs.inputs : kInputsMin; }

// A measured card in `room`: its large form where that fits (or where even the compact one is
// as high), else its compact one, kept under the height at which the large form shows.
float measured_card(const CardNeeds& needs, float shared, float room) {
  if (needs.card > 0 && (needs.card <= room || needs.compact_card >= kCompactCardBelow)) {
    return std::max(needs.card, std::min(shared, room));
  }
  const float compact = std::max(needs.compact_card > 0 ? needs.compact_card : kTightCardMin, std::min(shared, room));
  return std::min(compact, std::nextafter(kCompactCardBelow, 0.0f));
}

// With the cards measured, the answer card holds all of its content: it gives up what it has
// beyond that so that the inputs below it hold theirs, and when the two still do not fit the
// page scrolls. Before they are measured the estimate shares the area as below.
float narrow_card(float height, float estimate, PageTab tab, const CardNeeds& needs) {
  const bool inputs = tab != PageTab::Figures && tab != PageTab::Explanation;
  const float wanted = needs.card > 0 ? needs.card : estimate;
  // A card whose rows need more than its share grows to hold them, as far as the tabs and a
  // section keep their room.
  const float shared = clamp_between(estimate, kNarrowCardMin, std::max(kNarrowCardShare * height, kNarrowCardMin));
  const float card = std::min(std::max(shared, wanted), std::max(height - kNarrowBelowCard, kNarrowCardFloor));
  if (needs.card > 0 || needs.compact_card > 0) {
    return measured_card(needs, card, inputs ? height - kNarrowContentTop - inputs_need(needs) : card);
  }
  // The inputs keep room for their header and one row; the card gives way down to its header
  // and a compact row, and what still does not fit runs below the area (the page scrolls).
  return inputs ? std::min(card, std::max(height - kNarrowContentTop - kInputsMin, kTightCardMin)) : card;
}

SectionPlan plan_narrow(const Rect& area, float estimate, PageTab tab, const CardNeeds& needs, bool page_scrolls) {
  const float card = narrow_card(area.height(), estimate, tab, needs);
  SectionPlan plan;
  plan.layout = LayoutName::Narrow;
  plan.card = {area.left, area.top, area.right, area.top + card};
  plan.tabs = {area.left, area.top + card + kTabRowTop, area.right, area.top + card + kTabRowBottom};
  const float content_top = area.top + card + kNarrowContentTop;
  // The figures and the explanation fit themselves into what is left; in a scrolling page the
  // explanation holds all of its content.
  float least = inputs_need(needs);
  if (tab == PageTab::Figures) least = 0;
  if (tab == PageTab::Explanation) least = page_scrolls ? needs.explanation : 0;
  const Rect content{area.left, content_top, area.right, section_bottom(area, content_top, least)};
  (tab == PageTab::Figures ? plan.figures : tab == PageTab::Explanation ? plan.explanation : plan.inputs) = content;
  return plan;
}

float wide_card(float height, float estimate, const CardNeeds& needs) {
  const float shared = clamp_between(estimate, kWideCardMin, std::max(kWideCardShare * height, kWideCardMin));
  if (needs.card > 0 || needs.compact_card > 0) {
    return measured_card(needs, shared, height - kSectionGap - inputs_need(needs));
  }
  return std::min(shared, std::max(height - kSectionGap - kInputsMin, kTightCardMin));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Estimates

std::string_view layout_text(LayoutName layout) {
  switch (layout) {
    case LayoutName::Wide: return "wide";
    case LayoutName::WideTabs: return "wide, figures and explanation as tabs";
    case LayoutName::Narrow: return "narrow";
  }
  return "wide";
}

float estimate_card_height(const std::optional<ComputeResult>& result) {
  if (!result) return kNoResultHeight;
  if (!result->solved) {
    return std::ceil(static_cast<float>(result->message.size()) / kMessageLineBytes) * kMessageLineHeight +
           kRefusalHeight;
  }
  const std::size_t rows = result->values.size();
  const bool long_first = rows > 0 && velk::code_points(result->values.front().text).size() >= kLongValue;
  const float first = long_first ? kLongFirstRowHeight : kFirstRowHeight;
  const float method = result->title.empty() ? 0 : kMethodHeight;
  // The assumptions wrap below the method: "Assumes: " and the list joined by "; ".
  std::size_t assumed = 0;
  for (const std::string& assumption : result->assumptions) assumed += velk::code_points(assumption).size() + 2;
  const float assumptions =
      assumed == 0 ? 0 : std::ceil(static_cast<float>(assumed + kAssumesPrefix) / kNoteLineChars) * kNoteLineHeight;
  return static_cast<float>(std::max<std::size_t>(rows, 1) - 1) * kRowHeight + first + method + assumptions;
}

FigureFit figure_fit(std::size_t figures, float column_width, float height, float ratio) {
  FigureFit best{.width = 0, .columns = 1};
  for (std::size_t c = 1; c <= figures; ++c) {
    const float columns = static_cast<float>(c);
    const float rows = std::ceil(static_cast<float>(figures) / columns);
    const float by_columns = (column_width - kFitSideRoom - (columns - 1) * kFitGap) / columns;
    const float by_height = ((height - kFitHeaderRoom - (rows - 1) * kFitGap) / rows - kFitTitleRoom) / ratio;
    const float width = std::isnan(by_height) ? by_columns : std::min(by_columns, by_height);
    if (width > best.width) best = {width, c};
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Plan

SectionPlan plan_sections(const Rect& area, float card_estimate, std::size_t figures, float ratio, PageTab narrow_tab,
                          bool wide_shows_explanation, const CardNeeds& needs, bool page_scrolls) {
  const float width = area.width();
  const float height = area.height();
  if (width < kNarrowBelow) return plan_narrow(area, card_estimate, narrow_tab, needs, page_scrolls);

  SectionPlan plan;
  const float left_width = std::min(std::max(kLeftShare * width, kLeftMin), kLeftMax);
  const float card = wide_card(height, card_estimate, needs);
  plan.card = {area.left, area.top, area.left + left_width, area.top + card};
  const float inputs_top = area.top + card + kSectionGap;
  plan.inputs = {area.left, inputs_top, area.left + left_width, section_bottom(area, inputs_top, inputs_need(needs))};
  const float right_left = area.left + left_width + kSectionGap;
  const float right_width = area.right - right_left;
  const float explanation_least = page_scrolls ? needs.explanation : 0;

  float box = std::min(kEmptyFigureShare * height, kEmptyFigureMax);
  if (figures > 0) {
    const float room = std::min(std::max(kFigureShare * height, kFigureMin), std::max(height - kFigureRoomBelow, 0.0f));
    const FigureFit fit = figure_fit(figures, right_width, room, ratio);
    if (height < kTallArea && fit.width < kFigureWidthGoal) {
      plan.layout = LayoutName::WideTabs;
      plan.tabs = {right_left, area.top, area.right, area.top + kWideTabRow};
      const float content_top = area.top + kWideTabContent;
      const float least = wide_shows_explanation ? explanation_least : 0;
      const Rect content{right_left, content_top, area.right, section_bottom(area, content_top, least)};
      (wide_shows_explanation ? plan.explanation : plan.figures) = content;
      return plan;
    }
    box = figure_box_height(height);
    const FigureFit fitted = figure_fit(figures, right_width, box, ratio);
    if (figures == 1 || fitted.width >= kFigureWidthGoal) box = std::min(box, figures_need(figures, fitted, ratio));
  }
  plan.figures = {right_left, area.top, area.right, area.top + box};
  const float explanation_top = area.top + box + kSectionGap;
  plan.explanation = {right_left, explanation_top, area.right,
                      section_bottom(area, explanation_top, explanation_least)};
  return plan;
}

float plan_bottom(const SectionPlan& plan) {
  float bottom = plan.card.bottom;
  for (const Rect* r : {&plan.tabs, &plan.inputs, &plan.figures, &plan.explanation}) {
    if (!r->empty()) bottom = std::max(bottom, r->bottom);
  }
  return bottom;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Header

std::string model_display(std::string_view model) {
  const IndexModel* entry = index_entry(model);
  return entry != nullptr ? entry->display : std::string(model);
}

void draw_page_header(App& app, const Palette& palette, const CapabilityPage& page, const Rect& area, bool banner) {
  const float width = area.width();
  section_heading(palette.subtle, fmt::format("{} · {}", model_display(page.model.id), page.topic));
  text_row(page.title, FontFamily::Bold, kAreaTitleSize, palette.text, width);
  enter_region(app, "capability_name", last_item_rect(), visible_area());
  const CapData* data = page.description;
  if (data != nullptr && !data->purpose.empty() && (area.height() > kRoomForPurpose || !banner)) {
    text_row(data->purpose, FontFamily::Proportional, kAreaBodySize, palette.muted, width);
    hover_tooltip(data->purpose);
  }
  add_space(kBelowPurpose);
}

// ---------------------------------------------------------------------------------------------
// Boxes

FrameStyle box_style(Rgba fill, Rgba stroke, Margins margins) {
  return {.fill = imgui_colour(fill), .stroke_width = 1, .stroke_colour = imgui_colour(stroke), .margins = margins,
          .rounding = kAreaBoxRadius};
}

void draw_notice_box(App& app, const Palette& palette, const Rect& area) {
  const float inner = area.width() - kNoticeMargins.left - kNoticeMargins.right;
  ScopedFrame box(box_style(palette.bad_soft, fade(palette.bad, kNoticeBorderFade), kNoticeMargins), area.width());
  const NoticeClicks clicks =
      draw_not_read_notice(app, palette, inner, *app.not_read, app.last_question, capability_page(app));
  enter_region(app, "not_read", box.end(), visible_area());
  add_space(kBelowBox);
  if (clicks.close) app.actions.push_back(CloseReading{});
  if (clicks.chosen) app.actions.push_back(Reading{ItemSelector::number(*clicks.chosen)});
}

void draw_banner_box(App& app, const Palette& palette, const Rect& area, const QuestionReading& reading,
                     const CapabilityPage& page, FrameContext& frame) {
  const bool own = reading.hit.model == page.model.id && reading.hit.key == page.capability;
  const float inner = area.width() - kBannerMargins.left - kBannerMargins.right;
  ScopedFrame box(box_style(palette.card, palette.border, kBannerMargins), area.width());
  draw_reading_banner(app, palette, inner, reading, page, own, frame);
  enter_region(app, "reading", box.end(), visible_area());
  add_space(kBelowBox);
}

// ---------------------------------------------------------------------------------------------
// Sections

struct TabChip {
  std::string label;
  std::string_view region;
  TabName tab;
  bool selected;
};

void draw_tab_chips(App& app, const Palette& palette, const Rect& row, const std::vector<TabChip>& chips,
                    FrameContext& frame) {
  LeftToRightRow place(row.left, row.top, row.height(), kChipSpacing);
  const Rect visible = visible_area();
  for (const TabChip& chip : chips) {
    const WidgetSize size = plain_button_size(chip.label);
    place.place(size.width, size.height);
    const WidgetResponse clicked = chip_button(palette, chip.label, chip.selected);
    enter_region(app, std::string(chip.region), clicked.rect, visible);
    if (clicked.clicked) frame.actions.push_back(Tab{chip.tab});
  }
  note_whole_row(app, row);
}

float first_figure_ratio(const CapabilityPage& page) {
  if (page.figures.empty()) return 1;
  const std::array<float, 2>& size = page.figures.front().size;
  return size[1] / std::max(size[0], 1.0f);
}

std::string figures_chip(const CapabilityPage& page) { return fmt::format("Figures ({})", page.figures.size()); }

std::string page_key(const CapabilityPage& page) { return fmt::format("{}/{}", page.model.id, page.capability); }

// What the cards of this page needed last frame; nothing known for a page just opened.
CardNeeds last_needs(const App& app, const CapabilityPage& page) {
  const SectionNeeds& last = app.previous_regions.needs;
  if (last.page != page_key(page)) return {};
  return {last.card, last.inputs, last.explanation, last.compact_card};
}

SectionPlan plan_for(const App& app, const CapabilityPage& page, const Rect& area, bool page_scrolls) {
  return plan_sections(area, estimate_card_height(page.result), page.figures.size(), first_figure_ratio(page),
                       page.narrow_tab, page.wide_shows_explanation, last_needs(app, page), page_scrolls);
}

void draw_sections(App& app, WindowContext& context, const Palette& palette, CapabilityPage& page,
                   const SectionPlan& plan, const std::optional<std::string>& focus, FrameContext& frame) {
  app.regions.layout = std::string(layout_text(plan.layout));
  draw_answer_section(app, context, palette, plan.card, page, frame);
  if (plan.layout == LayoutName::Narrow) {
    draw_tab_chips(app, palette, plan.tabs,
                   {{"Inputs", "tab:inputs", TabName::Inputs, page.narrow_tab == PageTab::Inputs},
                    {figures_chip(page), "tab:figures", TabName::Figures, page.narrow_tab == PageTab::Figures},
                    {"What this means", "tab:explanation", TabName::Explanation,
                     page.narrow_tab == PageTab::Explanation}},
                   frame);
  } else if (plan.layout == LayoutName::WideTabs) {
    draw_tab_chips(app, palette, plan.tabs,
                   {{figures_chip(page), "tab:figures", TabName::Figures, !page.wide_shows_explanation},
                    {"What this means", "tab:explanation", TabName::Explanation, page.wide_shows_explanation}},
                   frame);
  }
  // An input to focus while the inputs are not shown is dropped with the frame.
  if (!plan.inputs.empty()) draw_inputs_section(app, palette, plan.inputs, page, focus, frame);
  if (!plan.figures.empty()) draw_figures_section(app, context, palette, plan.figures, page, frame);
  if (!plan.explanation.empty()) draw_explanation_section(app, palette, plan.explanation, page);
}

// The sections in a scroll area of their own, each card as tall as its content.
void draw_scrolling_page(App& app, WindowContext& context, const Palette& palette, CapabilityPage& page,
                         const Rect& sections, const std::optional<std::string>& focus, FrameContext& frame) {
  ImGui::SetCursorScreenPos({sections.left, sections.top});
  if (const std::optional<float> offset = scroll_request_for(app.scroll_request, app.previous_regions, kPageRegion)) {
    ImGui::SetNextWindowScroll({-1, *offset});
  }
  // Each capability's page keeps a scroll offset of its own, so a page opens at its top.
  ImGui::PushID(page_key(page).c_str());
  if (ImGui::BeginChild("page", {sections.width(), std::max(sections.height(), 1.0f)}, false,
                        ImGuiWindowFlags_NoBackground)) {
    const float top = ImGui::GetCursorScreenPos().y;
    const float right = sections.left + ImGui::GetContentRegionAvail().x;
    const Rect scrolled{sections.left, top, right, top + sections.height()};
    const SectionPlan inner = plan_for(app, page, scrolled, true);
    {
      const WholeRowScope whole(app, kPageRegion);
      draw_sections(app, context, palette, page, inner, focus, frame);
    }
    ImGui::SetCursorScreenPos({sections.left, top});
    ImGui::Dummy({1, plan_bottom(inner) - top});
    remember_scroll(app.regions, kPageRegion, ImGui::GetScrollY());
    remember_scroll_view(app.regions, kPageRegion, current_scroll_view());
  }
  ImGui::EndChild();
  ImGui::PopID();
}

// Sizes measured in this frame that differ from those the layout used need one more frame.
bool layout_changed(const FrameRegions& now, const FrameRegions& before) {
  if (now.needs != before.needs) return true;
  for (const auto& [area, rows] : now.whole_rows) {
    const auto last = before.whole_rows.find(area);
    if (last == before.whole_rows.end() || last->second.rows != rows.rows) return true;
  }
  return false;
}

void draw_capability(App& app, WindowContext& context, const Palette& palette, CapabilityPage& page, const Rect& area) {
  const std::optional<std::string> focus = std::exchange(app.focus_input, std::nullopt);
  const QuestionReading* reading = open_capability_entry(app);
  FrameContext frame;
  draw_page_header(app, palette, page, area, reading != nullptr);
  if (reading != nullptr) draw_banner_box(app, palette, area, *reading, page, frame);
  const Rect sections{area.left, ImGui::GetCursorScreenPos().y, area.right, area.bottom};
  app.page_sections = sections;
  // A card out of sight this frame keeps what it measured before.
  app.regions.needs = app.previous_regions.needs.page == page_key(page) ? app.previous_regions.needs
                                                                         : SectionNeeds{page_key(page)};
  const SectionPlan plan = plan_for(app, page, sections, false);
  if (plan_bottom(plan) <= sections.bottom + 0.5f) {
    draw_sections(app, context, palette, page, plan, focus, frame);
  } else {
    // The sections need more height than is left: they scroll together.
    draw_scrolling_page(app, context, palette, page, sections, focus, frame);
  }
  // A frame laid out from changed sizes is followed by one that confirms them.
  app.regions.layout_settling = layout_changed(app.regions, app.previous_regions);
  if (app.regions.layout_settling || app.previous_regions.layout_settling) context.request_repaint();

  if (frame.edited) {
    page.edited = true;
    page.answers_form_only = false;
    app.last_edit = App::Clock::now();
    context.request_repaint_after(kRecomputeDelay);
  }
  for (Action& action : frame.actions) app.actions.push_back(std::move(action));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The area

void draw_answer_area(App& app, WindowContext& context, const Palette& palette, const Rect& area) {
  ImGui::SetCursorScreenPos({area.left, area.top});
  if (app.not_read) draw_notice_box(app, palette, area);
  const Rect below{area.left, ImGui::GetCursorScreenPos().y, area.right, area.bottom};
  if (std::holds_alternative<HomePage>(app.page)) {
    draw_model_page(app, palette, kModelId, below);
  } else if (const auto* model = std::get_if<ModelPage>(&app.page)) {
    draw_model_page(app, palette, model->model, below);
  } else if (CapabilityPage* page = capability_page(app)) {
    draw_capability(app, context, palette, *page, below);
  }
}

}  // namespace telmor
