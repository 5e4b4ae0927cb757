/*
 * Pins down which input texts the figure code can read as truth assignments, as formulas or as a
 * number with a unit. Each test runs a table of texts through one reader, and a text outside the
 * reader's grammar must give an empty result, not a partial one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// One to six distinct names are read, with commas, semicolons or spaces between the assignments. A
// seventh name, a repeated name, a stray word or a value run into the next name rejects the whole
// text.
TEST(FiguresReaders, BoolAssignments) {
  const struct {
    std::string text;
    std::vector<std::string> names;  // empty: nothing read
  } rows[] = {
      {"a = TRUE; b: f, c=1", {"a", "b", "c"}},
      {"  x = false  ", {"x"}},
      {" ,;; ", {}},
      {"a=1 b=0 c=1 d=0 e=1 f=0 g=1", {}},
      {"a=1 b=0 c=1 d=0 e=1 f=0", {"a", "b", "c", "d", "e", "f"}},
      {"a = 1 and b = 0", {}},
      {"a = yes", {}},
      {"a = 1, a = 0", {}},
      {"a = 1b = 0", {}},
      {"a = 1.", {}},
      {"", {}},
      {std::string(401, ' '), {}},
  };
  for (const auto& row : rows) {
    const auto read = read_bool_assignments(row.text);
    if (row.names.empty()) {
      EXPECT_FALSE(read) << row.text;
      continue;
    }
    ASSERT_TRUE(read) << row.text;
    std::vector<std::string> names;
    for (const BoolAssignment& a : *read) names.push_back(a.name);
    EXPECT_EQ(names, row.names);
  }
  const auto spans = read_bool_assignments("p = True");
  ASSERT_TRUE(spans);
  // The span covers the value word, not the name, and its end is one past the last character: True
  // fills offsets 4 to 7.
  EXPECT_EQ((*spans)[0].start, 4u);
  EXPECT_EQ((*spans)[0].end, 8u);
}

// Variables come back sorted and without repeats, while occurrences count each use, so "x | x"
// gives one variable and two occurrences. A lone name is no formula. The digit 1 may stand as a
// constant, but 10 may not.
TEST(FiguresReaders, FormulaVariables) {
  const struct {
    std::string text;
    std::vector<std::string> variables;  // empty: nothing read
    std::size_t occurrences;
  } rows[] = {
      {"Rain and not Sun", {"Rain", "Sun"}, 2},
      {"p -> q", {"p", "q"}, 2},
      {"p <=> (q | r)", {"p", "q", "r"}, 3},
      {"a \xE2\x88\xA7 \xC2\xAC" "b", {"a", "b"}, 2},
      {"p", {}, 0},
      {"a & b & c & d & e & f & g", {}, 0},
      {"a + b", {}, 0},
      {"x | x", {"x"}, 2},
      {"x | 1", {"x"}, 1},
      {"x | 10", {}, 0},
      {"x | 1.5", {}, 0},
      {"t or f", {"f", "t"}, 2},
      {"a - b", {}, 0},
      {"a < b", {}, 0},
  };
  for (const auto& row : rows) {
    const auto read = formula_variables(row.text);
    if (row.variables.empty()) {
      EXPECT_FALSE(read) << row.text;
      continue;
    }
    ASSERT_TRUE(read) << row.text;
    EXPECT_EQ(read->variables, row.variables) << row.text;
    EXPECT_EQ(read->occurrences.size(), row.occurrences) << row.text;
  }
}

TEST(FiguresReaders, FigureNumbers) {
  // Literals are split after a hex escape because the escape would otherwise swallow a following 3
  // as one more digit.
  const struct {
    std::string text;
    std::optional<double> value;
    std::string unit;
  } rows[] = {
      {"\xE2\x88\x92" "3.5 m/s", -3.5, "m/s"},
      {"2e3", 2000, ""},
      {"2e", 2, "e"},
      {"+4 kg", 4, "kg"},
      {" .5 ", 0.5, ""},
      {"5.", 5, ""},
      {"1e400", std::nullopt, ""},
      {"3 *x", std::nullopt, ""},
      {"3 (m)", std::nullopt, ""},
      {"kg 3", std::nullopt, ""},
      {".", std::nullopt, ""},
      {"1.2.3", std::nullopt, ""},
      {"-", std::nullopt, ""},
  };
  for (const auto& row : rows) {
    const auto read = parse_figure_number(row.text);
    // Both sides must agree on being empty before either is dereferenced.
    ASSERT_EQ(read.has_value(), row.value.has_value()) << row.text;
    if (!read) continue;
    EXPECT_EQ(read->value, *row.value) << row.text;
    EXPECT_EQ(read->unit, row.unit) << row.text;
  }
}

}}  // namespace
}  // namespace velk
