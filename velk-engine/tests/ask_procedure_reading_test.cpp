// The procedure reader's assembly of a reading and its asked-output checks.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/output_checks.h"
#include "ask/readings.h"
#include "ask_procedure_fixture.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using namespace procedure_fixture;

TEST(ProcedureReading, InputsAndNeedsInDeclarationOrder) {
  // With no value in the question, both required inputs are reported as needs, and nothing counts
  // as unread because nothing was stated.
  const Reading empty = read(kResistors, "What is the parallel equivalent?");
  EXPECT_EQ(empty.key, kResistors);
  EXPECT_TRUE(empty.inputs.empty());
  EXPECT_EQ(empty.needs, (Names{"r1", "r2"}));
  EXPECT_EQ(empty.unread, 0u);
  EXPECT_EQ(empty.score, 0.0f);

  // The question states r2 before r1, yet the inputs come out in the order in which the procedure
  // declares them, so they can be compared without sorting.
  const Reading swapped = read(kResistors, "r2 = 3 ohm, r1 = 6 ohm. What is the series equivalent?");
  EXPECT_EQ(placed(swapped), (Placed{{"r1", "'6 ohm'"}, {"r2", "'3 ohm'"}}));
  EXPECT_TRUE(swapped.complete());

  // Nothing but one value placed nowhere.
  const Reading extra = read(kResistors, "x = 5, r1 = 6 ohm, r2 = 3 ohm. What is the parallel equivalent?");
  // The 5 of "x = 5" fits no input. Needs and doubts are both empty, so the one unread value is by
  // itself enough to keep the reading from being complete.
  EXPECT_TRUE(extra.needs.empty());
  EXPECT_TRUE(extra.doubts.empty());
  EXPECT_EQ(extra.unread, 1u);
  EXPECT_FALSE(extra.complete());
}

TEST(ProcedureReading, OptionalInputsNamedButNotRead) {
  const char* data = "data_summary";
  // An optional input that the question does not mention raises no doubt when it is left out.
  EXPECT_EQ(read(data, "What is the standard deviation of 1, 2 and 3?").doubts, Names{});
  // Here the word "weights" is said but no value is given. The doubt quotes the normalised word
  // "weight" and then the input's symbol as declared.
  EXPECT_EQ(read(data, "What is the standard deviation of 1, 2, 3 with weights?").doubts,
            (Names{"the question mentions 'weight' of the optional input weights, which is not read"}));
  // A choice named by its meaning ("summary method") is not a value that went unread.
  EXPECT_EQ(read(data, "What is the standard deviation of 1, 2, 3 by the summary method?").doubts, Names{});
}

TEST(ProcedureReading, AskedOutputChecks) {
  // Each row is checked on the target, the bonus and the full list of doubts, so a new doubt in
  // the reader breaks rows that did not expect it.
  const struct {
    const char* key;
    const char* question;
    bool sibling;
    // Empty when no output of the procedure is recognised; the bonus is 0 in each such row.
    std::optional<std::string> target;
    // Counts words shared with the meaning of the output: "parallel equivalent" gives 2.0 for rp,
    // and adding "resistances" gives 3.0. For the primary output of growth, "final amount" gives 2
    // and the primary share of 1.5 makes it 3.5. A target alone does not earn a bonus, as the
    // question starting with "Is" shows.
    float bonus;
    // Compared as a whole, so both the wording and the order of the doubts count.
    Names doubts;
  } cases[] = {
      {kResistors, "What is the parallel equivalent?", false, "rp", 2.0f, {}},
      // Primary output: the shared asked words plus 1.5.
      {kResistors, "What are the series and parallel equivalents of 6 ohm and 3 ohm resistors?", false, "rs", 2.5f, {}},
      {kResistors, "What is the parallel equivalent of two resistances of 6 ohm and 3 ohm?", false, "rp", 3.0f, {}},
      {kResistors, "Is the parallel equivalent positive?", false, "rp", 0.0f,
       {"the question does not say which quantity it asks for"}},
      {kResistors, "What is v?", false, std::nullopt, 0.0f,
       {"the question does not name a result this capability gives",
        "the asked quantity is written as the symbol 'v'"}},
      // The meaning "series equivalent resistance" wants its modifier said (normalised as the
      // reader compares words).
      {kResistors, "What is the rs?", false, "rs", 2.5f,
       {"the result is the 'sery' one, which the question does not say",
        "the asked quantity is written as the symbol 'rs'"}},
      // A symbol-like word that the model knows from another capability, anywhere in the question.
      {kResistors, "r1 = 6 ohm, r2 = 3 ohm, KE. What is the parallel equivalent?", false, "rp", 2.0f,
       {"the question asks about 'ke', which this capability does not mention"}},
      {kResistors, "What is the parallel equivalent / series?", false, "rp", 2.0f,
       {"the question asks about '/', which this capability does not mention"}},
      {kResistors, "What is the voltage of the resistors?", false, std::nullopt, 0.0f,
       {"the question does not name a result this capability gives",
        "the asked 'voltage' is not a word of this capability"}},
      {kResistors, "What is the parallel equivalent of the circuit?", false, "rp", 2.0f,
       {"the question asks about a result of 'circuit', which this capability does not name"}},
      {"growth", "What is the final amount of the percent growth rate?", false, "final", 3.5f,
       {"the question mentions 'growth' of the optional input rate, which is not read",
        "the asked quantity is the input rate"}},
      // A procedure with the same kinds of inputs: the name's telling word must be said.
      {kResistors, "What is the equivalent resistance?", false, std::nullopt, 0.0f,
       {"the question does not name a result this capability gives"}},
      {kResistors, "What is the equivalent resistance?", true, std::nullopt, 0.0f,
       {"the question does not name a result this capability gives",
        "the question does not say 'parallel', which tells this capability from Two resistors as a voltage divider"}},
      {kResistors, "What is the parallel equivalent?", true, "rp", 2.0f, {}},
  };
  for (const auto& c : cases) {
    const Reading r = read(c.key, c.question, c.sibling);
    EXPECT_EQ(r.target, c.target) << c.question;
    // Exact comparison is sound because the expected bonuses are multiples of 0.5, which a float
    // holds without rounding.
    EXPECT_EQ(r.bonus, c.bonus) << c.question;
    // The same question appears with and without the sibling, so the message has to tell the two
    // rows apart.
    EXPECT_EQ(r.doubts, c.doubts) << c.question << (c.sibling ? " (with a sibling)" : "");
  }
}

// Odd and truncated wording is read without faults, whatever the reading says.
TEST(ProcedureReading, OddQuestionsAreReadSafely) {
  std::string many;
  // Gives "0, 1, ... 449, ", a very long run of numbers that ends in a dangling comma.
  for (int i = 0; i < 450; ++i) many += std::to_string(i) + ", ";
  // Covers missing values and names, an unclosed bracket, deep nesting, operators without
  // operands, and 1e999, which is beyond the range of a double.
  const std::string questions[] = {
      "", "=", "r1 =", "r1 = ", "r1 = =", "= 5", "r1 : (1, 2)", "data = [1, [2, [3, [4]]]]", "data = [", "method = ?",
      "note = and", "1, and 2, 3 and", "1, 2 and 3, 4", "5 %", "% 5", "r1 = 6 ohm ^ 2", "^ 2 3 4", many,
      "What is - / + * | ?", "KE KE KE", "counter-clockwise what-is-it x-y-z?", "r1 = 1e999 ohm, r2 = -0 ohm"};
  // Each text goes to all procedures of the plain pack, so a line written for one input type, such
  // as "method = ?", also meets procedures that have no such input.
  for (const Procedure& procedure : procedure_fixture::pack().procedures) {
    for (const std::string& q : questions) {
      const Reading r = read(procedure.key, q);
      EXPECT_EQ(r.key, procedure.key) << q;
      EXPECT_LE(r.inputs.size(), procedure.inputs.size()) << q;
    }
  }
}

TEST(ProcedureReading, WordHelpers) {
  const ReaderIndex& index = *reader_index(procedure_fixture::pack());
  const float threshold = significance_threshold(index);
  // The threshold grows with the number of entries n as ln(1 + n / 15).
  EXPECT_FLOAT_EQ(threshold, std::log(1.0f + static_cast<float>(index.entries.size()) / 15.0f));
  // A word found in exactly 15 of 15 x k capabilities weighs the threshold exactly.
  ReaderIndex big;
  // Default entries are enough, because the threshold depends on their number alone. For 45 of
  // them the ratio is 3 and the result is ln 4, about 1.386.
  big.entries.resize(45);
  const float ratio = 45.0f / 15.0f;
  // Compared bit for bit, since a difference in the last place would move a word that sits right
  // on the threshold to the other side. The logarithm is taken in double and rounded to float
  // once.
  EXPECT_EQ(significance_threshold(big), static_cast<float>(std::log(static_cast<double>(ratio + 1.0f))));

  // Each piece is normalised ("rays" to "ray"), and empty pieces are kept: the double hyphen
  // yields one, and an empty text yields a single empty piece, not an empty list.
  EXPECT_EQ(split_normalized("x-rays--beam", '-'), (Names{"x", "ray", "", "beam"}));
  EXPECT_EQ(split_normalized("", '-'), Names{""});

  const WordSet excluded = {"series"};
  // The words are tried in order: "kg", "the" and "data" are passed over, "series" is excluded by
  // the caller, and "parallel" is the first one left. If none is left, the result is empty.
  EXPECT_EQ(next_distinctive_word(Names{"kg", "the", "data", "series", "parallel"}, excluded), "parallel");
  EXPECT_EQ(next_distinctive_word(Names{"kg", "the"}, excluded), std::nullopt);

  // Relies on the resistors being the first procedure added to the pack; in the plain pack no
  // other one mentions "parallel".
  const CapabilityEntry& entry = index.entries.front();
  EXPECT_TRUE(word_in_entry_fields(entry, "parallel"));
  EXPECT_FALSE(word_in_entry_fields(entry, "voltage"));
  // Pins both ends of the word list, so a change in its order there shows up.
  EXPECT_EQ(operation_words.front(), "divided");
  EXPECT_EQ(operation_words.back(), "combined");
}

}}  // namespace
}  // namespace velk
