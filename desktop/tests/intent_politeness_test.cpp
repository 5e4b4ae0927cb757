// Courtesy words, refused requests and the two question tests.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "intent/help.h"
#include "intent/politeness.h"
#include "intent/tokens.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::text_of;
using intent_test::words_of;

// Courtesy is cut from both ends, but not where it carries the command: "show me" and a lone "for
// me" stay, while "do it for me" loses its last two words. "next" goes before a command and stays
// when it is alone or before "figure". A phrase of nothing but filler becomes empty.
TEST(IntentPoliteness, CourtesyWordsAreStrippedAroundTheCommand) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"please can you open ohm please", "open ohm"},
      {"thank you", "thank"},
      {"open ohm thank you", "open ohm"},
      {"show me", "show me"},
      {"help me", "help me"},
      {"give it to me", "give it to"},
      {"do it for me", "do it"},
      {"for me", "for me"},
      {"next figure", "next figure"},
      {"next", "next"},
      {"next , open ohm", "open ohm"},
      {"next open ohm", "open ohm"},
      {", , open ohm", "open ohm"},
      {"then and now", ""},
      {"Please could you double v thanks !", "double v"},
      {"I would like to search for pendulum", "search for pendulum"},
      {"tell me", "tell me"},
      {"please", ""},
  };
  for (const auto& [phrase, left] : rows) EXPECT_EQ(text_of(strip_politeness(words_of(phrase))), left) << phrase;
}

TEST(IntentPoliteness, RequestsOutsideTheProgramAreRefusedByTheirFirstSuchWord) {
  // The help text is taken from help_text(), so a change of its wording does not break these rows;
  // the sentence before it is fixed here.
  const std::string tail =
      " is not something this app does: it computes and shows, offline, and changes nothing on the computer. " +
      std::string(help_text());
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"send the answer to my teacher", "\"send\"" + tail},
      {"please E-mail it", "\"E-mail\"" + tail},
      {"Print and then delete it", "\"Print\"" + tail},
  };
  for (const auto& [phrase, sentence] : rows) {
    // The refusal quotes the word as typed, capitals and hyphen included.
    EXPECT_EQ(refuse_out_of_scope(phrase_tokens(phrase)), phrase_error(sentence)) << phrase;
  }
  // A phrase with no such word comes back as not recognised, which is not an error.
  EXPECT_EQ(refuse_out_of_scope(phrase_tokens("open kinetic energy")), not_recognised());
}

// Both conditions must hold. "A 3 kg ball moves at 4 m/s." has two quantities and no question,
// "what is 10% of the answer" has a question word and one quantity, and both give false.
TEST(IntentPoliteness, EarlyQuestionsNeedTwoStatedQuantitiesAndAQuestionWord) {
  const std::vector<std::pair<std::string, bool>> rows = {
      {"A 3 kg ball moves at 4 m/s. What is its kinetic energy?", true},
      {"what is 10% of the answer", false},
      {"A 3 kg ball moves at 4 m/s.", false},
      {"a two kilo ohm and a three kilo ohm resistor: what is the total", true},
      {"set m to 3 kg and v to 4 m/s", false},
      {"How long does a 2 kg mass on a 3 N/m spring take to swing?", true},
      {"", false},
  };
  for (const auto& [phrase, early] : rows) EXPECT_EQ(is_early_question(phrase_tokens(phrase)), early) << phrase;
}

// A question mark does not decide: "fast, is it ?" is no question, while "a ball falls 5 m" counts
// as one without any mark. A plain assignment such as "R1 = 5" stays a command, but a formula
// followed by "for R1 = 5" is a question.
TEST(IntentPoliteness, QuestionsAreToldFromCommands) {
  const std::vector<std::pair<std::string, bool>> rows = {
      {"what is the value on screen", false},
      {"R1 = 5", false},
      {"V = I R for R1 = 5", true},
      {"how fast does it go ?", true},
      {"fast, is it ?", false},
      {"why is the sky blue", true},
      {"open kinetic energy", false},
      {"a ball falls 5 m", true},
      {"show the figure for a 3 kg ball", false},
      {"", false},
  };
  for (const auto& [phrase, question] : rows) EXPECT_EQ(looks_like_question(phrase_tokens(phrase)), question) << phrase;
}

}}  // namespace
}  // namespace telmor
