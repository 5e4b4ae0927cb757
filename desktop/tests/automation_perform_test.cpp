// perform_action on an App without a window: each row is an action line and the reply (JSON
// text) or the error text it gives.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "action/action.h"
#include "app/app.h"
#include "app/operations.h"
#include "app/perform.h"
#include "velk/json.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Runs actions against an App and compares one string for each: the reply as JSON, where "null"
// means success with nothing to report, or the error text. Action lines go through the parser and
// then perform_action, while actions built in code skip the parser and reach checks that a line
// cannot. Rows passed to expect_rows share one App and run in order, so a row can build on those
// before it. Many tests overwrite the opened page's inputs, figures or result, so that the
// expected texts follow from values set in the test.
struct Row {
  const char* line;
  const char* outcome;  // the reply as JSON text, or the error text
};

std::unique_ptr<App> new_app() { return std::make_unique<App>(make_worker_channel()); }

// Reply and error share one string, so a row that expects "null" also fails when the action gives
// an error, and the message then shows that error.
std::string outcome_of(App& app, WindowContext& context, const Action& action) {
  velk::Result<velk::Json> reply = perform_action(app, context, action);
  return reply ? velk::write_json(*reply) : reply.error();
}

// The prefix tells a line the parser refused from an action that was read but could not be carried
// out; both can carry the same text.
std::string perform(App& app, WindowContext& context, std::string_view line) {
  velk::Result<Action> action = parse_action_text(line);
  if (!action) return "unreadable: " + action.error();
  return outcome_of(app, context, *action);
}

void expect_rows(App& app, WindowContext& context, const std::vector<Row>& rows) {
  for (const Row& row : rows) EXPECT_EQ(perform(app, context, row.line), row.outcome) << row.line;
}

// Passing false opens the page without starting a computation. The reference points into the App's
// current page, so it must not be used once another page is opened.
CapabilityPage& open_page(App& app, WindowContext& context, std::string_view capability) {
  open_capability(app, context, kModelId, capability, false);
  CapabilityPage* page = capability_page(app);
  EXPECT_NE(page, nullptr) << capability;
  return *page;
}

// Only the title is set, as that and the position are what the figure actions choose by. Figures
// are appended after those already on the page.
void add_figures(CapabilityPage& page, std::vector<std::string> titles) {
  for (std::string& title : titles) {
    FigureView view;
    view.figure.title = std::move(title);
    page.figures.push_back(std::move(view));
  }
}

// An si_unit of "1" makes an input without a unit: giving it one is refused with "n has no unit".
InputField field(std::string symbol, std::string si_unit, std::string type = "number") {
  InputField input;
  input.symbol = std::move(symbol);
  input.si_unit = std::move(si_unit);
  input.type = std::move(type);
  return input;
}

TEST(AutomationPerform, OffAPageEveryPageActionFails) {
  WindowContext context;
  auto app = new_app();
  expect_rows(*app, context, {
      {"set m 3", "no capability is open (open one first)"},
      {"find v", "no capability is open (open one first)"},
      {"compute", "no capability is open (open one first)"},
      {"reset", "no capability is open (open one first)"},
      {"tab figures", "no capability is open (open one first)"},
      {"figure 1", "no capability is open"},
      {"enlarge 1", "no capability is open"},
      {"next figure", "no capability is open"},
      {"previous", "no capability is open"},
      {"copy answer", "no capability is open"},
      {"reading 1", "no question's reading is on screen"},
      {"close reading", "no question's banner is on screen"},
      {"close", "nothing to close (no enlarged figure, no About box)"},
      {"ask    ", "unreadable: give a question"},
  });
  // Built in code, the blank question never meets the parser, so this is the answer of
  // perform_action's own check. The box must stay empty after the refusal.
  EXPECT_EQ(outcome_of(*app, context, Ask{"   "}), "give a question");
  EXPECT_TRUE(app->ask_text.empty());
}

TEST(AutomationPerform, OpensModelsAndCapabilitiesByIdOrName) {
  WindowContext context;
  auto app = new_app();
  // Matching ignores case and treats the hyphen like the underscore, so "Kinetic-Energy" finds
  // kinetic_energy. The two refused rows name what is missing, the capability or the model.
  expect_rows(*app, context, {
      {"open corvel/no_such", "no capability \"no_such\" in Corvel"},
      {"open physics", "no model \"physics\" in this app"},
      {"open CORVEL/Kinetic-Energy", "null"},
  });
  ASSERT_NE(capability_page(*app), nullptr);
  EXPECT_EQ(capability_page(*app)->capability, "kinetic_energy");

  // Opening a model leads to the home page and asks for the model's row to be brought into view;
  // the empty second part of the path means the model itself.
  EXPECT_EQ(perform(*app, context, "open  CORVEL "), "null");
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
  EXPECT_EQ(app->reveal, (PagePath{"corvel", ""}));

  // This matches the display name, not the key, and still ends at the key "ohm".
  EXPECT_EQ(perform(*app, context, "open corvel/OHM'S LAW"), "null");
  EXPECT_EQ(capability_page(*app)->capability, "ohm");
}

TEST(AutomationPerform, OpeningTheSelectedRowLeavesNoShowRequest) {
  WindowContext context;
  auto app = new_app();
  ScreenItem row;
  row.id = "corvel/ohm";
  row.kind = "capability";
  row.selected = true;
  // previous_regions holds what the last frame drew. The row for ohm is already there and
  // selected, so no reveal is needed; density has no such row, so opening it leaves a request.
  app->previous_regions.items.push_back(row);
  EXPECT_EQ(perform(*app, context, "open corvel/ohm"), "null");
  EXPECT_FALSE(app->reveal);
  EXPECT_EQ(perform(*app, context, "open corvel/density"), "null");
  EXPECT_EQ(app->reveal, (PagePath{"corvel", "density"}));
}

TEST(AutomationPerform, SearchThenChoose) {
  WindowContext context;
  auto app = new_app();
  EXPECT_EQ(perform(*app, context, "choose 1"), "there are no search results (search first)");
  EXPECT_EQ(perform(*app, context, "search"), "{\"results\":0}");
  // The expected count comes from the same search with a limit of 60, so the test holds however
  // many capabilities match.
  const std::size_t hits = search("resistance", 60).size();
  ASSERT_GE(hits, 1u);
  EXPECT_EQ(perform(*app, context, "search resistance"), "{\"results\":" + std::to_string(hits) + "}");
  EXPECT_EQ(app->search_text, "resistance");
  // One past the last hit is the nearest number that must be refused, and the refusal names both
  // the count and the number asked for.
  EXPECT_EQ(perform(*app, context, "choose " + std::to_string(hits + 1)),
            "there are " + std::to_string(hits) + " search results, not " + std::to_string(hits + 1));
  EXPECT_EQ(perform(*app, context, "choose 1"), "null");
  ASSERT_NE(capability_page(*app), nullptr);
  EXPECT_EQ(capability_page(*app)->capability, search("resistance", 60).front().key);
  // Actions count from 1 and search_selection from 0, so "choose 1" selects index 0.
  EXPECT_EQ(app->search_selection, 0u);
  EXPECT_EQ(perform(*app, context, "home"), "null");
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
}

TEST(AutomationPerform, SetSplitsValuesAndChecksChoicesAndUnits) {
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context, "kinetic_energy");
  InputField flag = field("answer", "", "boolean");
  flag.required = false;
  page.info.inputs = {field("v", "m/s"), field("n", "1"), flag, field("KE", "J")};
  // KE is in the list of inputs but is what the formula is solved for, so setting it is refused as
  // if the page had no such input.
  page.info.target = "KE";
  page.info.formula = true;
  expect_rows(*app, context, {
      {"set v 3 m/s", "null"},
      {"set answer TRUE", "null"},
      {"set answer yes", "answer is one of: true, false"},
      {"set KE 5", "the open capability has no input \"KE\""},
      {"set w 1", "the open capability has no input \"w\""},
      {"set n 2 m", "null"},  // without a unit of its own the whole text is the value
  });
  // "3 m/s" was split because v has a unit: the value is "3" and the unit "m/s". For n the whole
  // text "2 m" stays the value.
  EXPECT_EQ(page.info.inputs[0].value, "3");
  EXPECT_EQ(page.info.inputs[0].unit, "m/s");
  EXPECT_EQ(page.info.inputs[2].value, "true");
  EXPECT_EQ(page.info.inputs[1].value, "2 m");
  // Each accepted set replaces the request, so the last input typed into is the one brought into
  // view.
  EXPECT_EQ(page.reveal_input, "n");
  EXPECT_TRUE(page.edited);
  EXPECT_TRUE(app->last_edit);

  // With a unit given separately the value is not split, so "3 m/s" stays whole next to "km/h".
  // The symbol is found without regard to case, and reveal_input gets the page's own spelling "v".
  EXPECT_EQ(outcome_of(*app, context, Set{"V", "3 m/s", "km/h"}), "null");
  EXPECT_EQ(page.info.inputs[0].value, "3 m/s");
  EXPECT_EQ(page.info.inputs[0].unit, "km/h");
  EXPECT_EQ(page.reveal_input, "v");
  page.edited = false;
  EXPECT_EQ(outcome_of(*app, context, Set{"n", "2", "m"}), "n has no unit");
  EXPECT_EQ(page.info.inputs[1].value, "2");  // the value is typed in, and the page is the user's
  EXPECT_TRUE(page.edited);
  // The flag was made optional above, so "Default" is accepted and empties the value, although the
  // allowed choices are only true and false.
  EXPECT_EQ(perform(*app, context, "set answer Default"), "null");
  EXPECT_EQ(page.info.inputs[2].value, "");
}

// A set that fails leaves the form and the page as they were, except a unit for an input
// without one: its value is typed in all the same, so the page is edited and recomputes.
TEST(AutomationPerform, AFailedSetEitherChangesNothingOrCountsAsAnEdit) {
  struct Case {
    Set set;
    const char* error;
    const char* value_after;  // of the input named
    bool edited;
  };
  const Case cases[] = {
      {Set{"n", "2", "m"}, "n has no unit", "2", true},
      {Set{"n", "4", "kg"}, "n has no unit", "4", true},
      {Set{"answer", "yes", std::nullopt}, "answer is one of: true, false", "false", false},
      {Set{"KE", "5", std::nullopt}, "the open capability has no input \"KE\"", "9", false},
  };
  for (const Case& c : cases) {
    WindowContext context;
    auto app = new_app();
    CapabilityPage& page = open_page(*app, context, "kinetic_energy");
    InputField flag = field("answer", "", "boolean");
    flag.value = "false";
    page.info.inputs = {field("n", "1"), flag, field("KE", "J")};
    page.info.inputs[0].value = "1";
    page.info.inputs[2].value = "9";
    page.info.target = "KE";
    page.info.formula = true;
    page.edited = false;
    // The page starts as unedited and answering only its form. An edit has to change edited,
    // last_edit, answers_form_only and reveal_input together, and a refused set has to change none
    // of them.
    page.answers_form_only = true;
    app->last_edit.reset();
    const std::vector<InputField> before = page.info.inputs;

    EXPECT_EQ(outcome_of(*app, context, c.set), c.error) << c.set.input;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const InputField& input = page.info.inputs[i];
      // The input named is checked against value_after and the rest against the copy. KE is named
      // too, but being the target it must still hold "9" after the refused "5".
      if (input.symbol == c.set.input) {
        EXPECT_EQ(input.value, c.value_after) << c.set.input;
        EXPECT_EQ(input.unit, before[i].unit) << c.set.input << ": the unit is not taken";
      } else {
        EXPECT_EQ(input, before[i]) << c.set.input << ": " << input.symbol << " is left alone";
      }
    }
    EXPECT_EQ(page.edited, c.edited) << c.set.input;
    EXPECT_EQ(app->last_edit.has_value(), c.edited) << c.set.input << ": the page recomputes after an edit";
    EXPECT_EQ(page.answers_form_only, !c.edited) << c.set.input;
    EXPECT_EQ(page.reveal_input.has_value(), c.edited) << c.set.input;
  }
}

TEST(AutomationPerform, FindResetAndTabs) {
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context, "kinetic_energy");
  page.info.inputs = {field("v", "m/s"), field("m", "kg")};
  page.info.formula = true;
  expect_rows(*app, context, {
      {"find V", "null"},
      {"find q", "the formula has no symbol \"q\""},
      {"tab explanation", "null"},
  });
  EXPECT_EQ(page.info.target, "v");
  EXPECT_EQ(page.narrow_tab, PageTab::Explanation);
  EXPECT_TRUE(page.wide_shows_explanation);
  EXPECT_EQ(perform(*app, context, "tab inputs"), "null");
  EXPECT_EQ(page.narrow_tab, PageTab::Inputs);
  // The inputs tab changes only narrow_tab; the flag of the wide layout stays as "tab explanation"
  // left it.
  EXPECT_TRUE(page.wide_shows_explanation);
  // A reset computes at once and does not wait as after an edit, so the page is computing while
  // edited is false.
  EXPECT_EQ(perform(*app, context, "reset"), "null");
  EXPECT_FALSE(page.edited);
  EXPECT_TRUE(page.computing);

  // v is still a symbol of the page, so the refusal comes from the page being a procedure and not
  // from a failed lookup.
  page.info.formula = false;
  EXPECT_EQ(perform(*app, context, "find v"),
            "this capability is a procedure: its outputs are fixed (find is for a formula)");
}

TEST(AutomationPerform, FiguresArePickedAndSteppedAroundTheList) {
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context, "kinetic_energy");
  expect_rows(*app, context, {
      {"figure 1", "there is no figure on screen"},
      {"next", "there is no figure on screen"},
  });
  add_figures(page, {"Energy against speed", "Energy against mass", "Bar chart"});
  // Starting from index 0, "previous figure" wraps around to index 2. The two refused choices
  // after it must leave that selection alone.
  expect_rows(*app, context, {
      {"previous figure", "null"},
      {"figure 4", "there is no number 4: 3 on screen"},
      {"figure pie", "nothing titled \"pie\" on screen"},
  });
  EXPECT_EQ(page.selected_figure, 2u);
  EXPECT_EQ(perform(*app, context, "next"), "null");
  EXPECT_EQ(page.selected_figure, 0u);
  // Part of a title is enough, and "enlarge bar chart" below shows that case does not matter.
  EXPECT_EQ(perform(*app, context, "figure against mass"), "null");
  EXPECT_EQ(page.selected_figure, 1u);
  EXPECT_EQ(perform(*app, context, "enlarge bar chart"), "null");
  // With a figure enlarged, stepping moves that one, here from index 2 around to 0. The selection
  // on the page behind it stays at 1.
  EXPECT_EQ(perform(*app, context, "next figure"), "null");
  EXPECT_EQ(app->enlarged_figure, 0u);
  EXPECT_EQ(page.selected_figure, 1u);
}

TEST(AutomationPerform, CloseTakesTheEnlargedFigureBeforeTheAboutBox) {
  WindowContext context;
  auto app = new_app();
  add_figures(open_page(*app, context, "kinetic_energy"), {"One"});
  // Both are open when the first close comes, and each close takes only one thing away, so the
  // About box needs a second one and a third has nothing left.
  expect_rows(*app, context, {
      {"about", "null"},
      {"enlarge 1", "null"},
      {"close", "null"},
  });
  EXPECT_FALSE(app->enlarged_figure);
  EXPECT_TRUE(app->about_open);
  EXPECT_EQ(perform(*app, context, "close"), "null");
  EXPECT_FALSE(app->about_open);
  EXPECT_EQ(perform(*app, context, "close"), "nothing to close (no enlarged figure, no About box)");
}

TEST(AutomationPerform, ScrollNeedsARegionDrawnInThePreviousFrame) {
  WindowContext context;
  auto app = new_app();
  // An offset recorded in the last frame is how a region counts as being on screen; home has none,
  // so scrolling it is refused.
  app->previous_regions.scroll_offsets["navigation"] = 40;
  EXPECT_EQ(perform(*app, context, "scroll navigation -40.5"), "null");
  // The amount is kept as asked. An offset of 40 moved by -40.5 would end below zero, but the
  // request is not limited at this point.
  const ScrollRequest request{"navigation", ScrollKind::By, -40.5f};
  EXPECT_EQ(app->scroll_request, request);
  EXPECT_EQ(perform(*app, context, "scroll home top"), "the home region is not on screen");
  // The refused scroll leaves the earlier request waiting; only an accepted one replaces it, as
  // "end" does next.
  EXPECT_EQ(app->scroll_request, request);
  EXPECT_EQ(perform(*app, context, "scroll navigation end"), "null");
  EXPECT_EQ(app->scroll_request, (ScrollRequest{"navigation", ScrollKind::Bottom, 0}));
}

TEST(AutomationPerform, CopyAnswerNeedsASolvedValue) {
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context, "kinetic_energy");
  EXPECT_EQ(perform(*app, context, "copy answer"), "there is no answer to copy");
  page.result = ComputeResult{};
  // Having a result is not enough: without solved there is still no answer to copy.
  page.result->outcome = "NO_SOLUTION";
  EXPECT_EQ(perform(*app, context, "copy"), "there is no answer to copy");
  page.result->solved = true;
  page.result->values = {ResultValue{"KE", "kinetic energy", "12.5", "12.5", "J"}};
  EXPECT_EQ(perform(*app, context, "copy answer"), "{\"copied\":\"12.5 J\"}");
  // "2" and "2.0" differ so that the test shows which text is copied. With no unit, no space is
  // added after the number.
  page.result->values = {ResultValue{"n", "count", "2", "2.0", ""}};
  EXPECT_EQ(perform(*app, context, "copy answer"), "{\"copied\":\"2.0\"}");

  // With the toolkit running, the same text reaches its clipboard.
  ImGuiContext* gui = ImGui::CreateContext();
  // The copies above ran without a toolkit context, so the reply must not depend on the clipboard.
  // The context is created here because ImGui needs one for its clipboard functions.
  EXPECT_EQ(perform(*app, context, "copy answer"), "{\"copied\":\"2.0\"}");
  EXPECT_STREQ(ImGui::GetClipboardText(), "2.0");
  ImGui::DestroyContext(gui);
}

SearchHit hit(std::string key, std::string name) {
  SearchHit found;
  found.key = std::move(key);
  found.name = std::move(name);
  return found;
}

TEST(AutomationPerform, ReadingsOfTheNotReadNoticeAndTheBanner) {
  WindowContext context;
  auto app = new_app();
  // While this notice is up, "reading" picks from its closest capabilities. Picking density opens
  // the page but leaves the notice, which goes only with "close reading".
  app->not_read = NotRead{"not read", {hit("ohm", "Ohm's law"), hit("density", "Density")}};
  expect_rows(*app, context, {
      {"reading 3", "closest capabilities: there is no number 3: 2 on screen"},
      {"reading density", "null"},
  });
  EXPECT_EQ(capability_page(*app)->capability, "density");
  EXPECT_TRUE(app->not_read);
  EXPECT_EQ(perform(*app, context, "close reading"), "null");
  EXPECT_FALSE(app->not_read);

  // The banner of a question read as density, with Ohm's law as the other reading.
  QuestionReading reading;
  reading.hit = hit("density", "Density");
  reading.alternatives = {hit("ohm", "Ohm's law")};
  app->reading = reading;
  // The banner belongs to the page named here, which is the open one. Closing it clears the path,
  // so a second close finds no banner.
  app->reading_path = PagePath{"corvel", "density"};
  expect_rows(*app, context, {
      {"reading 2", "other readings: there is no number 2: 1 on screen"},
      {"close reading", "null"},
      {"close reading", "no question's banner is on screen"},
  });
  // Setting the path again is enough to bring the banner back, because closing it did not discard
  // the reading.
  app->reading_path = PagePath{"corvel", "density"};
  EXPECT_EQ(perform(*app, context, "reading ohm"), "null");
  EXPECT_EQ(capability_page(*app)->capability, "ohm");
  // The banner moves along to the page of the other reading, so the user can still choose again
  // from there.
  EXPECT_EQ(app->reading_path, (PagePath{"corvel", "ohm"}));
}

TEST(AutomationPerform, ThemeNavResizeAndDriverActions) {
  WindowContext context;
  auto app = new_app();
  expect_rows(*app, context, {
      {"theme dark", "null"},
      {"toggle theme", "null"},
      {"nav hide", "null"},
      {"toggle nav", "null"},
      {"resize 1600x1000", "null"},
      {"wait 100", "null"},
      {"screenshot a.png", "null"},
      {"quit", "null"},
  });
  // Dark was set and then toggled, which leaves light; the navigation was hidden and then toggled,
  // which leaves it shown. Each toggle starts from the state the row before it left.
  EXPECT_FALSE(app->dark);
  EXPECT_EQ(app->navigation, Navigation::Shown);
  EXPECT_EQ(context.take_inner_size_request(), (std::array<float, 2>{1600, 1000}));

  ImGuiContext* gui = ImGui::CreateContext();
  // Toggling from Automatic goes by what is visible at the current width. 1000 is above the limit
  // of 900, so the navigation is showing and gets hidden; at 800 it is not and gets shown. The
  // width comes from ImGui's display size, which needs a context.
  for (const auto& [width, after] : {std::pair{1000.0f, Navigation::Hidden}, std::pair{800.0f, Navigation::Shown}}) {
    app->navigation = Navigation::Automatic;
    ImGui::GetIO().DisplaySize = ImVec2(width, 700);
    EXPECT_EQ(perform(*app, context, "nav"), "null");
    EXPECT_EQ(app->navigation, after) << width;
  }
  ImGui::DestroyContext(gui);
}

}}  // namespace
}  // namespace telmor
