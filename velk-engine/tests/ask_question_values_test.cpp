// Stated values: the scan, the words around a value, their score, and the one-to-one placement.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/question_values.h"

namespace velk {

void PrintTo(const ContextWord& w, std::ostream* os) { *os << "(" << w.word << ", " << w.weight << ")"; }

namespace { namespace CORVEL_UNITY_ID {

std::vector<std::string> texts(const StatedValues& scan) {
  std::vector<std::string> out;
  for (const StatedValue& v : scan.values) out.push_back(v.text);
  return out;
}

TEST(StatedValueScan, NumbersUnitsExponentsAndGroups) {
  struct Row {
    const char* question;
    std::vector<std::string> values;
    std::size_t groups;
  };
  const std::vector<Row> rows = {
      {"A 3 kg object moves at 4 m/s.", {"3 kg", "4 m/s"}, 0},
      {"It pulls with 2 kg*m/s^2 for 5", {"2 kg*m/s^2", "5"}, 0},
      // "10^3" is one number; the 2 of "m/s^2" is an exponent, never a value of its own.
      {"A mass of 10^3 kg", {"1e3 kg"}, 0},
      {"A mass of 2 x 10^3 kg at 4 m/s^2", {"2e3 kg", "4 m/s^2"}, 0},
      {"Masses (1, 2) and [3, 4] kg at 5 m/s", {"5 m/s"}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const std::vector<QuestionToken> tokens = tokenize_question(row.question);
    const StatedValues scan = scan_stated_values(tokens);
    EXPECT_EQ(texts(scan), row.values);
    EXPECT_EQ(scan.groups, row.groups);
  }
  const std::vector<QuestionToken> tokens = tokenize_question("3 kg at 4 m/s");
  const StatedValues scan = scan_stated_values(tokens);
  ASSERT_EQ(scan.values.size(), 2u);
  EXPECT_EQ(scan.values[0].dimension, parse_unit("kg")->dimension);
  EXPECT_EQ(scan.values[1].dimension, parse_unit("m/s")->dimension);
  EXPECT_EQ(scan_stated_values(tokenize_question("5 apples")).values.at(0).dimension, Dimension{});
}

TEST(StatedValueScan, MeasureNounsFollowOfRightAfterTheUnit) {
  struct Row {
    const char* question;
    std::vector<std::vector<std::string>> measures;  // of each value in order
  };
  const std::vector<Row> rows = {
      {"250 J of work to extract 1000 J of heat", {{"work"}, {"heat"}}},
      {"2 kg of cold water", {{"cold", "water"}}},
      {"a mass of 3 kg", {{}}},
      {"3 kg of the sand", {{}}},
      // An energy's own noun may follow its unit bare; another value's noun does not.
      {"does 2 kJ work from 9 kJ heat input", {{"work"}, {"heat"}}},
      {"a 5 kg block", {{}}},
      // Without a unit a number measures nothing.
      {"5 of them", {{}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const StatedValues scan = scan_stated_values(tokenize_question(row.question));
    std::vector<std::vector<std::string>> measures;
    for (const StatedValue& v : scan.values) measures.push_back(v.measure);
    EXPECT_EQ(measures, row.measures);
  }
}

TEST(ContextWords, WalkAndWeights) {
  struct Row {
    const char* question;
    std::size_t index;  // the number's token position
    std::size_t extra;
    std::vector<ContextWord> words;
  };
  const std::vector<Row> rows = {
      // "a" and "of" are stop words; "of" still counts as the second word before the value.
      {"a block of mass 3 kg slides", 4, 1, {{"mass", 1.0f}, {"block", 0.8f}, {"slide", 1.5f}}},
      {"3 kg ball rolls down slowly fast", 0, 1, {{"ball", 1.5f}, {"roll", 0.5f}}},
      {"pushes 3 and pulls", 1, 0, {{"push", 1.0f}}},
      {"mass, 3 kg. slides", 2, 1, {}},
      // At most six word tokens before the value.
      {"one two three four five six seven 3", 7, 0,
       {{"seven", 1.0f}, {"six", 1.0f}, {"five", 0.8f}, {"four", 0.8f}, {"three", 0.8f}, {"two", 0.8f}}},
      // Hyphenated words give their pieces with the token's weight.
      {"free-fall height 3", 2, 0, {{"height", 1.0f}, {"free", 1.0f}, {"fall", 1.0f}}},
      // Another number ends the walk; the words of its unit are words like any other.
      {"mass 2 kg then 3 kg", 4, 1, {{"kg", 1.0f}}},
      // An earlier value's measure noun names that value: the walk stops after it.
      {"250 J of work to extract 1000 J of heat", 6, 1, {{"extract", 1.0f}, {"heat", 0.5f}}},
      {"2 kg of cold water at 3 K", 6, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const std::vector<QuestionToken> tokens = tokenize_question(row.question);
    ASSERT_EQ(tokens.at(row.index).kind, TokenKind::Number);
    EXPECT_EQ(context_words(tokens, row.index, row.extra), row.words);
  }
}

TEST(ContextScore, RepeatsCountOnceAndWeightsScale) {
  ReaderIndex index;
  index.vocabulary = {"common", "mass", "rare"};
  index.word_weights = {0.2f, 0.7f, 3.0f};
  const WordSet words = {"common", "mass", "rare", "plain"};
  struct Row {
    std::vector<ContextWord> context;
    float score;
  };
  const std::vector<Row> rows = {
      {{{"mass", 1.0f}, {"other", 1.5f}, {"mass", 1.5f}}, 0.7f},  // the first place counts
      {{{"rare", 0.8f}}, 0.8f * 3.0f},
      {{{"common", 1.0f}}, 0.5f},  // a low weight still counts half
      {{{"plain", 1.5f}}, 1.5f},   // not in the index: factor 1
      {{}, 0.0f},
  };
  for (const Row& row : rows) EXPECT_FLOAT_EQ(context_score(row.context, words, index), row.score);
}

TEST(AssignValues, PairsOnlyWithoutRivalWithinMargin) {
  const float nan = std::nanf("");
  struct Row {
    const char* why;
    ScoreTable table;
    ValuePlacement placement;
  };
  const std::vector<Row> rows = {
      {"empty", {}, {}},
      {"no columns", {{}, {}}, {{}, {0, 1}, {}}},
      {"a zero cell pairs nothing", {{0.0f}}, {{}, {0}, {0}}},
      {"a lone score pairs", {{2.0f}}, {{{0, 0}}, {}, {}}},
      {"row rival 2.125 > 2.0 blocks the value", {{2.0f, 1.7f}}, {{}, {0}, {0, 1}}},
      {"column rival blocks the column", {{2.0f, 0.0f}, {1.7f, 0.0f}}, {{}, {0, 1}, {0, 1}}},
      {"clear winners pair one to one", {{3.0f, 1.0f}, {0.5f, 2.0f}}, {{{0, 0}, {1, 1}}, {}, {}}},
      {"equal best cells: first in row order", {{2.0f, 0.0f}, {0.0f, 2.0f}}, {{{0, 0}, {1, 1}}, {}, {}}},
      {"NaN is passed over", {{2.0f, nan}}, {{{0, 0}}, {}, {1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    EXPECT_EQ(assign_values(row.table, 1.25f), row.placement);
  }
}

}}  // namespace
}  // namespace velk
