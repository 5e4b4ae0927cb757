/*
 * Checks expression trees on their way from JSON text to numbers: reading and its failure
 * messages, evaluation with eval_complex, the real function lambert_w, evaluation with an error
 * bound in eval_bounded, and symbol lookup through slots. Text goes through read or read_ok into
 * an Expr, which is then evaluated against a SymbolValues map or a SlotValues view. Most results
 * are compared by close, where a tolerance of 0 asks for equality. The slot tests number the
 * symbols of a tree with set_symbol_slots before they evaluate it.
 */
#include "velk/expr.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// 2^-52 is the gap between 1 and the next double. The expected error bounds below are written as
// multiples of it.
constexpr double kEps = 0x1p-52;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

// Trees are values: pack records holding them can be copied.
static_assert(std::is_copy_constructible_v<Expr> && std::is_nothrow_move_constructible_v<Expr>);

// A tree failure is returned, not recorded, because the failure tests look at its message; only
// text that is not valid JSON fails the test here.
Result<Expr> read(std::string_view text) {
  Result<Json> json = parse_json(text);
  EXPECT_TRUE(json.ok()) << text;
  if (!json) return json.failure();
  return expr_from_json(*json);
}

Expr read_ok(std::string_view text) {
  Result<Expr> e = read(text);
  EXPECT_TRUE(e.ok()) << text << ": " << (e ? "" : e.error());
  // NaN differs from every ordinary expected number, so a tree that failed to read cannot match
  // one by chance.
  return e ? std::move(e).value() : expr_number(kNan);
}

// Equal (NaN matching NaN, signs of zero and infinity compared), or within tol.
::testing::AssertionResult close(double actual, double expected, double tol) {
  // Equality covers infinite results, whose difference would be NaN; the tolerance applies only to
  // finite expected values and only when it is above 0.
  bool same = std::isnan(expected) ? std::isnan(actual) : actual == expected;
  bool near = tol > 0 && std::isfinite(expected) && std::fabs(actual - expected) <= tol;
  if (same || near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " (expected " << expected << ")";
}

TEST(ExprRead, FailuresAreReportedWordForWord) {
  struct Row {
    const char* json;
    const char* message;
  };
  // A k that is not a string is no constant and ends as an unknown node, while an n of 1e400 is a
  // bad number because it does not fit a double. Branch numbers appear in messages without an
  // exponent, so 1e20 is written with all 21 digits and 1e-5 as 0.00001.
  const Row rows[] = {
      {"5", "an expression node must be an object"},
      {"[]", "an expression node must be an object"},
      {R"({"n": 1e400})", "bad number"},
      {R"({"n": "1"})", "bad number"},
      {R"({"k": "tau"})", "unknown constant tau"},
      {R"({"k": 3})", "unknown expression node"},
      {R"({"c": 1})", "bad complex"},
      {R"({"s": 1})", "bad symbol"},
      {R"({"+": {"n": 1}})", "bad list"},
      {R"({"*": 2})", "bad list"},
      {R"({"^": [{"n": 2}]})", "bad power"},
      {R"({"^": {"n": 2}})", "bad list"},
      {R"({"f": "Sqrt", "a": [{"n": 4}]})", "unsupported function Sqrt"},
      {R"({"f": 7, "a": [{"n": 4}]})", "unsupported function "},
      {R"({"f": "sin", "a": {"n": 4}})", "bad list"},
      {R"({"f": "sin", "a": []})", "bad sin arguments"},
      {R"({"f": "sin"})", "unknown expression node"},
      {R"({"a": [{"n": 1}]})", "unknown expression node"},
      {R"({})", "unknown expression node"},
      {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": {"n": 1}})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0}, {"n": 0}]})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"s": "k"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"n": 1}, 3]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 2}]})", "unsupported LambertW branch 2"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -2.5}]})", "unsupported LambertW branch -2.5"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 1e20}]})", "unsupported LambertW branch 100000000000000000000"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 1e-5}]})", "unsupported LambertW branch 0.00001"},
      // The branch is checked before the arguments are read.
      {R"({"f": "LambertW", "a": [{"bad": 1}, {"n": 1}]})", "unsupported LambertW branch 1"},
      {R"({"f": "LambertW", "a": [{"bad": 1}]})", "unknown expression node"},
      // The first failure in document order wins.
      {R"({"+": [{"n": 1}, {"s": 2}, {"n": "x"}]})", "bad symbol"},
      {R"({"*": [{"^": [{"n": 1}, {"k": "tau"}]}, {"s": 2}]})", "unknown constant tau"},
  };
  for (const Row& row : rows) {
    Result<Expr> e = read(row.json);
    ASSERT_FALSE(e.ok()) << row.json;
    EXPECT_EQ(e.error(), row.message) << row.json;
  }
}

TEST(ExprRead, MembersOfTheWrongKindFallThrough) {
  // A constant needs a string and a quotient a list; a member of another kind is passed over and
  // the next form is tried.
  EXPECT_TRUE(std::holds_alternative<Expr::Symbol>(read_ok(R"({"k": 3, "s": "x"})").node));
  EXPECT_TRUE(std::holds_alternative<Expr::Complex>(read_ok(R"({"q": 5, "c": [1, 2]})").node));
  // "n" decides before any later member.
  EXPECT_TRUE(std::holds_alternative<Expr::Number>(read_ok(R"({"s": "x", "n": 2})").node));
}

TEST(ExprRead, ShapesOfTheNodes) {
  // Of three operands only the last two are kept, so this reads as 3^4 and the leading 2 has no
  // effect.
  Expr power = read_ok(R"({"^": [{"n": 2}, {"n": 3}, {"n": 4}]})");
  auto& p = std::get<Expr::Power>(power.node);
  ASSERT_EQ(p.operands.size(), 2u);
  EXPECT_EQ(std::get<Expr::Number>(p.base().node).x, 3);
  EXPECT_EQ(std::get<Expr::Number>(p.exponent().node).x, 4);

  Expr lower = read_ok(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})");
  auto& call = std::get<Expr::Call>(lower.node);
  // The branch -1 selects a function of its own, yet the branch number stays in args as the second
  // argument.
  EXPECT_EQ(call.function, ExprFunction::LambertWLower);
  EXPECT_EQ(call.args.size(), 2u);
  Expr principal = read_ok(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})");
  EXPECT_EQ(std::get<Expr::Call>(principal.node).function, ExprFunction::LambertW);

  // A part of a quotient that cannot be read as a double falls back to 0 above and 1 below: [1,
  // "x"] reads as 1/1 and [1e400, true] as 0/1.
  auto q = std::get<Expr::Rational>(read_ok(R"({"q": [1, "x"]})").node);
  EXPECT_EQ(q.p, 1);
  EXPECT_EQ(q.q, 1);
  auto q_big = std::get<Expr::Rational>(read_ok(R"({"q": [1e400, true]})").node);
  EXPECT_EQ(q_big.p, 0);
  EXPECT_EQ(q_big.q, 1);
  auto c = std::get<Expr::Complex>(read_ok(R"({"c": [2]})").node);
  EXPECT_EQ(c.re, 2);
  EXPECT_EQ(c.im, 0);

  Result<std::vector<Expr>> list = expr_list_from_json(*parse_json(R"([{"n": 1}, {"s": "y"}])"));
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->size(), 2u);
  EXPECT_EQ(expr_list_from_json(*parse_json(R"({"n": 1})")).error(), "bad list");
}

struct ValueRow {
  const char* json;
  Complex expected;
  double tol;  // 0: exactly
};

void check_values(const ValueRow* rows, std::size_t n, const SymbolValues& values) {
  for (std::size_t i = 0; i < n; ++i) {
    const ValueRow& row = rows[i];
    Result<Complex> z = eval_complex(read_ok(row.json), values);
    // ASSERT_TRUE returns from the function it stands in, which must return void, so a failure
    // skips the remaining rows but the calling test carries on.
    ASSERT_TRUE(z.ok()) << row.json << ": " << z.error();
    EXPECT_TRUE(close(z->re, row.expected.re, row.tol)) << row.json << " re";
    EXPECT_TRUE(close(z->im, row.expected.im, row.tol)) << row.json << " im";
  }
}

TEST(ExprEvalComplex, LeavesSumsAndProducts) {
  // An empty sum is 0 and an empty product 1. With m = 2 and v = 3, 0.5 · m · v^2 is 9 and m + i -
  // v is -1 + i. (1 + 2i)(3 - i) is 3 + 2 + (6 - 1)i, or 5 + 5i.
  const ValueRow rows[] = {
      {R"({"k": "e"})", {2.718281828459045, 0}, 0},
      {R"({"k": "pi"})", {kPi, 0}, 0},
      {R"({"q": [1, 3]})", {1.0 / 3.0, 0}, 0},
      {R"({"q": [1, "x"]})", {1, 0}, 0},
      {R"({"c": [1.5, -2]})", {1.5, -2}, 0},
      {R"({"+": []})", {0, 0}, 0},
      {R"({"*": []})", {1, 0}, 0},
      {R"({"*": [{"n": 0.5}, {"s": "m"}, {"^": [{"s": "v"}, {"n": 2}]}]})", {9, 0}, 0},
      {R"({"+": [{"s": "m"}, {"c": [0, 1]}, {"*": [{"n": -1}, {"s": "v"}]}]})", {-1, 1}, 0},
      {R"({"*": [{"c": [0, 1]}, {"c": [0, 1]}]})", {-1, 0}, 0},
      // Real factors stay real: no NaN imaginary part from inf·0.
      {R"({"*": [{"s": "big"}, {"n": 2}]})", {kInf, 0}, 0},
      {R"({"*": [{"c": [1, 2]}, {"c": [3, -1]}]})", {5, 5}, 0},
  };
  check_values(rows, std::size(rows), {{"m", 2}, {"v", 3}, {"big", kInf}});
}

TEST(ExprEvalComplex, Powers) {
  // A negative base with a fractional exponent gives the principal complex root, so (-8)^(1/3) is
  // 1 + 1.732i and not -2, while 8^(1/3) must be exactly 2. For base 0, exponents with a positive
  // real part give 0, negative real ones give infinity, and -1 + i gives NaN.
  const ValueRow rows[] = {
      {R"({"^": [{"n": 2}, {"n": 3}, {"n": 4}]})", {81, 0}, 0},
      {R"({"^": [{"n": -4}, {"q": [1, 2]}]})", {0, 2}, 1e-15},
      {R"({"^": [{"n": -8}, {"q": [1, 3]}]})", {1, 1.7320508075688772}, 1e-15},
      {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", {2, 0}, 0},
      {R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", {0.5, 0}, 0},
      {R"({"^": [{"n": -2}, {"n": 3}]})", {-8, 0}, 0},
      {R"({"^": [{"n": 0}, {"n": -1}]})", {kInf, 0}, 0},
      {R"({"^": [{"n": 0}, {"n": -0.5}]})", {kInf, 0}, 0},
      {R"({"^": [{"n": 0}, {"n": 0.5}]})", {0, 0}, 0},
      {R"({"^": [{"n": 0}, {"c": [1, 1]}]})", {0, 0}, 0},
      {R"({"^": [{"n": 0}, {"c": [-1, 1]}]})", {kNan, 0}, 0},
      {R"({"^": [{"n": 10}, {"n": 400}]})", {kInf, 0}, 0},
      {R"({"^": [{"c": [0, 1]}, {"n": 2}]})", {-1, 0}, 1e-15},
      {R"({"^": [{"n": 4}, {"n": 0.5}]})", {2, 0}, 0},
  };
  check_values(rows, std::size(rows), {});
}

TEST(ExprEvalComplex, Functions) {
  // asin(2) and acos(2) leave the real axis by acosh(2) = ln(2 + sqrt(3)) in opposite directions,
  // so that their sum stays pi/2.
  const double acosh2 = 1.3169578969248168;
  // log(10^400) must come out as 400 · ln(10) although 10^400 overflows, so the power cannot be
  // evaluated first. The sign of a zero imaginary part picks the side of the cut: log(-1) has +pi,
  // but -1 - 0i gives -pi. log1p(1e-20) keeps its value, where 1 + 1e-20 would round to 1 and give
  // 0. LambertW drops an imaginary part as small as 1e-13.
  const ValueRow rows[] = {
      {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", {400 * std::log(10.0), 0}, 0},
      {R"({"f": "log", "a": [{"n": -1}]})", {0, kPi}, 0},
      {R"({"f": "log", "a": [{"c": [-1, -0.0]}]})", {0, -kPi}, 0},
      {R"({"f": "log", "a": [{"^": [{"n": -8}, {"n": 2}]}]})", {std::log(64.0), 0}, 0},
      {R"({"f": "log1p", "a": [{"n": -2}]})", {0, kPi}, 0},
      {R"({"f": "log1p", "a": [{"n": 1e-20}]})", {1e-20, 0}, 0},
      {R"({"f": "asin", "a": [{"n": 2}]})", {kPi / 2, -acosh2}, 1e-15},
      {R"({"f": "acos", "a": [{"n": 2}]})", {0, acosh2}, 1e-15},
      {R"({"f": "asin", "a": [{"n": 0.5}]})", {std::asin(0.5), 0}, 0},
      {R"({"f": "acos", "a": [{"n": -1}]})", {kPi, 0}, 0},
      {R"({"f": "sinh", "a": [{"c": [0, 1]}]})", {0, 0}, 0},
      {R"({"f": "cosh", "a": [{"c": [1, 5]}]})", {std::cosh(1.0), 0}, 0},
      {R"({"f": "tan", "a": [{"n": 1}]})", {std::sin(1.0) / std::cos(1.0), 0}, 0},
      {R"({"f": "tan", "a": [{"c": [0, 1]}]})", {0, std::tanh(1.0)}, 1e-15},
      {R"({"f": "sin", "a": [{"c": [0, 1]}]})", {0, std::sinh(1.0)}, 0},
      {R"({"f": "cos", "a": [{"c": [0, 1]}]})", {std::cosh(1.0), -0.0}, 0},
      {R"({"f": "exp", "a": [{"c": [0, 3.141592653589793]}]})", {-1, 0}, 1e-15},
      {R"({"f": "expm1", "a": [{"n": 1e-10}]})", {std::expm1(1e-10), 0}, 0},
      {R"({"f": "expm1", "a": [{"c": [0, 3.141592653589793]}]})", {-2, 0}, 1e-15},
      {R"({"f": "atan", "a": [{"n": 1}]})", {kPi / 4, 0}, 0},
      {R"({"f": "Abs", "a": [{"c": [3, 4]}]})", {5, 0}, 0},
      {R"({"f": "LambertW", "a": [{"n": 1}]})", {0.5671432904097838, 0}, 1e-16},
      {R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})", {0.5671432904097838, 0}, 1e-16},
      {R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})", {-3.577152063957297, 0}, 1e-15},
  };
  check_values(rows, std::size(rows), {});
}

TEST(ExprEvalComplex, Failures) {
  struct Row {
    const char* json;
    const char* message;
  };
  // The first failure in evaluation order is reported: v before w in the sum, and the factor
  // atan(i) before the missing v in the product.
  const Row rows[] = {
      {R"({"+": [{"n": 1}, {"s": "v"}, {"s": "w"}]})", "no value for v"},
      {R"({"f": "atan", "a": [{"c": [1, 1]}]})", "complex atan"},
      {R"({"f": "LambertW", "a": [{"c": [1, 1]}]})", "LambertW of a complex number"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": -1}]})",
       "the lower branch of LambertW is real only for -1/e <= x < 0"},
      {R"({"f": "LambertW", "a": [{"n": -0.5}]})", "LambertW below -1/e has no real value"},
      {R"({"*": [{"f": "atan", "a": [{"c": [0, 1]}]}, {"s": "v"}]})", "complex atan"},
      // Only the first argument is evaluated.
      {R"({"f": "sin", "a": [{"s": "v"}, {"s": "w"}]})", "no value for v"},
  };
  for (const Row& row : rows) {
    Result<Complex> z = eval_complex(read_ok(row.json), {});
    ASSERT_FALSE(z.ok()) << row.json;
    EXPECT_EQ(z.error(), row.message) << row.json;
  }
  EXPECT_TRUE(eval_complex(read_ok(R"({"f": "sin", "a": [{"n": 1}, {"s": "w"}]})"), {}).ok());
}

TEST(LambertW, BranchesAndTheirDomains) {
  // -1/e, about -0.3679, is where the two branches meet at W = -1; below it neither has a real
  // value.
  const double branch_point = -1 / std::exp(1.0);
  struct Row {
    double x;
    bool lower;
    double expected;
    double tol;
  };
  // At a small distance d above the branch point W is about -1 ± sqrt(2·e·d): for d = 1e-10 the
  // root is 2.33e-5, hence -0.9999767 on the principal branch and -1.0000233 on the lower one. For
  // large x, W = ln(x) - ln(W), which at 1e300 is 690.78 - 6.53 = 684.25.
  const Row rows[] = {
      {1, false, 0.5671432904097838, 1e-16},
      {branch_point, false, -1, 0},
      {branch_point, true, -1, 0},
      {-0.1, true, -3.577152063957297, 1e-15},
      {0, false, 0, 0},
      {kInf, false, kInf, 0},
      // Next to the branch point the series alone answers; 1 + e·x has lost digits there.
      {branch_point + 1e-10, false, -0.9999766837418852, 1e-12},
      {branch_point + 1e-10, true, -1.0000233166205523, 1e-12},
      {-0.3, false, -0.4894022271802149, 1e-15},
      {-0.3, true, -1.7813370234216277, 1e-15},
      {2.9, false, 1.0326156691660666, 1e-15},
      {3, false, 1.04990889496404, 1e-15},
      {10, false, 1.7455280027406994, 1e-15},
      {1e300, false, 684.2472086297608, 1e-12},
      {-1e-10, true, -26.295238819246926, 1e-13},
      {-1e-300, true, -697.3227762954601, 1e-12},
  };
  for (const Row& row : rows) {
    Result<double> w = lambert_w(row.x, row.lower);
    ASSERT_TRUE(w.ok()) << row.x << ": " << w.error();
    EXPECT_TRUE(close(*w, row.expected, row.tol)) << row.x << (row.lower ? " lower" : "");
  }

  struct FailRow {
    double x;
    bool lower;
    const char* message;
  };
  // The order of the checks shows in the messages: NaN has its own, and -0.5 is reported as below
  // -1/e on both branches, before the rule that the lower branch needs x < 0.
  const FailRow failures[] = {
      {kNan, false, "LambertW of NaN"},
      {kNan, true, "LambertW of NaN"},
      {-0.5, false, "LambertW below -1/e has no real value"},
      {-0.5, true, "LambertW below -1/e has no real value"},
      {-kInf, false, "LambertW below -1/e has no real value"},
      {1, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
      {0, true, "the lower branch of LambertW is real only for -1/e <= x < 0"},
  };
  for (const FailRow& row : failures) {
    Result<double> w = lambert_w(row.x, row.lower);
    ASSERT_FALSE(w.ok()) << row.x;
    EXPECT_EQ(w.error(), row.message) << row.x;
  }
}

TEST(LambertW, SolvesItsEquationAcrossTheRange) {
  // Negative x is halved and shifted up by 0.01, so it passes zero after a few steps: -0.36,
  // -0.17, -0.075, -0.0275, -0.00375, 0.008125. From there x grows at least sevenfold a step up to
  // 1e300.
  for (double x = -0.36; x < 1e300; x = x < 0 ? x / 2 + 0.01 : x * 7 + 0.1) {
    for (bool lower : {false, true}) {
      if (lower && x >= 0) continue;
      Result<double> w = lambert_w(x, lower);
      ASSERT_TRUE(w.ok()) << x;
      // W·e^W must give x back to a relative 1e-13; the floor of 1e-300 keeps the allowance from
      // shrinking to nothing as x nears 0.
      EXPECT_LE(std::fabs(*w * std::exp(*w) - x), 1e-13 * std::max(std::fabs(x), 1e-300)) << x;
      // This tells the branches apart, which the equation alone cannot: for -1/e < x < 0 both
      // values solve it.
      EXPECT_TRUE(lower ? *w <= -1 : *w >= -1) << x;
    }
  }
}

struct BoundedRow {
  const char* json;
  BoundedComplex expected;
  double tol;
};

TEST(ExprEvalBounded, ErrorBounds) {
  // A leaf x has the bound |x|ε. The sums fit leaf bounds plus ε times the term sizes: 1 + 2 gives
  // 3ε + 3ε = 6ε. A product of nonzero leaves adds their relative errors and one ε of its own, so
  // 2 · 4 has 3ε · 8. A value of 0 can still carry an error, so (1 - 1)^2 has (4ε)^2 = 16ε^2.
  const BoundedRow rows[] = {
      {R"({"n": 0.1})", {0.1, 0, 0.1 * kEps}, 0},
      {R"({"n": 0})", {0, 0, 0}, 0},
      {R"({"s": "x"})", {-3, 0, 3 * kEps}, 0},
      {R"({"c": [3, 4]})", {3, 4, 5 * kEps}, 0},
      {R"({"f": "Abs", "a": [{"c": [3, 4]}]})", {5, 0, 15 * kEps}, 0},
      {R"({"+": []})", {0, 0, 0}, 0},
      {R"({"*": []})", {1, 0, kEps}, 0},
      {R"({"+": [{"n": 1}, {"n": 2}]})", {3, 0, 6 * kEps}, 0},
      // 1 + (-1) is 0 with bound 4ε; times 3 and 4 the bound stays finite: 4ε·12.
      {R"({"*": [{"+": [{"n": 1}, {"n": -1}]}, {"n": 3}, {"n": 4}]})", {0, 0, 48 * kEps}, 0},
      {R"({"*": [{"n": 2}, {"n": 4}]})", {8, 0, 3 * kEps * 8}, 0},
      {R"({"^": [{"n": 2}, {"n": 3}]})", {8, 0, kEps * 8 + 8 * (3 * kEps * std::log(2.0) + 2 * kEps * 3 / 2)}, 0},
      // A negative power of a base that may be 0.
      {R"({"^": [{"s": "zero"}, {"n": -1}]})", {kInf, 0, kInf}, 0},
      {R"({"^": [{"s": "zero"}, {"n": 2}]})", {0, 0, 0}, 0},
      {R"({"^": [{"+": [{"n": 1}, {"n": -1}]}, {"n": 2}]})", {0, 0, 16 * kEps * kEps}, 0},
      // The value keeps the log-of-power rule; the bound cannot: inf·0.
      {R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})", {921.0340371976183, 0, kNan}, 0},
      // asin at 1: the linear bound is capped by sqrt(2·ea).
      {R"({"f": "asin", "a": [{"n": 1}]})", {kPi / 2, 0, std::sqrt(2 * kEps) + kPi / 2 * 2 * kEps}, 0},
      {R"({"f": "exp", "a": [{"n": 1}]})", {std::exp(1.0), 0, kEps * std::exp(1.0) + std::exp(1.0) * 2 * kEps}, 0},
  };
  SymbolValues values{{"x", -3}, {"zero", 0}};
  for (const BoundedRow& row : rows) {
    Result<BoundedComplex> b = eval_bounded(read_ok(row.json), values);
    ASSERT_TRUE(b.ok()) << row.json << ": " << b.error();
    EXPECT_TRUE(close(b->re, row.expected.re, row.tol)) << row.json << " re";
    EXPECT_TRUE(close(b->im, row.expected.im, row.tol)) << row.json << " im";
    EXPECT_TRUE(close(b->err, row.expected.err, row.tol)) << row.json << " err";
  }
}

TEST(ExprEvalBounded, HasNoCubeRootRuleAndSameFailures) {
  // (-8)^(1/3) is the principal complex root in both; 8^(1/3) goes through pow here.
  Result<BoundedComplex> b = eval_bounded(read_ok(R"({"^": [{"n": 8}, {"q": [1, 3]}]})"), {});
  ASSERT_TRUE(b.ok());
  // The expected value is whatever std::pow gives on the platform, so the test does not depend on
  // that being exactly 2.
  EXPECT_EQ(b->re, std::pow(8.0, 1.0 / 3.0));

  EXPECT_EQ(eval_bounded(read_ok(R"({"*": [{"n": 2}, {"s": "v"}]})"), {}).error(), "no value for v");
  EXPECT_EQ(eval_bounded(read_ok(R"({"f": "atan", "a": [{"c": [1, 1]}]})"), {}).error(), "complex atan");
  EXPECT_EQ(eval_bounded(read_ok(R"({"f": "LambertW", "a": [{"n": -1}]})"), {}).error(),
            "LambertW below -1/e has no real value");
}

TEST(ExprEvalBounded, AgreesWithEvalComplexOnOrdinaryFormulas) {
  const char* formulas[] = {
      R"({"*": [{"n": 0.5}, {"s": "m"}, {"^": [{"s": "v"}, {"n": 2}]}]})",
      R"({"+": [{"*": [{"s": "m"}, {"s": "v"}]}, {"f": "sin", "a": [{"s": "v"}]}]})",
      R"({"f": "LambertW", "a": [{"*": [{"s": "m"}, {"s": "v"}]}]})",
      R"({"^": [{"s": "v"}, {"q": [1, 2]}]})",
  };
  SymbolValues values{{"m", 1.25}, {"v", 3.5}};
  for (const char* json : formulas) {
    Expr e = read_ok(json);
    Result<Complex> z = eval_complex(e, values);
    Result<BoundedComplex> b = eval_bounded(e, values);
    ASSERT_TRUE(z.ok() && b.ok()) << json;
    // Both evaluators must give equal values, while the bound stays above 0 and below 1e-14 of the
    // value, about 45ε.
    EXPECT_EQ(z->re, b->re) << json;
    EXPECT_EQ(z->im, b->im) << json;
    EXPECT_GT(b->err, 0) << json;
    EXPECT_LT(b->err, 1e-14 * std::fabs(b->re)) << json;
  }
}

// The bound of a product of leaves, as the rule states it: ε plus each factor's |x|ε / |x|, times
// the product's size.
BoundedComplex leaf_product_bound(std::initializer_list<double> factors) {
  double total = 1;
  double rel = kEps;
  for (const double x : factors) {
    total *= x;
    // The quotient is not shortened to ε, because |x|ε can underflow: for 4.9e-324 it is 0 and the
    // factor adds nothing. For an infinite x it is inf / inf, so the bound becomes NaN.
    rel += std::fabs(x) * kEps / std::fabs(x);
  }
  return {total, 0, rel * std::fabs(total)};
}

// Unlike ==, this tells 0 from -0. Two NaNs match whatever their bits, since a != a holds only for
// NaN.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (a != a && b != b); }

// The slot reader of plain trees gives the rule's very bits, as eval_bounded does, at every size
// a factor may have (below the normal range |x|ε / |x| is not ε); it leaves every other tree, and
// a missing symbol, to eval_bounded.
TEST(ExprSlots, LeafTreesBoundAsTheGeneralEvaluatorDoes) {
  const std::string_view names[] = {"a", "b"};
  // 2^-970 is the smallest power of two whose product with 2^-52 is still normal, at 2^-1022; the
  // sizes just under it make |x|ε subnormal, where it can lose bits. 2^1000 and DBL_MAX make
  // products overflow. Zero is left out, as bounded_leaves gives no answer for a zero factor.
  const double sizes[] = {3.5,      -2.0,     1e-300,  0x1p-970, 0x1.0000000000001p-971, 0x1.2245bd5fbb686p-972,
                          0x1.22eb92502318fp-975, 4.9e-324, 0x1p1000, DBL_MAX, kInf, -kInf};
  struct Tree {
    const char* json;
    BoundedComplex (*expected)(double a, double b);
  };
  const Tree trees[] = {
      {R"({"s": "a"})", [](double a, double) { return BoundedComplex{a, 0, std::fabs(a) * kEps}; }},
      {R"({"n": -1.5})", [](double, double) { return BoundedComplex{-1.5, 0, 1.5 * kEps}; }},
      {R"({"*": [{"s": "a"}, {"s": "b"}]})", [](double a, double b) { return leaf_product_bound({a, b}); }},
      {R"({"*": [{"n": -1}, {"s": "a"}, {"s": "b"}]})", [](double a, double b) { return leaf_product_bound({-1, a, b}); }},
  };
  for (const Tree& tree : trees) {
    Expr e = read_ok(tree.json);
    // The slots are set once per tree; the loops then change only the values.
    set_symbol_slots(e, names);
    for (const double a : sizes) {
      for (const double b : sizes) {
        const SymbolSlot slots[] = {{"a", a, true}, {"b", b, true}};
        const SlotValues values(slots, nullptr);
        const std::optional<BoundedComplex> leaves = bounded_leaves(e, values);
        ASSERT_TRUE(leaves) << tree.json << " " << a << " " << b;
        const Result<BoundedComplex> general = eval_bounded(e, values);
        ASSERT_TRUE(general.ok());
        const BoundedComplex expected = tree.expected(a, b);
        // Each result is compared with the rule and not just with the other, so a drift common to
        // both is found too.
        for (const BoundedComplex& got : {*leaves, *general}) {
          EXPECT_TRUE(same_bits(got.re, expected.re)) << tree.json << " " << a << " " << b;
          EXPECT_TRUE(same_bits(got.err, expected.err)) << tree.json << " " << a << " " << b;
          EXPECT_EQ(got.im, 0);
        }
      }
    }
  }
  Expr product = read_ok(R"({"*": [{"s": "a"}, {"s": "b"}]})");
  set_symbol_slots(product, names);
  // A zero factor would turn |x|ε / |x| into 0/0, and the slot marked false holds no value. For
  // these and for a NaN bounded_leaves returns nothing.
  const SymbolSlot zero[] = {{"a", 0.0, true}, {"b", 2.0, true}};
  const SymbolSlot missing[] = {{"a", 1.0, true}, {"b", 2.0, false}};
  const SymbolSlot not_a_number[] = {{"a", kNan, true}, {"b", 2.0, true}};
  // In the braced list the arrays decay to pointers, so each span has to be given its length of 2.
  for (const auto& slots : {zero, missing, not_a_number}) EXPECT_FALSE(bounded_leaves(product, SlotValues(std::span(slots, 2), nullptr)));
  const SymbolSlot held[] = {{"a", 2.0, true}, {"b", 3.0, true}};
  // Both symbols have values here, so it is the shape that is refused: a power, and a product with
  // a sum as a factor, even a sum of one term.
  EXPECT_FALSE(bounded_leaves(read_ok(R"({"^": [{"s": "a"}, {"n": 2}]})"), SlotValues(held, nullptr)));
  EXPECT_FALSE(bounded_leaves(read_ok(R"({"*": [{"s": "a"}, {"+": [{"s": "b"}]}]})"), SlotValues(held, nullptr)));
}

// A symbol is read at its own slot only while that slot has its name; else by name, else from
// the map beside the slots; a slot that is not held is a missing value.
TEST(ExprSlots, SymbolsAreFoundBySlotThenByName) {
  Expr e = read_ok(R"({"+": [{"s": "a"}, {"*": [{"s": "b"}, {"s": "c"}]}]})");
  const std::string_view names[] = {"c", "a", "b"};
  set_symbol_slots(e, names);
  const SymbolValues others{{"c", 100}, {"z", 9}};
  struct Row {
    std::vector<SymbolSlot> slots;
    const SymbolValues* others;
    double value;  // NaN: no value
  };
  // The tree is a + b · c. With c = 5 this is 1 + 2 · 5 = 11, and with c taken from the map 1 + 2
  // · 100 = 201. In the fourth row c has a slot that is not held, and that hides the 100 in the
  // map.
  const Row rows[] = {
      {{{"c", 5, true}, {"a", 1, true}, {"b", 2, true}}, nullptr, 11},
      // Slots in another order: each name is still found.
      {{{"a", 1, true}, {"b", 2, true}, {"c", 5, true}}, nullptr, 11},
      {{{"a", 1, true}, {"b", 2, true}}, &others, 201},
      {{{"a", 1, true}, {"b", 2, true}, {"c", 5, false}}, &others, kNan},
      {{{"a", 1, true}, {"b", 2, true}}, nullptr, kNan},
  };
  for (const Row& row : rows) {
    const SlotValues values(row.slots, row.others);
    Result<Complex> z = eval_complex(e, values);
    Result<BoundedComplex> b = eval_bounded(e, values);
    // NaN marks the rows that must fail; they end here, because z and b hold a value only on
    // success.
    if (std::isnan(row.value)) {
      EXPECT_EQ(z.error(), "no value for c");
      EXPECT_EQ(b.error(), "no value for c");
      continue;
    }
    ASSERT_TRUE(z.ok() && b.ok()) << row.value;
    EXPECT_EQ(z->re, row.value);
    EXPECT_EQ(b->re, row.value);
  }
}

TEST(ExprSlots, SlotsAreSetForEveryNodeForm) {
  // The tree is sin(x^(y + w)), so the symbols sit below a call, a power and a sum. A slot is the
  // position in names: y gets 0, x gets 1, and w, which is not listed, has kNoSlot.
  Expr e = read_ok(R"({"f": "sin", "a": [{"^": [{"s": "x"}, {"+": [{"s": "y"}, {"s": "w"}]}]}]})");
  const std::string_view names[] = {"y", "x"};
  set_symbol_slots(e, names);
  const auto& call = std::get<Expr::Call>(e.node);
  const auto& power = std::get<Expr::Power>(call.args.front().node);
  const auto& sum = std::get<Expr::Sum>(power.exponent().node);
  EXPECT_EQ(std::get<Expr::Symbol>(power.base().node).slot, 1u);
  EXPECT_EQ(std::get<Expr::Symbol>(sum.terms[0].node).slot, 0u);
  EXPECT_EQ(std::get<Expr::Symbol>(sum.terms[1].node).slot, Expr::kNoSlot);
  // A symbol built directly has no slot until set_symbol_slots gives it one.
  EXPECT_EQ(std::get<Expr::Symbol>(expr_symbol("x").node).slot, Expr::kNoSlot);
}

}}  // namespace
}  // namespace velk
