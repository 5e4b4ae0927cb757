// The check of formula trees: each row a tree and the fault it must give (empty: it passes).
#include <gtest/gtest.h>

#include <string>

#include "json_support.h"
#include "math/formula.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The tree is JSON text in a raw string, so its quotes need no escapes.
struct CheckCase {
  const char* tree;
  const char* fault;  // "" when the tree passes
};

// A passing tree has no fault, and value_or turns that into "" so that both outcomes compare as
// text. A row that is not valid JSON already fails inside json() and is then checked as null.
void expect_checks(std::initializer_list<CheckCase> cases) {
  for (const CheckCase& c : cases) {
    const std::optional<std::string> fault = check_formula(json(c.tree));
    EXPECT_EQ(fault.value_or(""), c.fault) << c.tree;
  }
}

// The check is lenient about what may follow or be absent: the limits of L may be null, the rows
// of a matrix may differ in length, and extra arguments of i, q and f may be of another type.
TEST(MathCheck, WellFormedTreesPass) {
  expect_checks({
      {R"~(["g", []])~", ""},
      {R"~(["g", [["i", "X"], ["o", "="], ["f", ["g", [["n", "1"]]], ["g", [["n", "2"], ["i", "π"]]]]]])~", ""},
      {R"~(["m", [], "(", ")"])~", ""},
      {R"~(["m", [[["i", "a"], ["i", "b"]], [["i", "c"]]], "", "", 7])~", ""},
      {R"~(["L", "∑", null, null])~", ""},
      {R"~(["L", "∫", ["i", "a"], ["i", "b"]])~", ""},
      {R"~(["f", ["i", "a"], ["i", "b"], 0])~", ""},
      {R"~(["f", ["i", "a"], ["i", "b"], "anything"])~", ""},
      {R"~(["q", ["i", "x"], ["n", "3"], "ignored"])~", ""},
      {R"~(["i", "x", "extra"])~", ""},
      {R"~(["s", 1.0])~", ""},
      {R"~(["s", -0.5])~", ""},
      {R"~(["a", "hat", ["i", "x"]])~", ""},
      {R"~(["d", "", "|", ["i", "x"]])~", ""},
      {R"~(["^_", ["i", "v"], ["g", [["n", "0"]]], ["g", [["n", "2"]]]])~", ""},
  });
}

// The fault reads as the tag and the argument it lacks. It names the innermost node, so a bad i
// inside g is reported for i. 1e999 is a valid JSON number but too large for a double, and s
// refuses it. In the last two rows the cells of a matrix are checked before its delimiters.
TEST(MathCheck, ArgumentFaultsNameTheTag) {
  expect_checks({
      {R"~(["g"])~", "g: row"},
      {R"~(["g", "x"])~", "g: row"},
      {R"~(["g", [["i"]]])~", "i: text"},
      {R"~(["i", 5])~", "i: text"},
      {R"~(["t"])~", "t: text"},
      {R"~(["s", "1"])~", "s: em"},
      {R"~(["s"])~", "s: em"},
      {R"~(["s", 1e999])~", "s: em"},
      {R"~(["L", 1, null, null])~", "L: text"},
      {R"~(["a", 3, ["i", "x"]])~", "a: text"},
      {R"~(["d", "(", 2, ["i", "x"]])~", "d: text"},
      {R"~(["m", "rows", "(", ")"])~", "m: rows"},
      {R"~(["m", [1], "(", ")"])~", "m: row"},
      {R"~(["m", [[["i"]]], 1, ")"])~", "i: text"},
      {R"~(["m", [[]], 1, ")"])~", "m: text"},
  });
}

// A node is an array that starts with a text. Everything else is quoted back as compact JSON, and
// null is refused as a part of f although it may stand for a limit of L.
TEST(MathCheck, ValuesThatAreNoNodes) {
  expect_checks({
      {R"~([])~", "not a node: []"},
      {R"~("x")~", "not a node: \"x\""},
      {R"~({"g": 1})~", "not a node: {\"g\":1}"},
      {R"~([1, 2])~", "not a node: [1,2]"},
      {R"~(["g", [1]])~", "not a node: 1"},
      {R"~(["f", ["n", "1"], null])~", "not a node: null"},
  });
}

// The count leaves out the tag itself. A known tag with too few arguments gets the same words as
// an unknown one. Tags are case-sensitive: l is not L.
TEST(MathCheck, UnknownTagsAndCounts) {
  expect_checks({
      {R"~(["x", 1])~", "unknown node x with 1 arguments"},
      {R"~(["l", "lim", null, null])~", "unknown node l with 3 arguments"},
      {R"~(["^", ["i", "a"]])~", "unknown node ^ with 1 arguments"},
      {R"~(["^_", ["i", "v"], ["n", "0"]])~", "unknown node ^_ with 2 arguments"},
      {R"~(["f", ["n", "1"]])~", "unknown node f with 1 arguments"},
      {R"~(["m", []])~", "unknown node m with 1 arguments"},
      {R"~(["q"])~", "unknown node q with 0 arguments"},
      {R"~(["L", "∑", null])~", "unknown node L with 2 arguments"},
  });
}

// Children are checked in order and to their full depth before the next one: in the fraction, the
// bad text deep in the numerator is reported and the faulty denominator is not reached.
TEST(MathCheck, StopsAtTheFirstFault) {
  expect_checks({
      {R"~(["g", [["q"], ["x"]]])~", "unknown node q with 0 arguments"},
      {R"~(["f", ["g", [["i", 1]]], ["s"]])~", "i: text"},
      {R"~(["m", [[["i", "a"]], 3], 1, 2])~", "m: row"},
  });
}

}}  // namespace
}  // namespace telmor
