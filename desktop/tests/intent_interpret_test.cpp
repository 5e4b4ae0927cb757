// Whole phrases against a synthetic state report: the empty phrase, courtesy alone, worded
// questions, refusals, clauses and the screen predicted between them.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "intent/chain.h"
#include "intent/help.h"
#include "intent/interpret.h"
#include "intent/predict.h"
#include "intent_support.h"
#include "velk/json.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::text_of;
using intent_test::words_of;

// State reports written as JSON text are turned into a screen by read_screen_context, and phrases
// are then interpreted, cut into clauses or followed through predict_action, which changes the
// screen as a planned action would. One capability report is shared by several tests whose
// expected values come from its members, so an edit to it reaches them all. The parsing helper
// records a failure for text that does not parse and returns a default value, so the test goes on
// and may report further mismatches.
velk::Json state_of(const char* text) {
  velk::Result<velk::Json> state = velk::parse_json(text);
  EXPECT_TRUE(state.ok()) << text;
  return state.ok() ? *state : velk::Json();
}

// Some members are numbers where the screen holds text: the speed's value 3, the choice 1 and the
// title 7 must be read as "3", "1" and "7". The mass has an empty unit beside a default of kg, and
// a null "about" stands for a closed box.
const char* const kCapabilityState = R"({
  "app": {"version": "1.2.3"}, "window": {"theme": "light"}, "view": "capability",
  "model": {"id": "corvel"},
  "capability": {"name": "Kinetic energy", "open": "corvel/kinetic_energy", "tab": "inputs"},
  "inputs": {"find": {}, "fields": [
    {"symbol": "m", "meaning": "mass", "value": "2", "unit": "", "unit_default": "kg", "type": "number"},
    {"symbol": "v", "meaning": "speed", "value": 3, "unit": "m/s", "unit_default": "m/s", "type": "choice",
     "choices": ["a", 1]}]},
  "answer": {"state": "solved", "message": "", "values": [{"symbol": "KE", "meaning": "kinetic energy",
    "value": "9", "unit": "J"}]},
  "figures": {"items": [{"title": "Energy against speed"}, {"title": 7}], "shown": "one at a time", "current": 2},
  "enlarged": {"index": 1}, "about": null, "search": {"text": "ke", "results": [{"name": "Kinetic energy",
    "open": "corvel/kinetic_energy"}]},
  "reading": {"other_readings": [{"name": "Momentum"}]}, "not_read": null,
  "explanation": {"text": "Half m v squared."}, "rects": {"inputs": [0, 0, 1, 1], "answer": [0, 1, 1, 1]},
  "path": [{"name": "Corvel"}, {"name": "Kinetic energy"}],
  "scroll": {"page": {"visible": [18, 150, 754, 364], "content": 531, "offset": 0, "bar": true}}
})";

// A result that holds a plan gives a marker text instead of a null dereference, so the failed
// comparison shows that no error came back.
std::string error_of(const IntentResult& result) {
  const auto* error = std::get_if<PhraseError>(&result);
  return error != nullptr ? error->sentence : "(no error)";
}

TEST(IntentInterpret, TheScreenIsReadFromTheStateReport) {
  const ScreenContext context = read_screen_context(state_of(kCapabilityState));
  EXPECT_EQ(context.view, "capability");
  EXPECT_FALSE(context.dark);
  EXPECT_EQ(context.model_id, "corvel");
  EXPECT_EQ(context.open_capability, "corvel/kinetic_energy");
  EXPECT_EQ(context.capability_name, "Kinetic energy");
  // The report's "find" is an empty object, so its presence is enough to count as finding.
  EXPECT_TRUE(context.finding);
  ASSERT_EQ(context.inputs.size(), 2u);
  // The empty unit falls back to unit_default, so the mass is expected in kg.
  EXPECT_EQ(context.inputs[0], (ScreenInput{"m", "mass", "2", "kg", "number", {}, true}));
  EXPECT_EQ(context.inputs[1], (ScreenInput{"v", "speed", "3", "m/s", "choice", {"a", "1"}, true}));
  EXPECT_EQ(context.answer_state, "solved");
  EXPECT_EQ(context.answer_values, (std::vector<ScreenAnswerValue>{{"KE", "kinetic energy", "9", "J"}}));
  EXPECT_EQ(context.figure_titles, (std::vector<std::string>{"Energy against speed", "7"}));
  EXPECT_TRUE(context.one_at_a_time);
  EXPECT_EQ(context.current_figure, 2u);
  EXPECT_EQ(context.enlarged_figure, 1u);
  EXPECT_FALSE(context.about_open);
  EXPECT_EQ(context.search_text, "ke");
  EXPECT_EQ(context.search_results, (std::vector<ScreenSearchResult>{{"Kinetic energy", "corvel/kinetic_energy"}}));
  EXPECT_EQ(context.other_readings, (std::vector<std::string>{"Momentum"}));
  EXPECT_TRUE(context.reading_shown);
  EXPECT_EQ(context.explanation, "Half m v squared.");
  // The names are expected in the order the report lists them; sorted names would put "answer"
  // first.
  EXPECT_EQ(context.region_names, (std::vector<std::string>{"inputs", "answer"}));
  EXPECT_EQ(context.app_version, "1.2.3");
  EXPECT_EQ(context.path_names, (std::vector<std::string>{"Corvel", "Kinetic energy"}));
  EXPECT_TRUE(context.tab_shown);
  EXPECT_TRUE(context.page_scrolls);
  // A screen just read has a current answer. The flag is raised later, by predicted actions.
  EXPECT_FALSE(context.answer_stale);
}

TEST(IntentInterpret, MissingOrMistypedMembersReadAsEmpty) {
  // The three reports are no object at all, an array, and an object whose members have the wrong
  // types. Reading them must give defaults, not fail.
  for (const char* text : {"null", "[]", R"({"view": 3, "window": {"theme": 1}, "inputs": {"fields": {}},
                            "figures": {"current": -1}, "enlarged": {"index": 1.5}, "rects": []})"}) {
    const ScreenContext context = read_screen_context(state_of(text));
    // Dark is the default: a missing theme and a theme that is a number both leave it on, while
    // the text "light" in the shared report turns it off.
    EXPECT_TRUE(context.dark) << text;
    EXPECT_TRUE(context.inputs.empty()) << text;
    // A position of -1 here and of 1.5 below is dropped altogether, neither clamped nor rounded to
    // a figure that exists.
    EXPECT_EQ(context.current_figure, std::nullopt) << text;
    EXPECT_EQ(context.enlarged_figure, std::nullopt) << text;
    EXPECT_TRUE(context.region_names.empty()) << text;
    EXPECT_FALSE(context.model_id) << text;
  }
}

TEST(IntentInterpret, PhrasesWithoutACommandGiveTheirSentenceAndTheHelpText) {
  const std::string help(help_text());
  const velk::Json state = state_of(kCapabilityState);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"", "Say what to do. " + help},
      {" \t\u3000", "Say what to do. " + help},
      {"please", "Not understood: \"please\". " + help},
      {"  and then ", "Not understood: \"and then\". " + help},
      {"sing a song", "Not understood: \"sing a song\". " + help},
      {"send the answer to my teacher",
       "\"send\" is not something this app does: it computes and shows, offline, and changes nothing on the "
       "computer. " + help},
      {"open ohm and email the answer",
       "\"email\" is not something this app does: it computes and shows, offline, and changes nothing on the "
       "computer. " + help},
  };
  for (const auto& [phrase, sentence] : rows) EXPECT_EQ(error_of(interpret_phrase(phrase, state)), sentence) << phrase;
}

TEST(IntentInterpret, QuestionsInWordsBecomeOneAskOfTheWholePhrase) {
  // The full stop, the semicolon and "please" stay in the question, since a worded problem is
  // passed on uncut. Only the blanks at both ends go.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"A 3 kg ball moves at 4 m/s. What is its kinetic energy?",
       "A 3 kg ball moves at 4 m/s. What is its kinetic energy?"},
      {"  please, a 3 kg ball moves at 4 m/s; what is its kinetic energy  ",
       "please, a 3 kg ball moves at 4 m/s; what is its kinetic energy"},
      // A word that would refuse the phrase inside a worded problem.
      {"A 2 kg parcel slides off the post at 3 m/s. What is its kinetic energy?",
       "A 2 kg parcel slides off the post at 3 m/s. What is its kinetic energy?"},
      // No command reads it, so the last resort asks it.
      {"how fast does a falling ball go", "how fast does a falling ball go"},
  };
  for (const auto& [phrase, question] : rows) {
    // The state is a default value, so these phrases have to be recognised as questions without
    // help from a screen.
    const IntentResult result = interpret_phrase(phrase, velk::Json());
    // The whole result is compared: one Ask, and std::nullopt for the sentence a plan may carry.
    EXPECT_EQ(result, (IntentResult{IntentPlan{{Ask{question}}, std::nullopt}})) << phrase;
  }
}

TEST(IntentInterpret, ClausesAreCutAtSeparators) {
  // "after that" cuts but "after the rain" does not, so "after" alone is no separator, and "or"
  // does not cut either. A clause left with nothing but courtesy or punctuation is dropped, which
  // is why "please and then , ;" gives no clauses. The question mark inside "what ? is" disappears
  // without cutting.
  const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
      {"double RC , then take a screenshot", {"double RC", "take a screenshot"}},
      {"search for lenses and choose the second", {"search for lenses", "choose the second"}},
      {"set x after that go home", {"set x", "go home"}},
      {"after the rain", {"after the rain"}},
      {"5 , 6", {"5", "6"}},
      {"please and then , ;", {}},
      {"what ? is", {"what is"}},
      {"open it or close it", {"open it or close it"}},
      {"open ohm and please", {"open ohm"}},
  };
  for (const auto& [phrase, clauses] : rows) {
    std::vector<std::string> texts;
    for (const std::vector<PhraseWord>& clause : split_clauses(words_of(phrase))) texts.push_back(text_of(clause));
    EXPECT_EQ(texts, clauses) << phrase;
  }
}

TEST(IntentInterpret, TheChainHasItsFixedOrder) {
  std::vector<std::string_view> names;
  // Order matters where two links could read the same clause: home stands before back, and "go
  // back to the start page" is expected to go home. Comparing the full list makes a new, removed
  // or moved link fail here until its place is written down.
  for (const ChainLink& link : clause_chain()) names.push_back(link.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "help", "quit", "home", "navigation", "theme", "about", "version", "screenshot", "copy", "close",
                       "back", "compute_reset", "tab", "screen_question", "alternative_choice", "relative_change",
                       "set", "figure_command", "scroll", "resize", "wait", "solve_for", "search", "open"}));
}

TEST(IntentInterpret, ActionsPredictTheScreenTheyLeave) {
  // One screen is carried through the whole test, so each step starts from what the steps before
  // it left. Moving or removing a step changes later expectations: the light theme set below is
  // what must still hold after Home.
  ScreenContext context = read_screen_context(state_of(kCapabilityState));
  // Without a unit in the action, the input keeps the one it has: v goes from 3 to 5 and stays in
  // m/s. The old answer no longer belongs to the inputs, so its values are cleared and it is
  // marked stale.
  predict_action(context, Set{"v", "5", std::nullopt});
  EXPECT_EQ(context.inputs[1].value, "5");
  EXPECT_EQ(context.inputs[1].unit, "m/s");
  EXPECT_EQ(context.last_set_input, "v");
  EXPECT_TRUE(context.answer_values.empty());
  EXPECT_TRUE(context.answer_stale);
  // A unit given with the value replaces the current one, here g for kg.
  predict_action(context, Set{"m", "3", "g"});
  EXPECT_EQ(context.inputs[0].unit, "g");
  predict_action(context, Theme{ThemeChoice::Toggle});
  EXPECT_TRUE(context.dark);
  predict_action(context, Theme{ThemeChoice::Light});
  EXPECT_FALSE(context.dark);
  predict_action(context, About{});
  EXPECT_TRUE(context.about_open);
  // The report had figure 1 enlarged and the step before opened the About box; after this step
  // neither may be left.
  predict_action(context, Close{});
  EXPECT_FALSE(context.about_open);
  EXPECT_EQ(context.enlarged_figure, std::nullopt);
  predict_action(context, Enlarge{ItemSelector::number(2)});
  EXPECT_EQ(context.enlarged_figure, 2u);
  predict_action(context, CloseReading{});
  EXPECT_FALSE(context.reading_shown);
  predict_action(context, Choose{5});  // beyond the results: only the list goes
  EXPECT_TRUE(context.search_results.empty());
  EXPECT_EQ(context.view, "capability");

  // Going home drops the capability and its inputs but keeps the model, the version and the theme.
  // The regions become stale because the list read from the report describes the page that was
  // left.
  predict_action(context, Home{});
  EXPECT_EQ(context.view, "model");
  EXPECT_EQ(context.model_id, "corvel");
  EXPECT_FALSE(context.open_capability);
  EXPECT_TRUE(context.inputs.empty());
  EXPECT_EQ(context.app_version, "1.2.3");
  EXPECT_FALSE(context.dark);
  EXPECT_TRUE(context.regions_stale);

  // The model and the capability are joined with a slash into "corvel/kinetic_energy". Home has
  // emptied the inputs, so the prediction must fill them again itself; a later clause can then set
  // a value on the new page.
  predict_action(context, Open{"corvel", std::string("kinetic_energy")});
  EXPECT_EQ(context.view, "capability");
  EXPECT_EQ(context.open_capability, "corvel/kinetic_energy");
  EXPECT_FALSE(context.inputs.empty());
  EXPECT_TRUE(context.answer_stale);
  // Without a capability the action leads to the model's own page, under the id given in the
  // action.
  predict_action(context, Open{"other", std::nullopt});
  EXPECT_EQ(context.view, "model");
  EXPECT_EQ(context.model_id, "other");
}

TEST(IntentInterpret, ASearchPredictsItsResultsAndAChoiceOpensOne) {
  ScreenContext context;
  predict_action(context, Search{"kinetic energy"});
  EXPECT_EQ(context.search_text, "kinetic energy");
  ASSERT_FALSE(context.search_results.empty());
  // rfind with start position 0 can match at the beginning alone, so a result of 0 means that the
  // text starts with "corvel/".
  EXPECT_EQ(context.search_results.front().open.rfind("corvel/", 0), 0u);
  // This must be a copy taken before the choice, because choosing clears the list the text lives
  // in.
  const std::string opened = context.search_results.front().open;
  // Choices count from 1, so this opens the front entry.
  predict_action(context, Choose{1});
  EXPECT_EQ(context.open_capability, opened);
  EXPECT_TRUE(context.search_results.empty());
  EXPECT_TRUE(context.search_text.empty());
}

}}  // namespace
}  // namespace telmor
