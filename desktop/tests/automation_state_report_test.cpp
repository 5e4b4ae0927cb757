// The state report of an App without a window: the previous frame's record is filled by hand and
// chosen members are compared as compact JSON text.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/operations.h"
#include "automation/state_report.h"
#include "velk/json.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The width and height are reported as they stand, while regions and scroll areas are multiplied
// by 1.25, so a scroll offset of 80 is reported as 100.0. The width of 1320 is also above the 900
// from which Navigation::Automatic shows the list.
constexpr ScreenGeometry kScreen{1320, 860, 1.25f};

// One expected member of a report. The word "absent" cannot be confused with a JSON value, because
// a string holding that word would be written with its quotes.
struct Member {
  const char* pointer;
  std::string text;  // compact JSON, or "absent"
};

std::unique_ptr<App> new_app() { return std::make_unique<App>(make_worker_channel()); }

// Opens the page through open_capability, so it carries the catalogue's data. The reference leads
// to the page inside app: a test changes it in place and the next state_report shows the change.
// It must not be used once app is gone.
CapabilityPage& open_page(App& app, WindowContext& context) {
  open_capability(app, context, kModelId, "kinetic_energy", false);
  CapabilityPage* page = capability_page(app);
  EXPECT_NE(page, nullptr);
  return *page;
}

// Tells a member that is there and null ("null") from one that is not there at all ("absent");
// several tests depend on that difference.
std::string text_at(const velk::Json& report, std::string_view pointer) {
  const velk::Json* value = report.at_pointer(pointer);
  return value != nullptr ? velk::write_json(*value) : "absent";
}

// EXPECT_EQ does not stop the test, so one run lists each member that differs, labelled with its
// pointer.
void expect_members(const velk::Json& report, const std::vector<Member>& members) {
  for (const Member& member : members) EXPECT_EQ(text_at(report, member.pointer), member.text) << member.pointer;
}

// The names come back in stored order, so comparing them with a list checks the order of the
// members as well as their presence.
std::vector<std::string> keys(const velk::Json& object) {
  std::vector<std::string> names;
  for (const velk::JsonMember& member : object.as_object()) names.push_back(member.key);
  return names;
}

// Only the model's display name is set here. The "corvel/" in expected addresses such as
// "corvel/ohm" does not come from this helper.
SearchHit hit(std::string key, std::string name) {
  SearchHit found;
  found.key = std::move(key);
  found.name = std::move(name);
  found.topic = "Topic";
  found.model_display = "Corvel";
  return found;
}

// Rows differ in top alone and are 20 high, so top decides their place in the navigation tests.
// The id, selected and expanded members keep their defaults, and the expected rows leave them out
// unless a test sets them.
ScreenItem item(std::string kind, std::string label, float top, bool visible = true) {
  ScreenItem row;
  row.kind = std::move(kind);
  row.label = std::move(label);
  row.rect = {0, top, 100, top + 20};
  row.visible = visible;
  return row;
}

// The slug is what the report gives as the figure's "kind". Slug and caption are the same for each
// figure, so the title tells them apart.
FigureView figure(std::string title) {
  FigureView view;
  view.figure.slug = "path";
  view.figure.title = std::move(title);
  view.figure.caption = "caption";
  return view;
}

// Whole numbers keep ".0", so a reader still sees a float, and 0.1f gives "0.1" and not the longer
// digits of the same value widened to double. NaN and infinity have no JSON form and become null;
// negative zero keeps its sign.
TEST(StateReport, FloatsInShortestFormWithAFractionalPart) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1320.0f, "1320.0"}, {1.25f, "1.25"}, {0.1f, "0.1"}, {0.0f, "0.0"}, {-0.0f, "-0.0"}, {-3.0f, "-3.0"},
      {std::numeric_limits<float>::quiet_NaN(), "null"}, {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(velk::write_json(float_json(c.value)), c.text) << c.value;
}

TEST(StateReport, HomeView) {
  auto app = new_app();
  // A region recorded for a capability is what makes it "visible" in the model page. The second
  // capability of the topic gets none and is expected to be false.
  app->previous_regions.regions["capability:capacitive_reactance"] = {0, 0, 10, 10};
  const velk::Json report = state_report(*app, kScreen);
  // Without an open capability there is a "model_page" but no "capability", "reading", "answer",
  // "inputs", "figures", "explanation" or "enlarged" member.
  EXPECT_EQ(keys(report), (std::vector<std::string>{"app", "window", "view", "model", "path", "search", "navigation",
                                                    "ask", "not_read", "model_page", "about", "idle", "rects", "scroll"}));
  // The test sets none of the catalogue's values, such as the 134 capabilities or the first topic,
  // so a change to the catalogue has to be matched here.
  expect_members(report, {
      {"/app", R"({"title":"TELMOR Corvel","version":"1.5.0","models":1})"},
      {"/window",
       R"({"width":1320.0,"height":860.0,"pixels_per_point":1.25,"theme":"light","navigation":true,"renderer":"none"})"},
      {"/view", R"("model")"},
      {"/model", R"({"id":"corvel","name":"Corvel","field":"Physical Sciences","version":"1.5.0"})"},
      {"/path", R"([{"name":"Corvel","open":"corvel"}])"},
      {"/not_read", "null"},
      {"/model_page/capabilities", "134"},
      {"/model_page/topics/0/name", R"("AC circuits")"},
      {"/model_page/topics/0/capabilities/0",
       R"({"name":"Reactance of a capacitor","open":"corvel/capacitive_reactance","visible":true})"},
      {"/model_page/topics/0/capabilities/1/visible", "false"},
      {"/about", "null"},
      {"/idle", "true"},
  });

  // The same App is changed and reported again: state_report reads the members afresh at each
  // call.
  app->about_open = true;
  app->dark = true;
  // Shows twice in the report: /ask/reading becomes true and /idle becomes false.
  app->asking = true;
  app->last_question = "what is ohm";
  // NotRead holds only the message and the hits; the question in the report comes from
  // last_question. The hits are numbered from 1.
  app->not_read = NotRead{"not understood", {hit("ohm", "Ohm's law"), hit("density", "Density")}};
  expect_members(state_report(*app, kScreen), {
      {"/window/theme", R"("dark")"},
      {"/about", R"({"title":"TELMOR Corvel","version":"1.5.0","renderer":"none"})"},
      {"/not_read",
       R"({"question":"what is ohm","message":"not understood","closest":[)"
       R"({"index":1,"name":"Ohm's law","model":"Corvel","topic":"Topic","open":"corvel/ohm"},)"
       R"({"index":2,"name":"Density","model":"Corvel","topic":"Topic","open":"corvel/density"}]})"},
      {"/ask/reading", "true"},
      {"/idle", "false"},
  });
}

// For an id the catalogue does not know, the id serves as the name, also in the path. The field
// and version are there but null, while "model_page" is left out altogether.
TEST(StateReport, ModelWithoutCatalogueEntry) {
  auto app = new_app();
  app->page = ModelPage{"other"};
  expect_members(state_report(*app, kScreen), {
      {"/model", R"({"id":"other","name":"other","field":null,"version":null})"},
      {"/path", R"([{"name":"other","open":"other"}])"},
      {"/model_page", "absent"},
  });
}

// Given a WindowContext in place of a ScreenGeometry, state_report takes the size from Dear
// ImGui's current context.
TEST(StateReport, GeometryFromTheToolkit) {
  auto app = new_app();
  WindowContext context;
  ImGuiContext* before = ImGui::GetCurrentContext();
  // Two things need this: the first check covers a report without any toolkit context, which gives
  // a width of 0.0, and CreateContext makes the new context current only when no other one is.
  ImGui::SetCurrentContext(nullptr);
  EXPECT_EQ(text_at(state_report(*app, context), "/window/width"), "0.0");
  ImGuiContext* gui = ImGui::CreateContext();
  // Reported as whole numbers: 1000.4 becomes 1000.0 and 699.5 becomes 700.0.
  ImGui::GetIO().DisplaySize = ImVec2(1000.4f, 699.5f);
  EXPECT_EQ(text_at(state_report(*app, context), "/window"),
            R"({"width":1000.0,"height":700.0,"pixels_per_point":1.0,"theme":"light","navigation":true,"renderer":"none"})");
  ImGui::DestroyContext(gui);
  // Destroying the current context leaves none current, so the one found at the start is put back
  // for whatever runs later in the process.
  ImGui::SetCurrentContext(before);
}

TEST(StateReportPage, JustOpened) {
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context);
  const velk::Json report = state_report(*app, kScreen);
  // The page's own members stand where the home view has "model_page", and "capability" comes
  // before "path".
  EXPECT_EQ(keys(report), (std::vector<std::string>{"app", "window", "view", "model", "capability", "path", "search",
                                                    "navigation", "ask", "not_read", "reading", "answer", "inputs",
                                                    "figures", "explanation", "enlarged", "about", "idle", "rects", "scroll"}));
  // No result has arrived, so the answer's state is already "computing", yet /idle is true because
  // page.computing is still false. The topic is taken from the page itself; the other texts are
  // spelled out and follow the catalogue.
  expect_members(report, {
      {"/view", R"("capability")"},
      {"/capability",
       R"({"id":"kinetic_energy","name":"Translational kinetic energy","topic":")" + page.topic +
           R"(","open":"corvel/kinetic_energy","purpose":"The energy a body has because it moves: half its mass )"
           R"(times the square of its speed.","worked_example":true,"layout":"","tab":null})"},
      {"/path",
       R"([{"name":"Corvel","open":"corvel"},{"name":"Translational kinetic energy","open":"corvel/kinetic_energy"}])"},
      {"/ask/placeholder", R"("Ask in words, e.g. A 3 kg object moves at 4 m/s. What is its kinetic energy?")"},
      {"/reading", "null"},
      {"/answer", R"({"state":"computing","title":"Computing","timing":null})"},
      {"/figures", R"({"count":0,"shown":"none","current":null,"items":[]})"},
      {"/explanation",
       R"({"text":null,"formula":"K = m v^(2)/2","purpose":"The energy a body has because it moves: half its mass )"
       R"(times the square of its speed.","holds_when":["speeds well below the speed of light"]})"},
      {"/enlarged", "null"},
      {"/idle", "true"},
  });
  page.computing = true;
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/idle"), "false");
  // Cleared first, so that the figure added next is the only thing that can hold /idle at false.
  page.computing = false;
  page.figures.push_back(figure("Energy"));
  // An enlarged picture still pending counts as work in progress, even with no computation
  // running.
  page.figures.back().enlarged_slot.pending = true;
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/idle"), "false");
}

// The layout text of the previous frame decides which setting counts. Plain "wide" and an empty
// layout have no tab in front, so the member is null. With figures and explanation as tabs,
// wide_shows_explanation decides; in "narrow", narrow_tab does. Several rows give the setting that
// does not count a conflicting value: narrow with Inputs and wide_explanation true must still say
// "inputs".
TEST(StateReportPage, TabInFrontFollowsTheLayout) {
  const struct {
    const char* layout;
    PageTab narrow;
    bool wide_explanation;
    const char* tab;
  } cases[] = {
      {"wide", PageTab::Figures, true, "null"},
      {"", PageTab::Figures, true, "null"},
      {"wide, figures and explanation as tabs", PageTab::Inputs, false, R"("figures")"},
      {"wide, figures and explanation as tabs", PageTab::Inputs, true, R"("explanation")"},
      {"narrow", PageTab::Inputs, true, R"("inputs")"},
      {"narrow", PageTab::Figures, false, R"("figures")"},
      {"narrow", PageTab::Explanation, false, R"("explanation")"},
  };
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context);
  for (const auto& c : cases) {
    app->previous_regions.layout = c.layout;
    page.narrow_tab = c.narrow;
    page.wide_shows_explanation = c.wide_explanation;
    const velk::Json report = state_report(*app, kScreen);
    EXPECT_EQ(text_at(report, "/capability/tab"), c.tab) << c.layout;
    // The layout text itself passes into the report unchanged, the empty one included.
    EXPECT_EQ(text_at(report, "/capability/layout"), velk::write_json(velk::Json(c.layout)));
  }
}

ComputeResult solved_result() {
  ComputeResult result;
  result.outcome = "SOLVED";
  result.solved = true;
  // The values are positional: the fourth is reported as "digits" and the fifth as "unit",
  // although the report writes "unit" first.
  result.values = {{"K", "kinetic energy", "24", "24.000000000", "J"}};
  result.title = "Translational kinetic energy: K = m v^2/2";
  result.assumptions = {"no friction"};
  result.explanation = "Half the mass times the speed squared.";
  return result;
}

// With solved left at its default and no values, the report gives the message in place of
// "values", "method" and "assumptions".
ComputeResult refused_result() {
  ComputeResult result;
  result.outcome = "INVALID_INPUT";
  result.message = "m must be positive";
  return result;
}

// The latest question's timing: null before any question, then each mark as it becomes known.
TEST(StateReportPage, AnswerTimingOfTheLatestQuestion) {
  WindowContext context;
  auto app = new_app();
  open_page(*app, context);
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/answer/timing"), "null");
  // A timing without marks is an object of four nulls, which a reader can tell from the plain null
  // before any question.
  app->timing = QuestionTiming{};
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/answer/timing"),
            R"({"card_ms":null,"card_frames":null,"figures_ms":null,"figures_frames":null})");
  // Milliseconds are rounded to one decimal, so 23.456 gives 23.5 and 80.04 gives 80.0; frame
  // counts stay whole.
  app->timing->card = TimingMark{23.456, 2};
  app->timing->figures = TimingMark{80.04, 4};
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/answer/timing"),
            R"({"card_ms":23.5,"card_frames":2,"figures_ms":80.0,"figures_frames":4})");
}

TEST(StateReportPage, AnswerFollowsTheResult) {
  // The part of the answer that does not depend on page.computing, up to and including the closing
  // brace. Each case puts its own state and title in front.
  const std::string solved_members =
      R"("outcome":"SOLVED","worked_example":true,)"
      R"("values":[{"symbol":"K","meaning":"kinetic energy","value":"24","unit":"J","digits":"24.000000000"}],)"
      R"("method":"Translational kinetic energy: K = m v^2/2","assumptions":["no friction"],"timing":null})";
  const std::string refused_members =
      R"("outcome":"INVALID_INPUT","worked_example":true,"message":"m must be positive","timing":null})";
  // Each result appears twice, with computing off and on. Only "state" changes to "computing";
  // title, values or message and explanation stay those of the last result, so the old answer
  // remains readable during a new computation.
  const struct {
    ComputeResult result;
    bool computing;
    std::string answer;
    const char* explanation;
  } cases[] = {
      {solved_result(), false, R"({"state":"answer","title":"Answer",)" + solved_members,
       R"("Half the mass times the speed squared.")"},
      {solved_result(), true, R"({"state":"computing","title":"Answer",)" + solved_members,
       R"("Half the mass times the speed squared.")"},
      {refused_result(), false, R"({"state":"refused","title":"An input cannot be used",)" + refused_members, "null"},
      {refused_result(), true, R"({"state":"computing","title":"An input cannot be used",)" + refused_members,
       "null"},
  };
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context);
  for (const auto& c : cases) {
    page.result = c.result;
    page.computing = c.computing;
    const velk::Json report = state_report(*app, kScreen);
    EXPECT_EQ(text_at(report, "/answer"), c.answer);
    EXPECT_EQ(text_at(report, "/explanation/text"), c.explanation) << c.answer;
  }
  // The loop has left the refused result in place. An edit alone takes away "worked_example", in
  // the answer and in the capability alike.
  page.edited = true;
  expect_members(state_report(*app, kScreen), {
      {"/answer/worked_example", "false"},
      {"/capability/worked_example", "false"},
  });

  // Under the not-read notice of the question that opened it, the title says what the number is.
  page.result = solved_result();
  page.computing = false;
  // This flag changes the title only together with app->not_read. While both hold, edited chooses
  // between "From the inputs below" and "Worked example".
  page.answers_form_only = true;
  app->not_read = NotRead{"not understood", {hit("kinetic_energy", "Kinetic energy")}};
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/answer/title"), R"("From the inputs below")");
  page.edited = false;
  expect_members(state_report(*app, kScreen), {
      {"/answer/state", R"("answer")"},
      {"/answer/title", R"("Worked example")"},
      {"/answer/worked_example", "true"},
  });
  // answers_form_only is still true here; closing the notice is enough to bring back the plain
  // "Answer".
  app->not_read.reset();
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/answer/title"), R"("Answer")") << "the notice was closed";
}

// si_unit fills two fields, so it is copied into the first and moved only into the last. Moving it
// earlier would leave the unit empty.
InputField input(std::string symbol, std::string meaning, std::string si_unit) {
  InputField field;
  field.symbol = std::move(symbol);
  field.meaning = std::move(meaning);
  field.si_unit = si_unit;
  field.type = "number";
  field.value = "3";
  field.unit = std::move(si_unit);
  return field;
}

TEST(StateReportPage, InputsLeaveOutTheSymbolToFind) {
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context);
  // An SI unit of "1" marks a number without dimension: both "unit" and "unit_default" are then
  // expected to be empty, even though the field's unit is set to "mol" below.
  InputField count = input("n", "count", "1");
  count.unit = "mol";
  count.type = "choice";
  count.choices = {"1", "2"};
  count.required = false;
  page.info.inputs = {input("m", "mass", "kg"), input("v", "speed", "m/s"), count};

  // The target is left out of the fields whether or not the capability is a formula; "find" is an
  // object only for a formula. A formula without a target gives empty texts, not null. A target
  // that matches no input, such as "x", keeps its symbol with an empty meaning and removes no
  // field.
  const struct {
    bool formula;
    std::optional<std::string> target;
    const char* find;
    std::vector<std::string> symbols;
  } cases[] = {
      {true, "v", R"({"symbol":"v","meaning":"speed"})", {"m", "n"}},
      {true, std::nullopt, R"({"symbol":"","meaning":""})", {"m", "v", "n"}},
      {true, "x", R"({"symbol":"x","meaning":""})", {"m", "v", "n"}},
      {false, std::nullopt, "null", {"m", "v", "n"}},
      {false, "m", "null", {"v", "n"}},
  };
  for (const auto& c : cases) {
    page.info.formula = c.formula;
    page.info.target = c.target;
    const velk::Json report = state_report(*app, kScreen);
    EXPECT_EQ(text_at(report, "/inputs/find"), c.find) << c.target.value_or("none");
    std::vector<std::string> symbols;
    for (const velk::Json& field : report["inputs"]["fields"].as_array()) symbols.push_back(field["symbol"].as_string());
    EXPECT_EQ(symbols, c.symbols) << c.target.value_or("none");
  }
  // Brings all three inputs back, so that index 2 below is the choice field "n".
  page.info.target.reset();
  expect_members(state_report(*app, kScreen), {
      {"/inputs/fields/0",
       R"({"symbol":"m","meaning":"mass","value":"3","unit":"kg","unit_default":"kg","type":"number",)"
       R"("optional":false,"choices":[]})"},
      {"/inputs/fields/2",
       R"({"symbol":"n","meaning":"count","value":"3","unit":"","unit_default":"","type":"choice",)"
       R"("optional":true,"choices":["1","2"]})"},
  });
}

TEST(StateReportPage, FiguresShownOneAtATime) {
  const struct {
    std::size_t figures;
    bool one_at_a_time;
    const char* shown;
    const char* current;
  } cases[] = {
      {0, true, R"("none")", "null"},
      {2, false, R"("all")", "null"},
      {2, true, R"("one at a time")", "2"},
  };
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context);
  for (const auto& c : cases) {
    page.figures.clear();
    for (std::size_t i = 0; i < c.figures; ++i) page.figures.push_back(figure("Figure " + std::to_string(i + 1)));
    // Counts from 0, while "current" counts from 1: selection 1 is reported as 2. The selection
    // stays set in the row without figures, where it must be ignored.
    page.selected_figure = 1;
    // How the figures were drawn is known only from the previous frame's record, so the test
    // writes it there.
    app->previous_regions.figures_one_at_a_time = c.one_at_a_time;
    const velk::Json report = state_report(*app, kScreen);
    EXPECT_EQ(text_at(report, "/figures/shown"), c.shown) << c.figures;
    EXPECT_EQ(text_at(report, "/figures/current"), c.current) << c.figures;
    EXPECT_EQ(text_at(report, "/figures/count"), std::to_string(c.figures));
  }
  expect_members(state_report(*app, kScreen), {
      {"/figures/items/1", R"({"index":2,"title":"Figure 2","kind":"path","caption":"caption"})"},
      {"/enlarged", "null"},
  });
  // Also counted from 0, so this is the second of the two figures the last case left behind.
  app->enlarged_figure = 1;
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/enlarged"),
            R"({"index":2,"of":2,"title":"Figure 2","caption":"caption"})");
  // Equal to the number of figures and so one past the last: it is reported as nothing enlarged.
  app->enlarged_figure = 2;
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/enlarged"), "null");
}

// A rectangle is reported as left, top, width and height, each scaled and then rounded by itself.
// The last row proves it: a top of 2.5 gives 3 and a bottom of 5 stays 5, yet the height is 3.0,
// from 2.5, and not the 2 between the rounded edges. A small negative value such as -0.2 keeps its
// sign as -0.0.
TEST(StateReportRects, PhysicalPixelsRoundedHalfAwayFromZero) {
  const struct {
    float pixels_per_point;
    Rect rect;
    const char* text;
  } cases[] = {
      {1.5f, {10.2f, 20.5f, 110.2f, 60.5f}, "[15.0,31.0,150.0,60.0]"},
      {2.0f, {1.25f, 0.0f, 11.25f, 10.0f}, "[3.0,0.0,20.0,20.0]"},
      {1.0f, {-0.2f, 0.4f, 9.8f, 10.4f}, "[-0.0,0.0,10.0,10.0]"},
      {1.0f, {-2.5f, 2.5f, 0.0f, 5.0f}, "[-3.0,3.0,3.0,3.0]"},
  };
  auto app = new_app();
  for (const auto& c : cases) {
    // Assigning the whole map drops the region of the case before.
    app->previous_regions.regions = {{"ask_box", c.rect}};
    const velk::Json report = state_report(*app, {1320, 860, c.pixels_per_point});
    EXPECT_EQ(text_at(report, "/rects/ask_box"), c.text) << c.pixels_per_point;
  }
}

// Names are compared as text, not as numbers: "result:10" comes before "result:2" because "1"
// sorts before "2". Without regions the member is an empty object, not null.
TEST(StateReportRects, NamesInByteOrder) {
  auto app = new_app();
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/rects"), "{}");
  for (const char* name : {"result:2", "ask_box", "result:10", "about_button"}) {
    app->previous_regions.regions[name] = {0, 0, 1, 1};
  }
  EXPECT_EQ(keys(state_report(*app, kScreen)["rects"]),
            (std::vector<std::string>{"about_button", "ask_box", "result:10", "result:2"}));
}

TEST(StateReportScroll, EachScrollAreaInPixelsWithItsBar) {
  auto app = new_app();
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/scroll"), "{}");
  // The offset is recorded before the view of the same area, so remember_scroll_view must leave it
  // in place: 80 times 1.25 gives the 100.0 below.
  remember_scroll(app->previous_regions, "page", 80);
  // At 1.25 pixels per point the left edge 10 gives 12.5 and so 13, the width 490 gives 612.5 and
  // so 613, and the content height 520 gives 650.
  remember_scroll_view(app->previous_regions, "page", {{10, 100, 500, 300}, 520, true});
  // No offset was recorded for this area, so 0.0 is reported. It also comes out ahead of "page",
  // although it was recorded later.
  remember_scroll_view(app->previous_regions, "answer", {{20, 110, 480, 190}, 64, false});
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/scroll"),
            R"({"answer":{"visible":[25.0,138.0,575.0,100.0],"content":80.0,"offset":0.0,"bar":false},)"
            R"("page":{"visible":[13.0,125.0,613.0,250.0],"content":650.0,"offset":100.0,"bar":true}})");
}

// Rows that were not visible are dropped and the rest are sorted by their top edge. The two rows
// at 20 keep the order they were recorded in, and -0.0 sorts before 0.0 although it was recorded
// after it. "open", "selected" and "expanded" appear only on the rows that set them.
TEST(StateReportNavigation, RowsOnScreenTopToBottom) {
  auto app = new_app();
  ScreenItem topic = item("topic", "Energy", 60);
  topic.expanded = true;
  ScreenItem selected = item("capability", "Kinetic energy", 20);
  selected.id = "corvel/kinetic_energy";
  selected.selected = true;
  ScreenItem overview = item("overview", "Corvel", 20);
  overview.id = "corvel";
  app->previous_regions.items = {
      topic, item("capability", "Out of view", -40, false), selected, overview, item("capability", "Plus zero", 0.0f),
      item("capability", "Minus zero", -0.0f),
  };
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/navigation"),
            R"({"shown":true,"rows":[)"
            R"({"kind":"capability","text":"Minus zero"},{"kind":"capability","text":"Plus zero"},)"
            R"({"kind":"capability","text":"Kinetic energy","open":"corvel/kinetic_energy","selected":true},)"
            R"({"kind":"overview","text":"Corvel","open":"corvel"},)"
            R"({"kind":"topic","text":"Energy","expanded":true}]})");
}

// Automatic shows the list from a width of 900 on, so 899.5 is still too narrow; Shown and Hidden
// hold at any width tried here. Search text empties the rows but leaves "shown" true, and text of
// only spaces and tabs counts as no search.
TEST(StateReportNavigation, ShownByTheSettingAndTheWidth) {
  const struct {
    Navigation setting;
    float width;
    const char* search;
    const char* shown;
    std::size_t rows;
  } cases[] = {
      {Navigation::Automatic, 899.5f, "", "false", 0},
      {Navigation::Automatic, 900.0f, "", "true", 1},
      {Navigation::Hidden, 1320.0f, "", "false", 0},
      {Navigation::Shown, 300.0f, "", "true", 1},
      {Navigation::Shown, 1320.0f, " \t ", "true", 1},
      {Navigation::Shown, 1320.0f, "energy", "true", 0},
  };
  auto app = new_app();
  app->previous_regions.items = {item("overview", "Corvel", 0)};
  for (const auto& c : cases) {
    app->navigation = c.setting;
    app->search_text = c.search;
    const velk::Json report = state_report(*app, {c.width, 860, 1});
    EXPECT_EQ(text_at(report, "/window/navigation"), c.shown) << c.width;
    EXPECT_EQ(text_at(report, "/navigation/shown"), c.shown) << c.width;
    EXPECT_EQ(report["navigation"]["rows"].size(), c.rows) << c.width << " '" << c.search << "'";
  }
}

TEST(StateReportSearch, ResultsMarkTheSelectedEntry) {
  // index_entry_json takes a position counted from 0 and writes it counted from 1, so 2 becomes 3.
  SearchHit ohm = hit("ohm", "Ohm's law");
  EXPECT_EQ(velk::write_json(index_entry_json(ohm, 2)),
            R"({"index":3,"name":"Ohm's law","model":"Corvel","topic":"Topic","open":"corvel/ohm"})");

  auto app = new_app();
  // Blank text is reported exactly as typed, but finds nothing.
  app->search_text = "  ";
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/search"), R"({"text":"  ","results":[]})");

  app->search_text = "energy";
  // Counted from 0, so it marks results[1], the entry whose written index is 2.
  app->search_selection = 1;
  velk::Json results = state_report(*app, kScreen)["search"]["results"];
  // An ASSERT, because entries 0 to 2 are read below and the test cannot go on without them.
  ASSERT_GT(results.size(), 2u);
  EXPECT_LE(results.size(), 60u);
  EXPECT_EQ(keys(results[1]), (std::vector<std::string>{"index", "name", "model", "topic", "open", "selected"}));
  EXPECT_EQ(velk::write_json(results[1]["index"]), "2");
  // Entries that are not selected lack the member; it is never written as false. The neighbours on
  // both sides are checked.
  EXPECT_EQ(results[0].find("selected"), nullptr);
  EXPECT_EQ(results[2].find("selected"), nullptr);

  // One past the last entry, so no entry may be marked.
  app->search_selection = results.size();
  results = state_report(*app, kScreen)["search"]["results"];
  for (const velk::Json& entry : results.as_array()) EXPECT_EQ(entry.find("selected"), nullptr);
}

// A reading that was not answered is a "closest match" with its message, null if that is empty.
// Where the page already shows a refusal with the same text, apart from outer white space, the
// message is null; a different refusal, "Give m" against "Give v", leaves it in. A page that is
// one of the alternatives is the user's own choice and gets neither label nor message.
TEST(StateReportReading, StatusMessageAndChoice) {
  const struct {
    bool own;  // the page is the question's own reading, not one of its alternatives
    bool answered;
    const char* outcome;
    const char* message;
    std::optional<std::string> refusal_shown;
    const char* status;
    const char* your_choice;
    const char* message_text;
  } cases[] = {
      {true, true, "SOLVED", "done", std::nullopt, R"("read as")", "false", "null"},
      {true, false, "NEEDS_INPUT", "Give v", std::nullopt, R"("closest match")", "false", R"("Give v")"},
      {true, false, "AMBIGUOUS", "", std::nullopt, R"("closest match")", "false", "null"},
      {true, false, "", "x", std::nullopt, R"("closest match")", "false", R"("x")"},
      {true, false, "MISSING_INPUT", "Give v", " Give v\n", R"("read as")", "false", "null"},
      {true, false, "NEEDS_INPUT", "Give v", "Give m", R"("closest match")", "false", R"("Give v")"},
      {false, false, "NEEDS_INPUT", "Give v", std::nullopt, R"("read as")", "true", "null"},
  };
  WindowContext context;
  auto app = new_app();
  CapabilityPage& page = open_page(*app, context);
  app->last_question = "how fast";
  // Ties the reading to one page. It is reported only while that page is open, as the last check
  // shows with another path.
  app->reading_path = PagePath{"corvel", "kinetic_energy"};
  for (const auto& c : cases) {
    QuestionReading reading;
    reading.hit = c.own ? hit("kinetic_energy", "Kinetic energy") : hit("density", "Density");
    // For an alternative, the open page and the question's own hit change places. The other
    // readings leave out the open page and start with "corvel/density" in both cases.
    reading.alternatives = {c.own ? hit("density", "Density") : hit("kinetic_energy", "Kinetic energy"),
                            hit("ohm", "Ohm's law")};
    // A trailing ".0" is cut off, so "3.0" gives "3" and "-2.0" gives "-2". "3.50" does not end
    // that way, and ".0" stays whole because nothing would be left of it.
    reading.inputs = {{"m", "3.0", "kg"}, {"v", "-2.0", "m/s"}, {"h", "3.50", "m"}, {"t", ".0", "s"}};
    reading.answered = c.answered;
    reading.outcome = c.outcome;
    reading.message = c.message;
    app->reading = reading;
    // The page is shared by all cases, so a refusal from the case before must not remain.
    page.result.reset();
    if (c.refusal_shown) {
      page.result = refused_result();
      page.result->message = *c.refusal_shown;
    }
    const velk::Json report = state_report(*app, kScreen);
    // The values were read for the question's own hit, so an alternative lists none of them.
    const std::string values = c.own ? R"([{"symbol":"m","value":"3","unit":"kg"},{"symbol":"v","value":"-2",)"
                                       R"("unit":"m/s"},{"symbol":"h","value":"3.50","unit":"m"},)"
                                       R"({"symbol":"t","value":".0","unit":"s"}])"
                                     : "[]";
    expect_members(report, {
        {"/reading/question", R"("how fast")"},
        {"/reading/status", c.status},
        {"/reading/capability", R"("Translational kinetic energy")"},
        {"/reading/your_choice", c.your_choice},
        {"/reading/message", c.message_text},
        {"/reading/other_readings/0/index", "1"},
        {"/reading/other_readings/0/open", R"("corvel/density")"},
        {"/reading/other_readings/1/open", R"("corvel/ohm")"},
        {"/reading/other_readings/2", "absent"},
    });
    EXPECT_EQ(text_at(report, "/reading/values"), values) << c.outcome << " " << c.message;
  }

  // A capability opened from the navigation list is not the question's.
  app->reading_path = PagePath{"corvel", "density"};
  EXPECT_EQ(text_at(state_report(*app, kScreen), "/reading"), "null");
}

}}  // namespace
}  // namespace telmor
