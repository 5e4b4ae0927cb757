/*
 * Pins how a caller's value becomes a typed input, and the wording of the refusals. The first half
 * tests the readers alone: floats, exact integers, list and matrix text, items, and Python-style
 * printing. The second half sends JSON text through parse_json and input_value_from_json into
 * coerce_input. There describe() flattens the result to one line, so that check_rows can compare
 * kind, value and message as a single string.
 */
#include "coerce/coerce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "velk/json.h"
#include "velk/num.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Makes a text value directly, without JSON parsing, so the argument needs no JSON quotes.
InputValue Str(std::string text) { return InputValue{std::move(text)}; }

// A value as a caller sends it: JSON text through input_value_from_json.
InputValue from_json(std::string_view text) {
  Result<Json> json = parse_json(text);
  // EXPECT reports bad JSON but does not stop, so the next line must cope with a failed parse; it
  // then passes on a null value and never dereferences the failed result.
  EXPECT_TRUE(json) << text;
  return input_value_from_json(json ? *json : Json());
}

std::string join_floats(const std::vector<double>& xs) {
  std::string out = "[";
  for (std::size_t i = 0; i < xs.size(); ++i) out += (i ? ", " : "") + float_repr(xs[i]);
  return out + "]";
}

// One readable line per result: "vector [1.0, 2.0]", "failure: n: ...", "failure" (no message).
std::string describe(const CoercedInput& result) {
  // Failures are handled before any value is read. A missing message prints as "failure", which
  // stays distinct from an empty one, "failure: ".
  if (!result.ok()) return result.message() ? "failure: " + *result.message() : "failure";
  if (result.is_number()) return "number " + float_repr(result.number_value());
  if (result.is_integer()) return "integer " + std::to_string(result.integer_value());
  if (result.is_text()) return "text " + result.text_value();
  if (result.is_boolean()) return result.boolean_value() ? "boolean true" : "boolean false";
  if (result.is_vector()) return "vector " + join_floats(result.vector_value());
  if (result.is_matrix()) {
    std::string out = "matrix [";
    for (std::size_t i = 0; i < result.matrix_value().size(); ++i) out += (i ? ", " : "") + join_floats(result.matrix_value()[i]);
    return out + "]";
  }
  // Edges are the fall-through, reached when no other kind matched. A new kind of result needs its
  // own branch above this line, or it would be read as edges.
  std::string out = "edges [";
  for (std::size_t i = 0; i < result.edges_value().size(); ++i) {
    const CoercedEdge& edge = result.edges_value()[i];
    out += (i ? ", " : "") + edge.u + "-" + edge.v;
    // A missing weight prints nothing, so "P-Q" and "P-Q 4.0" stay distinguishable in the expected
    // strings.
    if (edge.weight) out += " " + float_repr(*edge.weight);
  }
  return out + "]";
}

// Sets only the symbol and the type. Tests that need bounds, length limits or choices add them to
// the returned spec.
InputSpec spec_of(std::string symbol, std::string type) {
  InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.type = std::move(type);
  return spec;
}

struct CoerceRow {
  InputSpec spec;
  const char* value;  // JSON text
  const char* expected;
};

void check_rows(const std::vector<CoerceRow>& rows) {
  for (const CoerceRow& row : rows) {
    // EXPECT lets the remaining rows run after a mismatch. The type and the JSON text are printed
    // because all rows fail at this same line.
    EXPECT_EQ(describe(coerce_input(row.spec, from_json(row.value))), row.expected)
        << row.spec.type << " of " << row.value;
  }
}

// ---- readers ---------------------------------------------------------------------------------

// Expected values from Python 3.11's float(), except that only ASCII digits count here.
TEST(ParsePyFloat, AgreesWithPythonFloat) {
  struct Row {
    const char* text;
    std::optional<double> expected;
  };
  // An underscore counts only between two digits: "0_1" is 1 and "1e1_0" is 10^10, while "1_e5"
  // and "1._5" are refused. At the edges of the range the nearest double decides: 2.5e-324 lies
  // just over half of the smallest subnormal (about 4.94e-324) and rounds up to it, and
  // 1.7976931348623159e308 lies past the midpoint above the largest double and becomes infinity.
  const Row rows[] = {
      {" 1_000.5 ", 1000.5}, {"1e3", 1000.0}, {".5", 0.5}, {"5.", 5.0}, {"-Infinity", -kInf}, {"NaN", kNan},
      {"+inf", kInf}, {"-nan", kNan}, {"iNfInItY", kInf}, {"5e-3", 0.005}, {"5E+03", 5000.0},
      {"1e1_0", 10000000000.0}, {"0_1", 1.0}, {"\u20031.5\u2003", 1.5}, {"\t-2\n", -2.0}, {"+.5e-2", 0.005},
      {"1.e5", 100000.0}, {"00012", 12.0}, {"0.1", 0.1}, {"0.30000000000000004", 0.30000000000000004},
      {"123456789012345678901234567890", 1.2345678901234568e+29},
      // Out of range: overflow to infinity, underflow to zero or the nearest subnormal.
      {"1e400", kInf}, {"-1e400", -kInf}, {"1.7976931348623159e308", kInf}, {"1e-400", 0.0},
      {"2.5e-324", 5e-324}, {"0e999999999999999999999", 0.0}, {"1e-99999999999999999999", 0.0},
      {"1e99999999999999999999999999999", kInf}, {"0.000000000000000000000000000001e-300", 0.0},
      // Refused.
      {"1__0", std::nullopt}, {"_1", std::nullopt}, {"1_", std::nullopt}, {"1e", std::nullopt},
      {"1.2.3", std::nullopt}, {"0x10", std::nullopt}, {"--5", std::nullopt}, {"+-5", std::nullopt},
      {"-+5", std::nullopt}, {"1 2", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
      {"+", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"e5", std::nullopt},
      {".e5", std::nullopt}, {"5e+", std::nullopt}, {"1e+", std::nullopt}, {"1_e5", std::nullopt},
      {"1._5", std::nullopt}, {"1.5_", std::nullopt}, {"in_f", std::nullopt}, {"5..", std::nullopt},
      {"infinit", std::nullopt}, {"nana", std::nullopt}, {"1,5", std::nullopt}, {"1.5f", std::nullopt},
      {"\u0661\u0662", std::nullopt},  // Python reads other scripts' digits too
  };
  for (const Row& row : rows) {
    const std::optional<double> got = parse_py_float(row.text);
    // A mismatch must end the test here. If the reader accepted a text listed as refused, the
    // lines below would dereference an empty expected value.
    ASSERT_EQ(got.has_value(), row.expected.has_value()) << "'" << row.text << "'";
    if (!got) continue;
    // NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(*row.expected)) {
      EXPECT_TRUE(std::isnan(*got)) << row.text;
    } else {
      EXPECT_EQ(*got, *row.expected) << "'" << row.text << "'";
      // Zero and negative zero compare equal, so the sign is checked separately.
      EXPECT_EQ(std::signbit(*got), std::signbit(*row.expected)) << row.text;
    }
  }
  // A very long literal is read, not refused.
  EXPECT_EQ(parse_py_float("1" + std::string(5000, '0') + "e-5000"), 1.0);
}

TEST(InputAsFloat, ReadsNumbersAndWordsItsRefusals) {
  struct Row {
    InputValue value;
    std::optional<double> expected;
    const char* message;
  };
  // This reader takes more than parse_py_float, which refuses "1,5": here thousands commas are
  // dropped and the Unicode minus counts as a sign. Infinity and nan are refused even though they
  // parse. A JSON number too large for a double arrives as nan, so the refusal of 1e400 says nan
  // and not inf. Booleans get their own wording and are not read as 1 or 0.
  const Row rows[] = {
      {Str("1,234.5"), 1234.5, nullptr},
      {Str("\u22123"), -3.0, nullptr},
      {InputValue{std::int64_t{-7}}, -7.0, nullptr},
      {InputValue{2.5}, 2.5, nullptr},
      {Str("abc"), std::nullopt, "x: 'abc' is not a number"},
      {Str("inf"), std::nullopt, "x: 'inf' is not a finite number"},
      {InputValue{kNan}, std::nullopt, "x: nan is not a finite number"},
      {from_json("1e400"), std::nullopt, "x: nan is not a finite number"},
      {from_json("true"), std::nullopt, "x: expected a number, got True"},
      {from_json("null"), std::nullopt, "x: None is not a number"},
      {from_json("[1, \"a\"]"), std::nullopt, "x: [1, 'a'] is not a number"},
  };
  for (const Row& row : rows) {
    Result<double> got = input_as_float("x", row.value);
    // message is null on the rows that expect a value, so it may be read only in the refusal
    // branch.
    if (row.expected) {
      ASSERT_TRUE(got) << got.error();
      EXPECT_EQ(*got, *row.expected);
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), row.message);
    }
  }
}

TEST(ExactInteger, LooksLikeAndReads) {
  // This is a check of form: at most one sign, then a digit, then digits, commas and underscores
  // in any arrangement, with outer spaces allowed. So "1,,0_" passes, while ",1" fails for want of
  // a leading digit. Whether the number fits is settled later, in read_exact_integer.
  const std::pair<const char*, bool> looks[] = {
      {"+12", true}, {"\u22127", true}, {"1,000", true}, {" 42 ", true}, {"1,,0_", true},
      {"1.0", false}, {"1e3", false}, {",1", false}, {"-", false}, {"", false}, {"+-1", false}, {"\u2212", false},
  };
  for (const auto& [text, expected] : looks) EXPECT_EQ(looks_like_integer(text), expected) << text;

  struct Row {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // The smallest 64-bit integer is one further from zero than the largest. A reader that built the
  // positive number first and negated it afterwards would wrongly refuse -9223372036854775808.
  const Row rows[] = {
      {"1,000", 1000}, {"1_000", 1000}, {"1,0,0,0", 1000}, {"\u22127", -7}, {"+12", 12},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt}, {"-9223372036854775809", std::nullopt},
  };
  for (const Row& row : rows) {
    Result<std::int64_t> got = read_exact_integer("n", row.text, InputValue{std::string(row.text)});
    if (row.expected) {
      ASSERT_TRUE(got) << row.text;
      EXPECT_EQ(*got, *row.expected);
    } else {
      ASSERT_FALSE(got) << row.text;
      EXPECT_EQ(got.error(), "n: expected a whole number written exactly, got '" + std::string(row.text) + "'");
    }
  }
  const std::string huge(100000, '9');
  // A hundred thousand nines must end in a refusal, not in a number that wrapped around.
  EXPECT_FALSE(read_exact_integer("n", huge, InputValue{huge}));
}

TEST(ListText, SplitsVectorsAndMatrices) {
  using Texts = std::vector<std::string>;
  // Commas, semicolons and runs of whitespace, the no-break space included, separate alike, so
  // "[1, 2; 3  4]" loses its rows and gives four items. Brackets come off only as a pair: a lone
  // "[" stays as an item.
  const std::pair<const char*, Texts> lists[] = {
      {"[1, 2; 3  4]", {"1", "2", "3", "4"}},
      {"[]", {}},
      {"[", {"["}},
      {" 1\u00a02\t3 ", {"1", "2", "3"}},
      {"[[1]]", {"[1]"}},  // one pair of brackets only
  };
  for (const auto& [text, expected] : lists) EXPECT_EQ(split_list_text(text), expected) << text;

  // Bracketed rows part where "]" and "[" have only whitespace or a comma between them; plain text
  // parts at semicolons. Blank rows are dropped but kept rows are not trimmed: "1;; 2; " gives "1"
  // and " 2".
  const std::pair<const char*, Texts> matrices[] = {
      {"[[1,2],[3,4]]", {"1,2", "3,4"}},
      {"[[1,2] ,\t[3,4]]", {"1,2", "3,4"}},
      {"[[1,2]  [3,4]]", {"1,2", "3,4"}},
      {"[[1,2]x[3]]", {"1,2]x[3"}},  // a "]" not followed by a row break stays
      {"1 2; 3 4", {"1 2", " 3 4"}},
      {"1;; 2; ", {"1", " 2"}},
      {"[[]]", {}},
      {"", {}},
  };
  for (const auto& [text, expected] : matrices) EXPECT_EQ(split_matrix_text(text), expected) << text;
}

TEST(ListItems, ListAndTupleOfValues) {
  // Numbers and strings come out as native values, while null and a nested list stay JSON. The
  // oversized 1e400 becomes a nan float, which is why it is checked by kind and isnan and not by
  // equality.
  auto items = input_items(from_json(R"([1, 2.5, "x", null, 1e400, [1]])"));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 6u);
  EXPECT_EQ((*items)[0], InputValue{std::int64_t{1}});
  EXPECT_EQ((*items)[1], InputValue{2.5});
  EXPECT_EQ((*items)[2], Str("x"));
  EXPECT_TRUE((*items)[3].is_json() && (*items)[3].json().is_null());
  EXPECT_TRUE((*items)[4].is_float() && std::isnan((*items)[4].float_value()));
  EXPECT_TRUE((*items)[5].is_json() && (*items)[5].json().is_array());

  // An object counts as the list of its keys, as iterating over a Python dict does; the values 1
  // and 2 are ignored.
  auto keys = input_items(from_json(R"({"a": 1, "b": 2})"));
  ASSERT_TRUE(keys);
  EXPECT_EQ(*keys, (std::vector<InputValue>{Str("a"), Str("b")}));
  for (const char* not_a_list : {R"("ab")", "3", "2.5", "null", "true"}) {
    EXPECT_FALSE(input_items(from_json(not_a_list))) << not_a_list;
  }

  // row_items also accepts a text, one item per character, where input_items refuses "ab". The "é"
  // takes two bytes in UTF-8 but must stay one item.
  auto characters = row_items(Str("x\u00e9"));
  ASSERT_TRUE(characters);
  EXPECT_EQ(*characters, (std::vector<InputValue>{Str("x"), Str("\u00e9")}));
  EXPECT_FALSE(row_items(InputValue{std::int64_t{5}}));
  EXPECT_TRUE(row_items(from_json("[1]")));
}

TEST(InputText, StrAndReprOfValues) {
  struct Row {
    InputValue value;
    const char* str;
    const char* literal;
  };
  // The two forms differ for a text on its own: only the literal is quoted, with double quotes
  // when the text holds a single one. Strings inside a list are quoted in both forms.
  const Row rows[] = {
      {Str("it's"), "it's", "\"it's\""},
      {InputValue{std::int64_t{-12}}, "-12", "-12"},
      {InputValue{1e20}, "1e+20", "1e+20"},
      {InputValue{3.0}, "3.0", "3.0"},
      {from_json(R"([1, "a", null, true, {"k": 2.5}])"), "[1, 'a', None, True, {'k': 2.5}]",
       "[1, 'a', None, True, {'k': 2.5}]"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(input_str(row.value), row.str);
    EXPECT_EQ(input_value_literal(row.value), row.literal);
  }
  EXPECT_EQ(input_list_repr({Str("Q"), InputValue{std::int64_t{1}}}), "['Q', 1]");
  EXPECT_EQ(input_list_repr({}), "[]");
}

// ---- coerce_input ----------------------------------------------------------------------------

TEST(CoerceInput, UnknownTypes) {
  // Type names match by exact case, so "Text" is unknown. The values here would read well enough,
  // which shows that the type alone causes the refusal.
  check_rows({
      {spec_of("n", "number"), R"("3")", "failure: n: unknown input type 'number'"},
      {spec_of("n", "Text"), R"("a")", "failure: n: unknown input type 'Text'"},
      {spec_of("n", ""), "1", "failure: n: unknown input type ''"},
  });
}

TEST(CoerceInput, TextBooleanChoice) {
  // Text is measured and returned as sent, without trimming: " ab " has four characters, so it
  // passes the limits of 3 and 4 and keeps its spaces.
  InputSpec short_text = spec_of("s", "text");
  short_text.min_length = 3;
  short_text.max_length = 4;
  // Choices are compared without case or outer spaces, but the result is the listed spelling: "
  // CUBIC " comes back as "Cubic".
  InputSpec choice = spec_of("c", "choice");
  choice.choices = {"Linear", "Cubic"};
  // The integers 1 and 0 count as booleans; the float 1.0 and the short form "y" do not.
  const InputSpec boolean = spec_of("b", "boolean");
  check_rows({
      {short_text, R"("ab")", "failure: s: needs at least 3 entries, got 2"},
      {short_text, R"("abcde")", "failure: s: allows at most 4 entries, got 5"},
      {short_text, R"("é€😀")", "text é€😀"},  // counts code points, not bytes
      {short_text, R"(" ab ")", "text  ab "},
      {short_text, "5", "failure: s: expected text, got 5"},
      {short_text, "null", "failure: s: expected text, got None"},
      {boolean, R"("TRUE")", "boolean true"},
      {boolean, R"(" Yes ")", "boolean true"},
      {boolean, "1", "boolean true"},
      {boolean, "0", "boolean false"},
      {boolean, R"("no")", "boolean false"},
      {boolean, "false", "boolean false"},
      {boolean, R"("y")", "failure: b: expected true or false, got 'y'"},
      {boolean, "1.0", "failure: b: expected true or false, got 1.0"},
      {boolean, "null", "failure: b: expected true or false, got None"},
      {choice, R"("linear")", "text Linear"},
      {choice, R"(" CUBIC ")", "text Cubic"},
      {choice, R"("quadratic")", "failure: c: one of Linear, Cubic; got 'quadratic'"},
      {choice, "3", "failure: c: one of Linear, Cubic; got 3"},
  });
}

TEST(CoerceInput, Integer) {
  // A text not written as an exact integer can still pass as a whole float: "1e3" gives 1000. This
  // leads to two refusals, one for what is no number ("abc") and one for a number that is not
  // whole or does not fit. 1e20 is whole, but beyond the 64-bit limit of about 9.22e18.
  const InputSpec plain = spec_of("n", "integer");
  InputSpec bounded = plain;
  bounded.min = InputBound{"1", 1.0};
  // A bound need not be whole: a maximum of 2.5 lets 2 through and refuses 3.
  bounded.max = InputBound{"2.5", 2.5};
  InputSpec small = plain;
  // The refused value is printed with six significant digits, so 1234567 appears as 1.23457e+06.
  small.max = InputBound{"10", 10.0};
  check_rows({
      {plain, R"("1,000")", "integer 1000"},
      {plain, R"(" \u22127 ")", "integer -7"},
      {plain, "3.0", "integer 3"},
      {plain, R"("1e3")", "integer 1000"},
      {plain, "-9223372036854775808", "integer -9223372036854775808"},
      {plain, R"("2.5")", "failure: n: expected a whole number written exactly, got '2.5'"},
      {plain, "3.5", "failure: n: expected a whole number written exactly, got 3.5"},
      {plain, "1e20", "failure: n: expected a whole number written exactly, got 1e+20"},
      {plain, R"("9223372036854775808")", "failure: n: expected a whole number written exactly, got '9223372036854775808'"},
      {plain, "true", "failure: n: expected a whole number, got True"},
      {plain, R"("abc")", "failure: n: 'abc' is not a number"},
      {plain, R"("inf")", "failure: n: 'inf' is not a finite number"},
      {plain, "null", "failure: n: None is not a number"},
      {plain, "[1]", "failure: n: [1] is not a number"},
      {bounded, "0", "failure: n: must be at least 1, got 0"},
      {bounded, "2", "integer 2"},
      {bounded, "3", "failure: n: must be at most 2.5, got 3"},
      {small, "1234567", "failure: n: must be at most 10, got 1.23457e+06"},
  });
}

TEST(CoerceInput, VectorAndMatrix) {
  // A value that is no list at all, such as 5 or null, fails without a message. Once the shape
  // fits, the message names the bad item. An object is read by its keys, so {"a": 1} fails on 'a'.
  const InputSpec vector = spec_of("v", "vector");
  InputSpec two_or_more = vector;
  two_or_more.min_length = 2;
  const InputSpec matrix = spec_of("m", "matrix");
  // Also the answer to empty input: a matrix with no rows and one whose only row is empty are both
  // refused with it. A list of bare numbers such as [1, 2] fails without a message instead,
  // because a number cannot serve as a row.
  const char* rectangular = "failure: m: expected a rectangular matrix (rows of equal length)";
  check_rows({
      {vector, R"("[1, 2, 3]")", "vector [1.0, 2.0, 3.0]"},
      {vector, R"([1, "2", 3.5])", "vector [1.0, 2.0, 3.5]"},
      {vector, R"("")", "vector []"},
      {vector, "5", "failure"},
      {vector, "null", "failure"},
      {vector, R"([1, true])", "failure: v: expected a number, got True"},
      {vector, R"("1, x")", "failure: v: 'x' is not a number"},
      {vector, R"("[1, inf]")", "failure: v: 'inf' is not a finite number"},
      {vector, R"({"a": 1})", "failure: v: 'a' is not a number"},
      {two_or_more, R"("[1]")", "failure: v: needs at least 2 entries, got 1"},
      {matrix, R"("1 2; 3 4")", "matrix [[1.0, 2.0], [3.0, 4.0]]"},
      {matrix, "[[1,2],[3,4]]", "matrix [[1.0, 2.0], [3.0, 4.0]]"},
      {matrix, R"("[[1,2], [3,4]]")", "matrix [[1.0, 2.0], [3.0, 4.0]]"},
      {matrix, R"(["12", "34"])", "matrix [[1.0, 2.0], [3.0, 4.0]]"},  // a Str row is its characters
      {matrix, R"([["12", "34"]])", "matrix [[12.0, 34.0]]"},
      {matrix, "[[1,2],[3]]", rectangular},
      {matrix, "[]", rectangular},
      {matrix, "[[]]", rectangular},
      {matrix, R"("")", rectangular},
      {matrix, R"([[1, "x"], [2]])", "failure: m: 'x' is not a number"},  // numbers are read first
      {matrix, "[1, 2]", "failure"},
      {matrix, "7", "failure"},
  });
}

TEST(CoerceInput, Edges) {
  // Commas and semicolons part the edges of a text, and a trailing one adds no edge. Two names may
  // be joined by a hyphen, an en dash or a space, with an optional weight behind them.
  const InputSpec edges = spec_of("e", "edges");
  InputSpec at_most_one = edges;
  at_most_one.max_length = 1;
  // Weights go with every edge or with none. An object serves as an edge through its keys, so
  // {"a": 0, "b": 0} is a to b without a weight; next to the weighted [1, 2, 3.5] it fails for the
  // mixture and not for its shape. Likewise the text "PQ" in a list is read as its two characters,
  // P and Q.
  check_rows({
      {edges, R"("P-Q 4, Q-R 2")", "edges [P-Q 4.0, Q-R 2.0]"},
      {edges, R"("P Q; Q R")", "edges [P-Q, Q-R]"},
      {edges, R"(" A – B  \u22124.5 ;")", "edges [A-B -4.5]"},
      {edges, R"("x-y 1e3")", "edges [x-y 1000.0]"},
      {edges, R"("")", "edges []"},
      {edges, R"("P-Q 4; Q-R")", "failure: e: give a weight for every edge or for none"},
      {edges, R"("P-Q-R")", "failure: e: cannot read the edge 'P-Q-R'; write 'A-B 4' or 'A B 4'"},
      {edges, R"("P Q 4 5")", "failure: e: cannot read the edge 'P Q 4 5'; write 'A-B 4' or 'A B 4'"},
      {edges, R"("P-Q 1.2.3")", "failure: e: '1.2.3' is not a number"},
      {edges, R"([["P","Q",1],["Q"]])", "failure: e: each edge is (u, v) or (u, v, weight); got ['Q']"},
      {edges, R"(["PQ"])", "edges [P-Q]"},
      {edges, R"([[1, 2, 3.5], {"a": 0, "b": 0}])", "failure: e: give a weight for every edge or for none"},
      {edges, R"([[" ", "Q"]])", "failure: e: an edge needs two node names; got [' ', 'Q']"},
      {edges, R"([["P", "Q", "x"]])", "failure: e: 'x' is not a number"},
      {edges, R"([["P", "Q", null]])", "failure: e: None is not a number"},
      {edges, "5", "failure"},
      {edges, "[5]", "failure"},
      {at_most_one, R"("a b, c d")", "failure: e: allows at most 1 entries, got 2"},
  });
  // A text the pattern layer cannot read (malformed UTF-8) has no usable shape.
  EXPECT_EQ(describe(coerce_input(edges, InputValue{std::string("a-b, \xff-c")})), "failure");
}

TEST(CoerceInput, StrayJsonNumbersAndStringsAreReadAsValues) {
  Result<Json> text = parse_json(R"("1,000")");
  ASSERT_TRUE(text);
  // Here the raw Json is wrapped in the InputValue, without the step through input_value_from_json
  // that makes strings and numbers native. coerce_input has to unwrap it and then apply the same
  // reading rules, commas included.
  EXPECT_EQ(describe(coerce_input(spec_of("n", "integer"), InputValue{*text})), "integer 1000");
  EXPECT_EQ(describe(coerce_input(spec_of("n", "integer"), InputValue{Json::number_from_text("12")})), "integer 12");
}

}}  // namespace
}  // namespace velk
