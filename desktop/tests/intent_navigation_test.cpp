// Searching, choosing a result or a reading by its number, and opening this model or one of its
// capabilities by words.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "intent/navigation.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::reply_to;
using intent_test::words_of;
using intent_test::Rows;
using intent_test::home_screen;

// Phrases are tested in two ways: most go through reply_to for the full reply on a given screen,
// while others call one recogniser directly with the words. The direct calls show what that
// recogniser declines, which the full reply would hide because another one may still read the
// phrase. Several tests join two clauses, where the second is read against the screen predicted
// after the first. This helper runs a table of rows against one screen and names the phrase that
// fails.
void expect_replies(const Rows& rows, const ScreenContext& context) {
  for (const auto& [phrase, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
}

TEST(IntentNavigation, SearchesTakeTheWordsAfterTheirVerb) {
  // "search for" with nothing after it is still a search, with no words. The article in "the
  // resistors" and the closing question mark are dropped, capitals stay, and an "about" inside the
  // search words is kept.
  const Rows rows = {{"search for", "[search]"},
                     {"look up the resistors", "[search resistors]"},
                     {"find me resistance ?", "[search resistance]"},
                     {"is there anything about Lenses", "[search Lenses]"},
                     {"search for lenses about light", "[search lenses about light]"}};
  for (const auto& [phrase, reply] : rows) {
    // std::get throws when the phrase was not recognised, so such a row ends the test. The actions
    // are wrapped in a plan without a sentence to be written out in the same form as a full reply.
    EXPECT_EQ(intent_test::reply_of(IntentPlan{std::get<Recognised>(recognise_search(words_of(phrase))).actions, {}}),
              reply)
        << phrase;
  }
  // "find me resistance" is a search above; without "me" this recogniser leaves the phrase to
  // others.
  EXPECT_TRUE(std::holds_alternative<NotRecognised>(recognise_search(words_of("find resistance"))));
}

TEST(IntentNavigation, AResultOrAReadingIsChosenByItsNumber) {
  ScreenContext results = home_screen();
  results.search_results = {{"Kinetic energy", "corvel/kinetic_energy"}, {"Thin lens", "corvel/thin_lens"}};
  // "last" is resolved against the list, here to 2. Positions start at 1, so 0 is out of range
  // like 3 and does not wrap round.
  expect_replies({{"pick the second result", "[choose 2]"},
                  {"choose the last one", "[choose 2]"},
                  {"pick the third result", "there are 2 search results, not 3"},
                  {"select result 0", "there are 2 search results, not 0"}},
                 results);
  ScreenContext readings = home_screen();
  readings.other_readings = {"Momentum"};
  readings.reading_shown = true;
  // With a single other reading, "the other reading" needs no number. "use the reading" gives
  // neither a number nor "other", so it is answered with a question that lists the names.
  expect_replies({{"the other reading", "[reading 1]"},
                  {"the second reading", "there are 1 other readings, not 2"},
                  {"use the reading", "which reading: Momentum"}},
                 readings);
  // The closest readings can be chosen by number too, with no other reading set on this screen.
  ScreenContext closest = home_screen();
  closest.closest_readings = {"Work", "Power"};
  EXPECT_EQ(reply_to("choose the second one", closest), "[reading 2]");
  expect_replies({{"pick the first result", "there are no search results (search first)"},
                  {"the second reading", "no other reading is on screen (ask a question first)"}},
                 home_screen());
  // Naming results or readings that are not there gives a sentence saying what to do first. "one"
  // names neither, so with no list on screen the phrase is declined.
  EXPECT_TRUE(std::holds_alternative<NotRecognised>(
      recognise_alternative_choice(words_of("choose the third one"), home_screen())));
}

TEST(IntentNavigation, ASearchIsPredictedSoThatAChoiceReadsItsResults) {
  EXPECT_EQ(reply_to("search for optics and choose the second", home_screen()), "[search optics, choose 2]");
  // "last" becomes 4 because the predicted search finds four capabilities for optics; a change in
  // what the search finds changes this number.
  EXPECT_EQ(reply_to("search for optics and choose the last", home_screen()), "[search optics, choose 4]");
  // The thin lens is the one capability about lenses: there is no second to choose.
  EXPECT_EQ(reply_to("search for lenses and choose the second", home_screen()), "there are 1 search results, not 2");
  EXPECT_EQ(reply_to("search for lens and choose the first", home_screen()), "[search lens, choose 1]");
  // The misspelt word still finds a result, and the plan keeps it as typed.
  EXPECT_EQ(reply_to("search for lense and choose the first", home_screen()), "[search lense, choose 1]");
  // The choice opens the page, so a value can be set on it in the same phrase.
  EXPECT_EQ(reply_to("open the thin lens and set f to 20 cm", home_screen()),
            "[open corvel/thin_lens, set f 20 cm]");
}

TEST(IntentNavigation, OpenNamesThisModelOrACapability) {
  // The model's name alone opens the model, other words are matched against capabilities. An
  // unknown name is refused with a sentence that quotes it without its article.
  expect_replies({{"open corvel", "[open corvel]"},
                  {"go to the Corvel model", "[open corvel]"},
                  {"open the thin lens", "[open corvel/thin_lens]"},
                  {"open gravitational potential energy", "[open corvel/gravitational_pe]"},
                  {"open the zorblax", "no capability matches \"zorblax\" (try search)"}},
                 home_screen());
  // Words such as "app", "page" and "it" name no capability. They have to be declined, because a
  // "no capability matches" error would end the phrase before another recogniser could read it.
  for (const char* phrase : {"open the app", "go to the page", "open it bigger", "show it fullscreen"}) {
    EXPECT_TRUE(std::holds_alternative<NotRecognised>(recognise_open(words_of(phrase), {}))) << phrase;
  }
}

TEST(IntentNavigation, ACloseCallSearchesAndAsksToChoose) {
  // The plan is taken apart here instead of compared as one string, since the sentence lists
  // matching capabilities that this test does not fix; its beginning and its end are checked.
  const IntentResult result = interpret_phrase("open energy", intent_test::state_of(home_screen()));
  const auto& plan = std::get<IntentPlan>(result);
  ASSERT_EQ(plan.actions.size(), 1u);
  EXPECT_EQ(plan.actions[0], Action(Search{"energy"}));
  // Must be an ASSERT: the lines below dereference the optional sentence.
  ASSERT_TRUE(plan.say);
  EXPECT_EQ(plan.say->rfind("Several capabilities match \"energy\": ", 0), 0u) << *plan.say;
  EXPECT_NE(plan.say->find(". The search shows them; say \"choose 1\" (or another number)."), std::string::npos);
}

TEST(IntentNavigation, LaterSymbolsPreferACapabilityWithThoseInputs) {
  // "acceleration" alone fits several capabilities about equally; only some of them have a v0.
  const std::string alone = reply_to("open acceleration", home_screen());
  EXPECT_EQ(alone.rfind("[search acceleration] Several capabilities match", 0), 0u) << alone;
  // The second clause helps to decide the first: "set v0" favours a capability with a v0 input, so
  // the page opens directly and no search is offered. The phrase gives no unit, so the input's own
  // m/s is used.
  EXPECT_EQ(reply_to("open acceleration and set v0 to 2", home_screen()), "[open corvel/velocity_time, set v0 2 m/s]");
}

}}  // namespace
}  // namespace telmor
