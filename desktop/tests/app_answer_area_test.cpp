// The capability page: the layouts and their estimates, the answer card, the inputs, the figures
// and their drawings, the enlarged figure, the explanation's scroll area, the reading banner and
// the not-read notice, each frame drawn in an off-screen toolkit context.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/answer_area.h"
#include "app/answer_card.h"
#include "app/enlarged_figure.h"
#include "app/figures_section.h"
#include "app/inputs_section.h"
#include "app/operations.h"
#include "app/reading_banner.h"
#include "app_frame_fixture.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

constexpr float kRatio = 340.0f / 520.0f;  // the figures' height over width

// The method text is stored as the result's title, and without one the card has no method line.
// With no values the result still counts as solved.
ComputeResult solved(std::vector<ResultValue> values, std::string method = {}) {
  ComputeResult result;
  result.outcome = "SOLVED";
  result.solved = true;
  result.values = std::move(values);
  result.title = std::move(method);
  return result;
}

// Has no value rows, so the height above 142 in the estimates comes from the assumptions alone.
ComputeResult assuming(std::vector<std::string> assumptions) {
  ComputeResult result = solved({});
  result.assumptions = std::move(assumptions);
  return result;
}

// Leaves the solved flag at its default and carries no values; the outcome and the message are
// what the card has to show.
ComputeResult refused(std::string outcome, std::string message) {
  ComputeResult result;
  result.outcome = std::move(outcome);
  result.message = std::move(message);
  return result;
}

// The length varies in the third field, the text whose wrapping the estimate measures; the fourth
// stays short, so it cannot affect the height.
ResultValue value_of(std::size_t characters) { return {"K", "kinetic energy", std::string(characters, '7'), "7", "J"}; }

// ---------------------------------------------------------------------------------------------
// Estimates and layouts

TEST(AnswerArea, CardEstimateFollowsRowsValueMethodAndMessage) {
  struct Case {
    std::optional<ComputeResult> result;
    float height;
    const char* why;
  };
  const Case cases[] = {
      {std::nullopt, 150, "no result yet"},
      {solved({value_of(40)}), 142, "a value of 40 characters"},
      {solved({value_of(41)}), 156, "a value of 41 characters"},
      {solved({value_of(2)}, "m v^2/2"), 168, "a method line"},
      {solved({value_of(2), value_of(2), value_of(2)}), 202, "two more rows"},
      {solved({}), 142, "no rows"},
      {assuming({"small angles"}), 142 + 18, "one line of assumptions"},
      {assuming({std::string(40, 'a'), std::string(20, 'b')}), 142 + 2 * 18, "assumptions on two lines"},
      {refused("NEEDS_INPUT", std::string(70, 'x')), 130, "a message of one line"},
      {refused("NEEDS_INPUT", std::string(71, 'x')), 150, "a message of 71 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(estimate_card_height(c.result), c.height) << c.why;
}

TEST(AnswerArea, LayoutFollowsTheWidthTheHeightAndTheFigures) {
  struct Case {
    float width, height;
    std::size_t figures;
    LayoutName layout;
    const char* why;
  };
  // Both limits belong to the wide side: 880 is wide and 600 is high enough. Below 600 the tabs
  // appear only if the figures would come out too narrow, so one figure or none keeps the plain
  // wide layout at the same height or less.
  const Case cases[] = {
      {879, 700, 4, LayoutName::Narrow, "under 880 wide"},
      {880, 700, 4, LayoutName::Wide, "880 wide"},
      {1000, 599, 4, LayoutName::WideTabs, "599 high, four figures under 250 wide"},
      {1000, 600, 4, LayoutName::Wide, "600 high"},
      {1000, 599, 1, LayoutName::Wide, "one figure fits wide enough"},
      {1000, 300, 0, LayoutName::Wide, "no figures"},
  };
  for (const Case& c : cases) {
    // The 150 is the card's estimated height before a result. The tab argument chooses the section
    // of the narrow layout, and the flag after it chooses the explanation in the tabbed wide one.
    const SectionPlan plan = plan_sections({0, 0, c.width, c.height}, 150, c.figures, kRatio, PageTab::Inputs, false);
    EXPECT_EQ(layout_text(plan.layout), layout_text(c.layout)) << c.why;
    // The tab strip has an area in both tabbed layouts and none in the plain wide one.
    EXPECT_EQ(plan.tabs.empty(), c.layout == LayoutName::Wide) << c.why;
  }
}

TEST(AnswerArea, SectionsOfEachLayout) {
  // Narrow, 400 high, before the first result: the card is min(clamp(150, 130, 152), 148).
  // A card that needs more than its share grows while the tabs and a section keep 252 points.
  EXPECT_EQ(plan_sections({0, 0, 800, 540}, 240, 2, kRatio, PageTab::Figures, false).card, (Rect{0, 0, 800, 240}));
  // The card wants 400 but gets 540 - 252 = 288. The 252 is a gap of 10, tabs of 34, a gap of 8
  // and a section of 200.
  EXPECT_EQ(plan_sections({0, 0, 800, 540}, 400, 2, kRatio, PageTab::Figures, false).card, (Rect{0, 0, 800, 288}));
  // In a low area the inputs keep 150 points for their header and a row; the card gives way
  // down to 100, and the rest runs below the area, which then scrolls.
  const SectionPlan low = plan_sections({0, 0, 800, 300}, 150, 2, kRatio, PageTab::Inputs, false);
  // At its floor of 100 the card is followed by 10 + 34 + 8 points of gaps and tabs, so the inputs
  // start at 152. Their 150 points then end at 302, 2 below the area.
  EXPECT_EQ(low.card, (Rect{0, 0, 800, 100}));
  EXPECT_EQ(low.inputs, (Rect{0, 152, 800, 302}));
  const SectionPlan low_wide = plan_sections({0, 0, 1000, 250}, 150, 0, kRatio, PageTab::Inputs, false);
  // The wide layout has no tabs between card and inputs, just a gap of 14: 100 + 14 = 114, and 114
  // + 150 = 264, which is 14 past the area's 250.
  EXPECT_EQ(low_wide.card.bottom, 100);
  EXPECT_EQ(low_wide.inputs.top, 114);
  EXPECT_EQ(low_wide.inputs.bottom, 264);

  const SectionPlan narrow = plan_sections({0, 0, 800, 400}, 150, 2, kRatio, PageTab::Explanation, false);
  // 400 - 252 leaves 148, so the card falls 2 short of its estimate of 150 and the section below
  // keeps its 200.
  EXPECT_EQ(narrow.card, (Rect{0, 0, 800, 148}));
  EXPECT_EQ(narrow.tabs, (Rect{0, 158, 800, 192}));
  EXPECT_EQ(narrow.explanation, (Rect{0, 200, 800, 400}));
  // In the narrow layout the sections behind the other tabs get empty rectangles, so callers can
  // tell from the plan what to draw.
  EXPECT_TRUE(narrow.inputs.empty() && narrow.figures.empty());

  // Wide without figures: a figure box of min(0.3 H, 120) above the explanation.
  const SectionPlan empty = plan_sections({0, 0, 1000, 300}, 150, 0, kRatio, PageTab::Inputs, false);
  EXPECT_EQ(empty.card, (Rect{0, 0, 420, 136}));  // giving the inputs their 150 points
  // The left column is 420 wide, and a gap of 14 puts the right one at 434. The same 14 separates
  // sections vertically: 136 + 14 = 150.
  EXPECT_EQ(empty.inputs, (Rect{0, 150, 420, 300}));
  // 0.3 of 300 is 90, under the limit of 120, and the explanation follows after the gap at 104.
  EXPECT_EQ(empty.figures, (Rect{434, 0, 1000, 90}));
  EXPECT_EQ(empty.explanation, (Rect{434, 104, 1000, 300}));

  // Wide with one figure: the box shrinks to what the figure needs.
  const SectionPlan one = plan_sections({0, 0, 1000, 900}, 150, 1, kRatio, PageTab::Inputs, false);
  // 566 is the right column, from 434 to 1000. The margins of 36 leave a figure 530 wide and about
  // 346.5 high, so the width is the limit here and not the 576 points of height.
  const FigureFit fit = figure_fit(1, 566, 576, kRatio);
  // The box adds 94 points to the drawing's height, about 440.5 in all, and the explanation takes
  // up what this saves.
  EXPECT_NEAR(one.figures.height(), kRatio * fit.width + 24 + 64 + 6, 1e-3);
  EXPECT_EQ(one.explanation.top, one.figures.bottom + 14);

  // The tabbed wide layout shows the explanation when its tab is chosen.
  const SectionPlan tabs = plan_sections({0, 0, 1000, 599}, 150, 4, kRatio, PageTab::Inputs, true);
  // The tabs stand over the right column alone and are 32 high here, against 34 in the narrow
  // layout; the section follows 8 points below.
  EXPECT_EQ(tabs.tabs, (Rect{434, 0, 1000, 32}));
  EXPECT_EQ(tabs.explanation, (Rect{434, 40, 1000, 599}));
  EXPECT_TRUE(tabs.figures.empty());
}

TEST(AnswerArea, MeasuredCardsHoldTheirContentOrTheSectionsScrollAsAPage) {
  struct Case {
    Rect area;
    PageTab tab;
    // In order: the height the large card needs, the inputs' height, the explanation's height and,
    // where given, the height of the compact card.
    CardNeeds needs;
    // Set for a second pass in which the page itself scrolls; sections then take their full
    // content height instead of scrolling inside.
    bool page_scrolls;
    float card, content_bottom;
    const char* why;
  };
  // Wide areas 1000 wide (no figures), narrow ones 800; the inputs section's bottom, or the
  // explanation's when that tab is chosen.
  const Case cases[] = {
      {{0, 0, 1000, 600}, PageTab::Inputs, {260, 200, 0}, false, 260, 600, "the card grows past its share to its need"},
      {{0, 0, 1000, 600}, PageTab::Inputs, {120, 400, 0}, false, 150, 600, "a small need keeps the card's share"},
      {{0, 0, 1000, 600}, PageTab::Inputs, {120, 440, 0}, false, 146, 600, "the share gives way to the inputs"},
      {{0, 0, 1000, 600}, PageTab::Inputs, {200, 480, 0, 130}, false, 130, 624, "never below the compact need: the page scrolls"},
      {{0, 0, 800, 500}, PageTab::Inputs, {200, 180, 0}, false, 200, 500, "narrow, both fit"},
      {{0, 0, 800, 500}, PageTab::Inputs, {200, 300, 0}, false, 148, 500, "narrow, compact to leave the inputs room"},
      {{0, 0, 800, 500}, PageTab::Inputs, {200, 300, 0, 160}, false, 160, 512, "narrow, the inputs run below"},
      {{0, 0, 800, 300}, PageTab::Figures, {200, 0, 0}, false, 110, 300, "a low area turns the card compact"},
      {{0, 0, 800, 300}, PageTab::Figures, {200, 0, 0, 120}, false, 120, 300, "as high as its compact form needs"},
      {{0, 0, 800, 300}, PageTab::Figures, {200, 0, 0, 180}, false, 200, 300, "the large form when that is no higher"},
      {{0, 0, 1000, 400}, PageTab::Inputs, {260, 200, 0, 140}, false, 150, 400, "compact where the large card crowds the inputs"},
      {{0, 0, 1000, 400}, PageTab::Inputs, {260, 300, 0, 140}, false, 140, 454, "and the page scrolls for the rest"},
      {{0, 0, 800, 500}, PageTab::Explanation, {200, 0, 700}, false, 200, 500, "the explanation scrolls in a page that fits"},
      {{0, 0, 800, 500}, PageTab::Explanation, {200, 0, 700}, true, 200, 952, "and holds its content in a scrolling page"},
  };
  for (const Case& c : cases) {
    const SectionPlan plan = plan_sections(c.area, 150, 0, kRatio, c.tab, false, c.needs, c.page_scrolls);
    EXPECT_EQ(plan.card.height(), c.card) << c.why;
    // Picks the section shown by the chosen tab. In the wide cases the tab is Inputs, so the left
    // column is the one measured.
    const Rect& content = c.tab == PageTab::Explanation ? plan.explanation : c.tab == PageTab::Figures ? plan.figures
                                                                                                      : plan.inputs;
    EXPECT_EQ(content.bottom, c.content_bottom) << c.why;
    // The plan's bottom has to pass the area exactly when the content does, since that is how a
    // caller learns that the page must scroll.
    EXPECT_EQ(plan_bottom(plan) > c.area.bottom, c.content_bottom > c.area.bottom) << c.why;
  }
  // In a wide scrolling page the explanation below the figures holds its content as well.
  const SectionPlan page =
      plan_sections({0, 0, 1000, 600}, 150, 0, kRatio, PageTab::Inputs, false, {200, 480, 900}, true);
  // The full 900 points are kept although the area is just 600 high.
  EXPECT_EQ(page.explanation.bottom, page.explanation.top + 900);
}

TEST(AnswerArea, FigureFitTakesTheFirstWidestColumnCount) {
  struct Case {
    std::size_t figures;
    float column, height, ratio;
    float width;
    std::size_t columns;
  };
  // Margins take 36 of the width: 336 gives 300 and 1048 gives 1012. Two columns share that less a
  // gap of 12, so 500 each. One row takes 88 of the height, and 388 leaves 300. If widths tie, the
  // lower column count stays, which is why three figures that do not fit report 1 column.
  const Case cases[] = {
      {1, 336, 10000, 1, 300, 1},       // the column's width
      {1, 10000, 388, 1, 300, 1},       // the height's
      {2, 1048, 10000, 1, 1012, 1},     // one column beats two of 500
      {2, 1048, 388, 1, 300, 2},        // two side by side beat two rows of 132
      {3, 10, 10, 1, 0, 1},             // nothing fits: 1 column, width 0
  };
  for (const Case& c : cases) {
    const FigureFit fit = figure_fit(c.figures, c.column, c.height, c.ratio);
    EXPECT_NEAR(fit.width, c.width, 1e-3) << c.figures << " in " << c.column << " x " << c.height;
    EXPECT_EQ(fit.columns, c.columns) << c.figures << " in " << c.column << " x " << c.height;
  }
}

// ---------------------------------------------------------------------------------------------
// Texts

TEST(AnswerCard, TimesAndValuesAsShown) {
  // The number of decimals is chosen before rounding: two below 1, one below 100, none from 100
  // up. Hence 0.999 reads 1.00 and 99.96 reads 100.0, not 100.
  const std::pair<double, const char*> times[] = {{0.4213, "0.42 ms on this computer"},
                                                  {0.999, "1.00 ms on this computer"},
                                                  {1, "1.0 ms on this computer"},
                                                  {12.34, "12.3 ms on this computer"},
                                                  {99.96, "100.0 ms on this computer"},
                                                  {100, "100 ms on this computer"},
                                                  {250.4, "250 ms on this computer"}};
  for (const auto& [t, text] : times) EXPECT_EQ(compute_time_text(t), text) << t;
  // The limit is inclusive: 1500 characters are shown whole, and one more cuts the text back to
  // 1500 with a space and an ellipsis.
  EXPECT_EQ(shown_value(std::string(1500, '9')), std::string(1500, '9'));
  EXPECT_EQ(shown_value(std::string(1501, '9')), std::string(1500, '9') + " …");
  EXPECT_EQ(answer_status(std::nullopt), "Computing");
  // A solved result without values is still an answer; the status looks at the outcome and not at
  // the rows.
  EXPECT_EQ(answer_status(solved({})), "Answer");
  EXPECT_EQ(answer_status(refused("NEEDS_INPUT", "m is missing")), "Not computed");
  EXPECT_EQ(answer_status(refused("INVALID_INPUT", "no")), "An input cannot be used");
}

TEST(InputsSection, ColumnsLabelsAndClosedTexts) {
  EXPECT_EQ(input_columns(819), 1);
  EXPECT_EQ(input_columns(820), 2);
  // The label takes a share of the width, 168 of 400, held between 96 and 250 so that it neither
  // vanishes in a narrow list nor crowds out the field in a broad one.
  const std::pair<float, float> labels[] = {{100, 96}, {400, 168}, {1000, 250}};
  for (const auto& [width, label] : labels) EXPECT_NEAR(input_label_width(width), label, 1e-3) << width;

  // One field is changed step by step, so each check builds on the state left by those before it.
  // A new field counts as required, which is why the first text asks for a choice.
  InputField field;
  field.type = "choice";
  EXPECT_EQ(choice_closed_text(field), "choose");
  field.required = false;
  EXPECT_EQ(choice_closed_text(field), "default");
  EXPECT_EQ(value_hint(field), "default");
  field.value = "steel";
  EXPECT_EQ(choice_closed_text(field), "steel");
  field.type = "vector";
  // The field is still optional and still holds a value here, so the hint on how to write a vector
  // goes before the word default.
  EXPECT_EQ(value_hint(field), "e.g. 1, 2, 3");
  field.type = "matrix";
  EXPECT_EQ(value_hint(field), "e.g. [[1, 2], [3, 4]]");
  field.type = "number";
  field.required = true;
  // A required number has neither a default nor a special form to explain, so its hint is empty.
  EXPECT_EQ(value_hint(field), "");
}

TEST(FiguresSection, WantedWidthsAndDrawingsNeeded) {
  // Widths round up to a multiple of 48 between 96 and 4096, so 97 becomes 144 and 433 becomes
  // 480. 4079 rounds to 4080, but 4081 would reach 4128 and is capped at 4096, which is no
  // multiple of 48.
  const std::pair<float, std::uint32_t> widths[] = {{10, 96}, {64, 96}, {97, 144}, {432, 432}, {433, 480},
                                                    {4079, 4080}, {4081, 4096}, {1e9f, 4096}};
  for (const auto& [points, pixels] : widths) EXPECT_EQ(wanted_pixel_width(points, 1), pixels) << points;
  // The scale applies before the rounding: 300 x 2 = 600, and the next step is 13 x 48 = 624.
  EXPECT_EQ(wanted_pixel_width(300, 2), 624u);

  FigureSlot held;
  held.texture = TextureHandle{7};
  held.width = 432;
  struct Case {
    FigureSlot slot;
    std::uint32_t wanted;
    bool dark;
    bool needed;
    const char* why;
  };
  FigureSlot pending = held;
  pending.pending = true;
  FigureSlot failed;
  failed.width = 432;
  failed.failed = true;
  // A drawing in flight comes first: it blocks another even if both width and theme have changed.
  // A failure blocks just the same width and theme, so changing either allows a new attempt.
  const Case cases[] = {
      {held, 432, false, false, "the image on hand"},
      {held, 480, false, true, "another width"},
      {held, 432, true, true, "the other theme"},
      {pending, 480, true, false, "a drawing in flight"},
      {FigureSlot{}, 0, false, true, "no image yet"},
      {failed, 432, false, false, "failed at this width and theme"},
      {failed, 480, false, true, "failed at another width"},
      {failed, 432, true, true, "failed in the other theme"},
  };
  for (const Case& c : cases) EXPECT_EQ(needs_drawing(c.slot, c.wanted, c.dark), c.needed) << c.why;
}

TEST(FiguresSection, GridOrOneAtATimeAndChipTitles) {
  EXPECT_FALSE(choose_figure_grid(1, 50, 50, kRatio).one_at_a_time) << "one figure is always in the grid";
  // Two figures in 400 by 300 would be too small side by side or stacked, so they are shown
  // singly.
  EXPECT_TRUE(choose_figure_grid(2, 400, 300, kRatio).one_at_a_time);
  const FigureGrid wide = choose_figure_grid(2, 1100, 500, kRatio);
  EXPECT_FALSE(wide.one_at_a_time);
  EXPECT_EQ(wide.columns, 2u);
  EXPECT_EQ(chip_title(std::string(34, 'a')), std::string(34, 'a'));
  // The cut goes to 32 characters and not 34, so a shortened title with its ellipsis is shorter
  // than the longest one shown whole.
  EXPECT_EQ(chip_title(std::string(35, 'a')), std::string(32, 'a') + "…");
}

TEST(ReadingBanner, PlacedValuesLeadInAndChips) {
  const std::vector<InputText> inputs{{"m", "3", "kg"}, {"v", "4.0", "m/s"}, {"n", "2.0", ""}};
  // Trailing zeros go, so 4.0 reads 4, and a value without a unit gets no space after it.
  EXPECT_EQ(reading_input_texts(inputs), (std::vector<std::string>{"m = 3 kg", "v = 4 m/s", "n = 2"}));
  QuestionReading reading;
  reading.outcome = "NEEDS_INPUT";
  // The wording needs both an outcome short of solved and a true flag; the next checks drop one
  // condition at a time and get the plain lead-in.
  EXPECT_EQ(reading_lead_in(reading, true), "Closest match");
  EXPECT_EQ(reading_lead_in(reading, false), "Read as");
  reading.outcome = "SOLVED";
  EXPECT_EQ(reading_lead_in(reading, true), "Read as");
  // 2 labels of 10 characters: 2 x (70 + 34) = 208 points, within a width of 328 and not 327.
  const std::vector<std::string> labels{"abcdefghij", "0123456789"};
  // The chips' 208 points leave 120 of the 328 for the rest of the line, and a width of 327 is one
  // point short of that.
  EXPECT_TRUE(reading_chips_fit(labels, 328));
  EXPECT_FALSE(reading_chips_fit(labels, 327));
}

// ---------------------------------------------------------------------------------------------
// Frames

constexpr std::string_view kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"><rect width="520" height="340"/></svg>)";

class AnswerAreaFrames : public AppFrameTest {
 protected:
  // The base class sets up the app and window first. Hiding the navigation gives the page the full
  // width, on which the layouts expected below depend. A failed fatal check here keeps the test
  // body from running.
  void SetUp() override {
    AppFrameTest::SetUp();
    app_->navigation = Navigation::Hidden;
    open_capability(*app_, *window_, "corvel", "kinetic_energy", false);
    ASSERT_NE(page(), nullptr);
  }

  // Looks the page up afresh on each call, so it follows a test that opens another capability; it
  // can be null.
  CapabilityPage* page() { return capability_page(*app_); }

  // Puts figures straight into the page without a computation. The drawings themselves start when
  // a frame shows the figures.
  void add_figures(std::size_t count, std::string_view svg = kSvg) {
    for (std::size_t i = 0; i < count; ++i) {
      FigureView view;
      view.figure.title = "Figure " + std::to_string(i + 1);
      view.figure.svg = std::string(svg);
      page()->figures.push_back(std::move(view));
    }
  }

  void resize(float width, float height) { ImGui::GetIO().DisplaySize = {width, height}; }

  // Worker messages until every figure drawing has come back. The window's own busy test also
  // waits for frames, which this loop does not draw.
  bool workers_busy() {
    const CapabilityPage* shown = page();
    // A question still being asked counts as busy whatever page is open; with no page and no
    // question there is nothing to wait for.
    if (app_->asking || shown == nullptr) return app_->asking;
    if (shown->computing || shown->figures_pending) return true;
    return std::any_of(shown->figures.begin(), shown->figures.end(), [](const FigureView& view) {
      // Both slots count, so a drawing for the enlarged view is awaited as well as one for the
      // page.
      return view.inline_slot.pending.has_value() || view.enlarged_slot.pending.has_value();
    });
  }

  // Takes worker results in on this thread, polling every 5 ms. After 20 seconds it gives up
  // without failing by itself, so a stuck drawing shows up in the checks that follow.
  void wait_for_drawings() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (workers_busy() && std::chrono::steady_clock::now() < until) {
      drain_workers(*app_, *window_);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::size_t drawings_in_flight() {
    std::size_t count = 0;
    // Adds true as 1 per figure and leaves out the enlarged slots.
    for (const FigureView& view : page()->figures) count += view.inline_slot.pending.has_value();
    return count;
  }

  // Names come in the record's own order, which the expected lists give alphabetically. The colon
  // matters in a prefix: "figure:" does not match "figure_tab:1", nor "reading:" the banner's own
  // "reading".
  std::vector<std::string> regions_with(std::string_view prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, rect] : app_->regions.regions) {
      if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
  }
};

TEST_F(AnswerAreaFrames, WorkedExampleAnswerAndRefusal) {
  // The result is set by hand, so the frame draws a known answer without waiting for a worker.
  page()->result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  frame();
  EXPECT_EQ(app_->regions.layout, "wide");
  EXPECT_TRUE(has_region("answer") && has_region("copy_button") && has_region("capability_name"));
  const Rect copy = region("copy_button");
  const Rect card = region("answer");
  // The copy button has to lie within the card, or a click on it could reach something else.
  EXPECT_TRUE(copy.left > card.left && copy.right < card.right && copy.bottom < card.bottom);
  // A click returns the actions it caused without carrying them out; tests that need the effect
  // pass them to perform.
  const std::vector<Action> clicked = click(copy);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CopyAnswer>(clicked[0]));

  // A refusal keeps the card for its message but has no value to copy, so the button goes.
  page()->result = refused("NEEDS_INPUT", "The mass m is needed.");
  frame();
  EXPECT_TRUE(has_region("answer"));
  EXPECT_FALSE(has_region("copy_button"));
}

TEST_F(AnswerAreaFrames, InputsRecordVisibleRowsAndFindHidesTheSoughtOne) {
  frame();
  for (const char* name : {"inputs", "compute_button", "reset_button", "find", "input:m", "input:v"}) {
    EXPECT_TRUE(has_region(name)) << name;
  }
  EXPECT_FALSE(has_region("input:K")) << "K is solved for";
  EXPECT_TRUE(std::holds_alternative<Compute>(click(region("compute_button")).at(0)));
  EXPECT_TRUE(std::holds_alternative<Reset>(click(region("reset_button")).at(0)));

  // Changing the sought quantity swaps the rows: K becomes an input and m, now solved for, leaves
  // the list.
  page()->info.target = "m";
  frame();
  EXPECT_TRUE(has_region("input:K"));
  EXPECT_FALSE(has_region("input:m"));
}

TEST_F(AnswerAreaFrames, TypingMarksTheEditAndEnterComputesAtOnce) {
  frame();
  const Rect row = region("input:m");
  // The value field lies right of the label column.
  const Rect field{row.right - 150, row.top, row.right - 100, row.bottom};
  // The click puts the cursor in the field; focus alone must not count as an edit, or opening a
  // field would start a recomputation.
  click(field);
  EXPECT_FALSE(app_->last_edit);
  frame({TextEvent{'5'}});
  EXPECT_TRUE(app_->last_edit) << "an edit waits 350 ms for its recomputation";
  EXPECT_TRUE(page()->edited);
  // The 5 goes after the existing 3, making 35, and v keeps its 4. Joining the two values checks
  // in one go that the typing reached m and nothing else.
  EXPECT_EQ(page()->info.inputs.at(1).value + page()->info.inputs.at(2).value, "354") << "m 35, v 4";
  // Enter does not wait for the 350 ms to pass: the action comes back from the key press itself.
  const std::vector<Action> entered = tap(Key::Enter);
  ASSERT_FALSE(entered.empty());
  EXPECT_TRUE(std::holds_alternative<Compute>(entered.front()));
}

TEST_F(AnswerAreaFrames, TwoColumnsOfInputsFromAListWidthOf820) {
  // Narrow areas of 870 and 850 points: lists of 828 and 808 points.
  const std::pair<float, bool> cases[] = {{870 + 36, true}, {850 + 36, false}};
  for (const auto& [display, two] : cases) {
    resize(display, 800);
    // Two frames follow the resize, so the rows are read from a frame that already had one of the
    // same size before it.
    frame();
    frame();
    ASSERT_EQ(app_->regions.layout, "narrow");
    const Rect m = region("input:m");
    const Rect v = region("input:v");
    // In two columns m and v share a row and v starts right of m; in one column v stands below, so
    // both comparisons turn false.
    EXPECT_EQ(m.top == v.top, two) << display;
    EXPECT_EQ(v.left > m.right, two) << display;
  }
}

TEST_F(AnswerAreaFrames, TabChipsOnlyInTheTabbedLayouts) {
  frame();
  EXPECT_TRUE(regions_with("tab:").empty()) << "wide";
  resize(800, 800);
  frame();
  // The order is that of the names and says nothing about the order of the chips on screen.
  EXPECT_EQ(regions_with("tab:"), (std::vector<std::string>{"tab:explanation", "tab:figures", "tab:inputs"}));
  const std::vector<Action> chosen = click(region("tab:explanation"));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(std::get<Tab>(chosen[0]).tab, TabName::Explanation);
  perform(chosen);
  frame();
  // The narrow layout draws one section at a time, so the inputs leave the record once the
  // explanation is chosen.
  EXPECT_FALSE(has_region("inputs"));
  EXPECT_TRUE(has_region("explanation"));
}

TEST_F(AnswerAreaFrames, ScrollingTheExplanationMovesItsContent) {
  page()->result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  // 2000 letters without a space have to be broken across many lines, which makes the text taller
  // than the 500 point display, so there is something to scroll.
  page()->result->explanation = std::string(60, 'x') + " " + std::string(2000, 'y');
  page()->narrow_tab = PageTab::Explanation;
  resize(700, 500);
  frame();
  frame();
  ASSERT_TRUE(app_->regions.scroll_offsets.contains("explanation"));
  EXPECT_EQ(app_->regions.scroll_offsets.at("explanation"), 0);
  perform({Scroll{"explanation", ScrollAmount{ScrollKind::By, 40}}});
  // The new offset is read after two frames, because Dear ImGui applies a requested scroll when
  // the window is next begun and the record may show it a frame later.
  frame();
  frame();
  EXPECT_EQ(app_->regions.scroll_offsets.at("explanation"), 40);
}

TEST_F(AnswerAreaFrames, FiguresInAGridOrOneAtATime) {
  page()->result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  add_figures(3);
  frame();
  EXPECT_EQ(regions_with("figure:"), (std::vector<std::string>{"figure:1", "figure:2", "figure:3"}));
  EXPECT_FALSE(app_->regions.figures_one_at_a_time);
  const std::vector<Action> enlarge = click(region("figure:2"));
  ASSERT_EQ(enlarge.size(), 1u);
  // Figures are numbered from 1 in regions and selectors alike, so the second one answers to 2.
  EXPECT_EQ(std::get<Enlarge>(enlarge[0]).selector, ItemSelector::number(2));

  // A low narrow area: one figure at a time behind chips.
  resize(800, 600);
  // At 800 points the layout is narrow, where figures are drawn only behind their own tab; without
  // this action there would be no chips to find.
  perform({Tab{TabName::Figures}});
  frame();
  frame();
  {
    EXPECT_EQ(app_->regions.layout, "narrow");
    EXPECT_TRUE(app_->regions.figures_one_at_a_time);
    EXPECT_EQ(regions_with("figure_tab:"),
              (std::vector<std::string>{"figure_tab:1", "figure_tab:2", "figure_tab:3"}));
    // The chips of all three figures stay while one drawing shows, and choosing the third chip
    // replaces the first figure.
    EXPECT_EQ(regions_with("figure:"), (std::vector<std::string>{"figure:1"}));
    const std::vector<Action> chip = click(region("figure_tab:3"));
    ASSERT_EQ(chip.size(), 1u);
    perform(chip);
    frame();
    EXPECT_EQ(regions_with("figure:"), (std::vector<std::string>{"figure:3"}));
  }
  wait_for_drawings();
}

TEST_F(AnswerAreaFrames, AThemeSwitchDrawsEachVisibleFigureOnceAndAResizeWithinAStepNone) {
  page()->result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  add_figures(2);
  frame();
  EXPECT_EQ(drawings_in_flight(), 2u);
  frame();
  // The first frame has already started both drawings, so this one must not start a second for the
  // same slots.
  EXPECT_EQ(drawings_in_flight(), 2u) << "one drawing per slot at a time";
  wait_for_drawings();
  // The textures the window would hold (the off-screen context has no renderer).
  for (FigureView& view : page()->figures) {
    // The slots keep the width and theme they were drawn for. With a texture and no failure mark
    // they count as images on hand, so the next checks test those two and not the block after a
    // failure.
    view.inline_slot.texture = TextureHandle{1};
    view.inline_slot.failed = false;
  }
  frame();
  EXPECT_EQ(drawings_in_flight(), 0u) << "the images on hand fit";
  resize(1201, 800);
  frame();
  EXPECT_EQ(drawings_in_flight(), 0u) << "a resize within the same 48-pixel step";
  app_->dark = true;
  frame();
  // The width is unchanged, so the theme alone makes both images out of date.
  EXPECT_EQ(drawings_in_flight(), 2u) << "the theme switch";
  wait_for_drawings();
}

// The widths foreseen from a frame's layout, for the figures of the next answer in the same
// place, are the widths the figures section then draws them at.
TEST_F(AnswerAreaFrames, ForeseenFigureWidthsAreTheWidthsTheSectionDraws) {
  // Besides the usual proportions there are tall and flat figures, since the ratio of height to
  // width decides the number of columns and so the width of each drawing.
  const struct {
    std::size_t figures;
    std::array<float, 2> size;
  } cases[] = {{1, {520, 340}}, {2, {520, 340}}, {3, {520, 340}}, {4, {520, 340}}, {2, {400, 600}}, {3, {800, 300}}};
  const ComputeResult result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  for (const auto& c : cases) {
    page()->figures.clear();
    page()->result = result;
    std::vector<ResultFigure> listed;
    for (std::size_t i = 0; i < c.figures; ++i) {
      FigureView view;
      view.figure.svg = std::string(kSvg);
      view.figure.size = c.size;
      view.size = c.size;
      // The copy has to be taken before the view is moved into the page, which would leave its
      // figure empty.
      listed.push_back(view.figure);
      page()->figures.push_back(std::move(view));
    }
    frame();
    // The forecast is a function made from the layout of the frame just drawn, so it has to be
    // asked for after that frame. It is then given the result and figures as if they were the next
    // answer.
    const FigureWidths foreseen = foreseen_figure_widths(*app_, window_->pixels_per_point());
    ASSERT_TRUE(foreseen);
    const std::vector<std::uint32_t> widths = foreseen(result, listed);
    ASSERT_EQ(widths.size(), c.figures);
    for (std::size_t i = 0; i < c.figures; ++i) {
      EXPECT_GT(widths[i], 0u) << c.figures << " figures, figure " << i + 1;
      // The width is noted when a drawing starts, so it can be compared while the worker is still
      // busy.
      EXPECT_EQ(page()->figures[i].inline_slot.drawing_width, widths[i]) << c.figures << " figures, figure " << i + 1;
    }
    // Drawings have to come back before the next case clears the figures they belong to.
    wait_for_drawings();
  }
  // One at a time behind chips, or behind a tab: nothing is foreseen.
  resize(800, 600);
  frame();
  // The list still has an entry per figure, with 0 for a width that is not foreseen.
  EXPECT_EQ(foreseen_figure_widths(*app_, 1)(result, {ResultFigure{}, ResultFigure{}}),
            (std::vector<std::uint32_t>{0, 0}));
  wait_for_drawings();
}

TEST_F(AnswerAreaFrames, AFigureThatCannotBeDrawnIsNotDrawnAgainEveryFrame) {
  page()->result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  // The text is not valid SVG, so the worker starts a drawing but returns no image.
  add_figures(1, "<svg this is not");
  frame();
  EXPECT_EQ(drawings_in_flight(), 1u);
  wait_for_drawings();
  const FigureSlot& slot = page()->figures[0].inline_slot;
  EXPECT_TRUE(slot.failed);
  EXPECT_FALSE(slot.texture);
  // The slot remembers its failure with the width and theme; without that memory each frame would
  // find no texture and start another drawing.
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(drawings_in_flight(), 0u) << "frame " << i;
  }
  app_->dark = true;
  frame();
  EXPECT_EQ(drawings_in_flight(), 1u) << "tried again in the other theme";
  wait_for_drawings();
}

TEST_F(AnswerAreaFrames, EnlargedFigureStepsAroundAndClosesWithEscape) {
  page()->result = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  add_figures(3);
  // This index counts from 0, so 2 is the last of the three figures, unlike the numbers in the
  // region names.
  app_->enlarged_figure = 2;
  frame();
  for (const char* name : {"enlarged", "close_button", "next_button", "previous_button"}) {
    EXPECT_TRUE(has_region(name)) << name;
  }
  const std::vector<Action> right = tap(Key::Right);
  ASSERT_FALSE(right.empty());
  EXPECT_TRUE(std::holds_alternative<NextFigure>(right.front()));
  // Just the first action is performed, so one key press is one step: from index 2 past the end to
  // 0.
  perform({right.front()});
  EXPECT_EQ(app_->enlarged_figure, 0u) << "Right on the last goes to the first";
  EXPECT_TRUE(std::holds_alternative<PreviousFigure>(click(region("previous_button")).at(0)));
  const std::vector<Action> escape = tap(Key::Escape);
  ASSERT_FALSE(escape.empty());
  EXPECT_TRUE(std::holds_alternative<Close>(escape.front()));
  perform({escape.front()});
  frame();
  EXPECT_FALSE(has_region("enlarged"));
  wait_for_drawings();
}

TEST_F(AnswerAreaFrames, ReadingBannerWithItsChipsAndClosing) {
  QuestionReading reading;
  reading.hit = {"kinetic_energy", "Translational kinetic energy", "", "Corvel"};
  reading.inputs = {{"m", "3", "kg"}, {"v", "4", "m/s"}};
  reading.alternatives = {{"momentum", "Linear momentum", "", "Corvel"}, {"work", "Work", "", "Corvel"}};
  reading.outcome = "SOLVED";
  reading.answered = true;
  app_->reading = reading;
  // The banner belongs to the page named here; it shows because this is the capability opened in
  // the setup.
  app_->reading_path = PagePath{"corvel", "kinetic_energy"};
  app_->last_question = "A 3 kg object moves at 4 m/s. What is its kinetic energy?";
  frame();
  EXPECT_TRUE(has_region("reading"));
  // Chips stand for the alternatives, numbered from 1; the capability the question was read as
  // gets none.
  EXPECT_EQ(regions_with("reading:"), (std::vector<std::string>{"reading:1", "reading:2"}));
  const std::vector<Action> chip = click(region("reading:2"));
  ASSERT_EQ(chip.size(), 1u);
  EXPECT_EQ(std::get<Reading>(chip[0]).selector, ItemSelector::number(2));
  perform({CloseReading{}});
  frame();
  EXPECT_FALSE(has_region("reading"));
}

// Opening the page that a reading points to fills in the reading's m = 5 and v = 2, and the page
// then counts as edited although nobody typed.
TEST_F(AnswerAreaFrames, AQuestionsValuesCarriedOverEndTheWorkedExample) {
  EXPECT_FALSE(page()->edited);
  QuestionReading reading;
  reading.hit = {"kinetic_energy", "Translational kinetic energy", "", "Corvel"};
  reading.inputs = {{"m", "5", "kg"}, {"v", "2", "m/s"}};
  reading.target = "K";
  app_->reading = reading;
  go_to_capability(*app_, *window_, "corvel", "kinetic_energy");
  ASSERT_NE(page(), nullptr);
  EXPECT_TRUE(page()->edited);
  wait_for_drawings();
}

TEST_F(AnswerAreaFrames, NotReadNoticeListsTheClosestCapabilities) {
  app_->not_read = NotRead{"No model reads this question.",
                           {{"kinetic_energy", "Translational kinetic energy", "", "Corvel"},
                            {"momentum", "Linear momentum", "", "Corvel"},
                            {"work", "Work", "", "Corvel"}}};
  app_->last_question = "blorp fizzle";
  frame();
  EXPECT_TRUE(has_region("not_read"));
  // The notice lists all three matches, the open capability included, while the banner leaves out
  // the one it was read as.
  EXPECT_EQ(regions_with("closest:"), (std::vector<std::string>{"closest:1", "closest:2", "closest:3"}));
  EXPECT_FALSE(has_region("reading"));
  const std::vector<Action> chosen = click(region("closest:2"));
  ASSERT_EQ(chosen.size(), 1u);
  // A choice from the notice gives the same kind of action as a chip in the banner.
  EXPECT_EQ(std::get<Reading>(chosen[0]).selector, ItemSelector::number(2));
  // The notice takes room above the page's heading and pushes it down instead of covering it.
  EXPECT_GT(region("capability_name").top, region("not_read").bottom);
}


// What stands over the page in a case of the card's title.
enum class Over { Nothing, Notice, ClosestMatch, ReadAs, ClosedBanner };

// The flag sets the outcome and the answered mark together, so the two cannot contradict each
// other in a case.
QuestionReading kinetic_energy_reading(bool answered) {
  QuestionReading reading;
  reading.hit = {"kinetic_energy", "Translational kinetic energy", "", "Corvel"};
  reading.alternatives = {{"momentum", "Linear momentum", "", "Corvel"}};
  reading.outcome = answered ? "SOLVED" : "NEEDS_INPUT";
  reading.answered = answered;
  return reading;
}

TEST_F(AnswerAreaFrames, TheCardsTitleSaysWhatItsNumberAnswers) {
  struct Case {
    Over over;
    bool form_only;
    bool edited;
    std::optional<ComputeResult> result;
    std::string_view title;
    const char* why;
  };
  const ComputeResult answer = solved({{"K", "kinetic energy", "24", "24.0", "J"}});
  // The state of the computation comes first: no result or a refusal names itself whatever stands
  // above. An answer gets a special title only if the page answers the form alone and a notice or
  // closest match is still showing; then the edited flag decides between the worked example and
  // the inputs. The remaining cases each lack one of these conditions and read Answer.
  const Case cases[] = {
      {Over::Notice, true, false, answer, "Worked example", "the notice opened the worked example"},
      {Over::ClosestMatch, true, false, answer, "Worked example", "a closest match placed nothing"},
      {Over::ClosestMatch, true, true, answer, "From the inputs below", "a closest match placed some values"},
      {Over::Notice, true, false, std::nullopt, "Computing", "nothing computed yet"},
      {Over::ClosestMatch, true, true, refused("NEEDS_INPUT", "m is missing"), "Not computed", "a refusal"},
      {Over::Notice, false, false, answer, "Answer", "the user took the page"},
      {Over::ClosestMatch, false, true, answer, "Answer", "the user took the page"},
      {Over::ClosedBanner, true, true, answer, "Answer", "the banner was closed"},
      {Over::Nothing, true, false, answer, "Answer", "the notice was closed"},
      {Over::ReadAs, false, true, answer, "Answer", "a question read right"},
  };
  for (const Case& c : cases) {
    // One app serves all cases, so whatever the previous case put over the page has to be cleared
    // first.
    app_->not_read.reset();
    app_->reading.reset();
    app_->reading_path.reset();
    if (c.over == Over::Notice) app_->not_read = NotRead{"No model reads this question.", {}};
    if (c.over == Over::ClosestMatch || c.over == Over::ReadAs || c.over == Over::ClosedBanner) {
      app_->reading = kinetic_energy_reading(c.over == Over::ReadAs);
      // A closed banner keeps its reading but its path no longer names the open page, which is how
      // the title code tells it from a banner still on show.
      app_->reading_path = PagePath{"corvel", c.over == Over::ClosedBanner ? "" : "kinetic_energy"};
    }
    page()->answers_form_only = c.form_only;
    page()->edited = c.edited;
    page()->result = c.result;
    // The title is checked by a direct call, as the regions record no text; the frame after it
    // confirms that a card is drawn in the same state.
    EXPECT_EQ(answer_title(*app_, *page()), c.title) << c.why;
    frame();
    EXPECT_TRUE(has_region("answer")) << c.why;
  }
}

TEST_F(AnswerAreaFrames, OnlyTheQuestionsOwnClosestReadingAnswersTheFormOnly) {
  // The flag needs both conditions. A reading that was answered fails the first, and momentum, an
  // alternative to the reading's own match, fails the second.
  const std::pair<bool, std::string_view> readings[] = {{false, "kinetic_energy"}, {true, "kinetic_energy"},
                                                        {false, "momentum"}};
  for (const auto& [answered, capability] : readings) {
    app_->reading = kinetic_energy_reading(answered);
    go_to_capability(*app_, *window_, "corvel", capability);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->answers_form_only, !answered && capability == "kinetic_energy") << answered << " " << capability;
  }
}

TEST_F(AnswerAreaFrames, AnEditComputeOrResetMakesThePageTheUsers) {
  // Find counts as well as Compute, Reset and Set, since changing what is solved for also makes
  // the page the user's own.
  const std::vector<Action> takes[] = {{Compute{}}, {Reset{}}, {Set{"m", "5", std::nullopt}}, {Find{"m"}}};
  for (const std::vector<Action>& take : takes) {
    // Set again on each turn, because the action before it has just cleared the flag.
    page()->answers_form_only = true;
    perform(take);
    EXPECT_FALSE(page()->answers_form_only) << format_action(take.front());
  }
  // Typing changes the input during the frame and not through perform, so it needs its own check.
  page()->answers_form_only = true;
  frame();
  const Rect row = region("input:v");
  click({row.right - 150, row.top, row.right - 100, row.bottom});
  EXPECT_TRUE(page()->answers_form_only) << "a click alone edits nothing";
  frame({TextEvent{'5'}});
  EXPECT_FALSE(page()->answers_form_only) << "typing into an input";
  app_->last_edit.reset();  // no recomputation of the edit: only the computations already started
  // Computations and drawings still under way come back before the test ends.
  wait_for_drawings();
}
}}  // namespace
}  // namespace telmor
