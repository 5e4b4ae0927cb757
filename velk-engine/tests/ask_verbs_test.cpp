// Question and decision verbs, and pack phrases as word lists.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "ask/readings.h"
#include "ask/verbs.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

TEST(QuestionVerbs, AskedClauseAndWords) {
  struct Row {
    const char* question;
    std::size_t start, end;
    std::vector<std::string> asked;
  };
  const std::vector<Row> rows = {
      {"How far does it travel?", 0, 5, {"far"}},
      {"Find the speed. What is the time?", 4, 8, {"time"}},
      {"Is the energy 24 J?", 0, 5, {}},
      {"Kinetic energy of a 3 kg ball at 4 m/s?", 0, 12, {"kinetic", "energy"}},
      {"Calculate the final speed", 0, 4, {"final", "speed"}},
      // "state" is the last question verb: nothing follows it.
      {"What is the pressure of the gas in its final state?", 10, 11, {}},
      // A comma does not end the clause, but it ends a value phrase before its first word.
      {"What, then, is the mass", 0, 7, {}},
      {"", 0, 0, {}},
      {"3 kg?", 0, 2, {}},
      // A question verb after its subject or an auxiliary is the clause's own verb.
      {"How much heat does it give to the cold reservoir?", 0, 10, {"heat"}},
      {"What work must they give up?", 0, 6, {"work"}},
      {"Give the speed of the car", 0, 6, {"speed"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const std::vector<QuestionToken> tokens = tokenize_question(row.question);
    EXPECT_EQ(question_verb(tokens), (TokenRange{row.start, row.end}));
    EXPECT_EQ(decision_verb(tokens), row.asked);
  }
}

TEST(QuestionVerbs, AMemoFindsTheSameClauseOnlyForItsOwnTokens) {
  const std::vector<QuestionToken> first = tokenize_question("A 2 kg ball falls. Find the speed. What is the time?");
  const std::vector<QuestionToken> second = tokenize_question("How far does it travel?");
  const TokenRange first_clause = question_verb(first);
  const TokenRange second_clause = question_verb(second);
  const std::span<const QuestionToken> all(first);
  {
    QuestionVerbMemo memo(first);
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(question_verb(first), first_clause);
      // Other tokens, or a part of these, are read as they stand.
      EXPECT_EQ(question_verb(second), second_clause);
      EXPECT_EQ(question_verb(all.first(8)), question_verb(std::vector<QuestionToken>(first.begin(), first.begin() + 8)));
    }
    QuestionVerbMemo inner(second);
    EXPECT_EQ(question_verb(second), second_clause);
    EXPECT_EQ(question_verb(first), first_clause);
  }
  EXPECT_EQ(question_verb(first), first_clause);
}

TEST(QuestionVerbs, Tables) {
  EXPECT_EQ(question_verbs.front(), "how");
  EXPECT_EQ(question_verbs.back(), "determine");
  EXPECT_EQ(decision_openings.front(), "verify");
  EXPECT_EQ(decision_openings[25], "for");
  EXPECT_EQ(decision_openings.back(), "three");
  EXPECT_TRUE(is_question_verb("estimate"));
  EXPECT_FALSE(is_question_verb("What"));  // compared as lower-case text
}

TEST(PhraseWords, HyphensAndUnderscoresAreBlanks) {
  EXPECT_EQ(phrase_words("free-fall acceleration"), phrase_words("free fall acceleration"));
  EXPECT_EQ(phrase_words("free-fall acceleration"), (std::vector<std::string>{"free", "fall", "acceleration"}));
  EXPECT_EQ(phrase_words("kind_tags"), (std::vector<std::string>{"kind", "tags"}));
  EXPECT_EQ(phrase_words("Snell's Law"), (std::vector<std::string>{"snells", "law"}));

  const std::vector<std::string> words = {"a", "round", "trip", "of", "travel"};
  EXPECT_TRUE(phrase_occurs("round trip", words));
  EXPECT_TRUE(phrase_occurs("travel", words));
  EXPECT_FALSE(phrase_occurs("trip round", words));
  EXPECT_FALSE(phrase_occurs("", words));
  EXPECT_FALSE(phrase_occurs("-", words));
  EXPECT_FALSE(phrase_occurs("travel far", words));
}

// Plain phrases are read without tokens; a trailing "." sends the same words through them.
TEST(PhraseWords, PlainPhrasesReadAsTheirTokensRead) {
  std::string many;
  for (int i = 0; i < 450; ++i) many += "Ab ";
  for (const std::string phrase : {"Air  resistance", " driver's seat ", "X-RAY_beam", "", many.c_str()}) {
    EXPECT_EQ(phrase_words(phrase), phrase_words(phrase + ".")) << phrase;
  }
}

// A phrase whose first word is none of the words is refused before its words are read: the
// answer is the one the word lists give, for phrases of every shape.
TEST(PhraseWords, OccursAsTheWordListsSay) {
  const std::vector<std::vector<std::string>> word_lists = {
      {"a", "round", "trip", "of", "travel"}, {"free", "fall", "acceleration"}, {"snells", "law"}, {}, {"x", "2"}};
  const char* phrases[] = {"round trip", "Round TRIP", "free-fall", "free_fall acceleration", "-fall", "  trip",
                           "Snell's law", "snells law", "x2", "x 2", "X", "fall_", "__", "travel.", "",
                           "\u03b8 angle", "round\ttrip"};
  for (const auto& words : word_lists) {
    for (const char* phrase : phrases) {
      const bool occurs = words_occur(phrase_words(phrase), words);
      EXPECT_EQ(phrase_occurs(phrase, words), occurs) << phrase;
      if (occurs) {
        EXPECT_TRUE(phrase_may_occur(phrase, words)) << phrase;
      }
    }
  }
}

}}  // namespace
}  // namespace velk
