// Questions that the screen answers in one sentence: where the user is, the theme, and the values
// of the open page, on synthetic screens and on this model's capabilities.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "intent/screen_questions.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::reply_to;
using intent_test::Rows;

// A solved page that the tests copy and then change. The count has an empty unit, so the sentences
// are also checked without one.
ScreenContext energy_screen() {
  ScreenContext context;
  context.view = "capability";
  context.model_id = "corvel";
  context.open_capability = "corvel/kinetic_energy";
  context.path_names = {"Motion", "Kinetic energy"};
  context.inputs = {intent_test::field("m", "mass", "3", "kg"), intent_test::field("n", "count", "2", "")};
  context.answer_values = {{"KE", "kinetic energy", "24", "J"}};
  return context;
}

// The replies go through reply_to, so the context is first written as a state report and then
// interpreted. A reply that starts with "[]" is a plan that says something and carries no action.
void expect_replies(const Rows& rows, const ScreenContext& context) {
  for (const auto& [phrase, reply] : rows) EXPECT_EQ(reply_to(phrase, context), reply) << phrase;
}

// On the home page the reply is a fixed name; on a capability page it is the path joined with " /
// ". The home context leaves the theme at its default, which is dark, so the light one has to be
// set.
TEST(IntentScreenQuestion, WhereTheUserIsAndWhichTheme) {
  ScreenContext home;
  home.view = "model";
  expect_replies({{"where am i", "[] On screen: the home page."},
                  {"what is on screen?", "[] On screen: the home page."},
                  {"what is the theme", "[] The dark theme."},
                  {"what mode", "[] The dark theme."}},
                 home);
  ScreenContext light = energy_screen();
  light.dark = false;
  expect_replies({{"where am i", "[] On screen: Motion / Kinetic energy."},
                  {"tell me where am i", "[] On screen: Motion / Kinetic energy."},
                  {"what is this page", "[] On screen: Motion / Kinetic energy."},
                  {"what is the theme", "[] The light theme."}},
                 light);
}

// An answer value "is" its number, while an input "is set to" its number, which tells the user
// what can be changed. Either the symbol or words of the meaning will do.
TEST(IntentScreenQuestion, ValuesOfTheAnswerAndInputsAreSaid) {
  expect_replies({{"what is the answer", "[] Kinetic energy KE is 24 J."},
                  {"what is it", "[] Kinetic energy KE is 24 J."},
                  {"what is KE", "[] Kinetic energy KE is 24 J."},
                  {"show me the kinetic energy", "[] Kinetic energy KE is 24 J."},
                  {"what is m", "[] m (mass) is set to 3 kg."},
                  {"how big is the count", "[] n (count) is set to 2."}},
                 energy_screen());
  ScreenContext two = energy_screen();
  // Now "energy" fits two values. The reply asks which one is meant, as a plan and not as an
  // error, and names each with its symbol.
  two.answer_values.push_back({"PE", "potential energy", "10", "J"});
  EXPECT_EQ(reply_to("what is the energy", two), "[] Which one: kinetic energy (KE), potential energy (PE)?");
  // The answer is refused but the old value of 24 J is still in the context. The replies must give
  // the reason and not that number.
  ScreenContext refused = energy_screen();
  refused.answer_state = "refused";
  refused.answer_message = "the speed is below zero.";
  expect_replies({{"what is the answer", "[] There is no number: the speed is below zero."},
                  {"what is KE", "[] There is no kinetic energy now: the speed is below zero."},
                  {"what is the kinetic energy", "[] There is no kinetic energy now: the speed is below zero."}},
                 refused);
  // With the values gone as well, the sentence says "for these inputs" where it said "now", and it
  // still names the quantity.
  refused.answer_values.clear();
  EXPECT_EQ(reply_to("what is the kinetic energy", refused),
            "[] There is no kinetic energy for these inputs: the speed is below zero.");
}

TEST(IntentScreenQuestion, OtherQuestionsGoOn) {
  // A sum, an equation, a question off the capability page and no subject are no screen questions.
  ScreenContext home;
  home.view = "model";
  for (const auto& [phrase, context] : std::vector<std::pair<std::string, ScreenContext>>{
           {"what is 3 + 4", energy_screen()},
           {"what is x = 2", energy_screen()},
           {"what is shown", energy_screen()},
           {"where am i now", energy_screen()},
           {"what is KE", home}}) {
    // The recogniser is called directly, because a full interpretation might answer the phrase in
    // another way. NotRecognised leaves the phrase to other readings.
    EXPECT_TRUE(std::holds_alternative<NotRecognised>(
        recognise_screen_question(intent_test::words_of(phrase), context)))
        << phrase;
  }
}

TEST(IntentScreenQuestion, TheQuestionsWorkOnThisModelsCapabilities) {
  // The inputs come from the capability's worked example, and "height" alone is enough to find a
  // longer meaning.
  const ScreenContext pe = intent_test::capability_screen("gravitational_pe");
  expect_replies({{"what is m", "[] m (mass) is set to 2 kg."},
                  {"what is the height", "[] h (height above the reference level) is set to 5 m."}},
                 pe);
  ScreenContext solved = pe;
  // The value is planted, not computed; it agrees with 2 kg × 9.8 m/s² × 5 m = 98 J.
  solved.answer_values = {{"U", "gravitational potential energy", "98", "J"}};
  expect_replies({{"what is the answer", "[] Gravitational potential energy U is 98 J."},
                  {"how much is the potential energy", "[] Gravitational potential energy U is 98 J."}},
                 solved);
}

// The first letter is put in upper case even when it takes more than one byte, as in "Énergie".
// Without a meaning the sentence starts with the symbol, whose case is kept, and an empty unit
// leaves no blank before the full stop.
TEST(IntentScreenQuestion, AValueIsDescribedWithItsMeaningFirst) {
  const std::vector<std::pair<ScreenAnswerValue, std::string>> rows = {
      {{"KE", "kinetic energy", "24", "J"}, "Kinetic energy KE is 24 J."},
      {{"n", "", "3", ""}, "n is 3."},
      {{"E", "énergie", "1", "J"}, "Énergie E is 1 J."},
  };
  for (const auto& [value, sentence] : rows) EXPECT_EQ(describe_value(value), sentence);
}

}}  // namespace
}  // namespace telmor
