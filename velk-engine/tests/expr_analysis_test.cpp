/*
 * Checks what can be said about an expression at given symbol values beyond its plain double
 * result: whether its magnitude and value can be relied on, its decimal logarithm, its sign,
 * whether it calls a function, and the residual of terms at a trial value. Trees come from JSON
 * text through read, and the tests that need symbol values mostly share kValues. Huge and
 * cancelling expressions recur, since there plain doubles overflow or lose their digits.
 */
#include "expr/expr_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// A failure of the JSON or of the tree is recorded here and gives the number 0, so the remaining
// rows still run.
Expr read(std::string_view text) {
  Result<Json> json = parse_json(text);
  EXPECT_TRUE(json.ok()) << text;
  Result<Expr> e = json ? expr_from_json(*json) : Result<Expr>(json.failure());
  EXPECT_TRUE(e.ok()) << text << ": " << (e ? "" : e.error());
  return e ? std::move(e).value() : expr_number(0);
}

// 10^400, -10^400 and 1 + 1e-17 - 1, spelt out once.
constexpr const char* kHuge = R"({"^": [{"n": 10}, {"n": 400}]})";
constexpr const char* kMinusHuge = R"({"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]})";
// 1 + 1e-17 rounds back to 1 in a double, so the computed sum is 0 while the exact one is 1e-17.
constexpr const char* kCancelled = R"({"+": [{"n": 1}, {"n": 1e-17}, {"n": -1}]})";

std::string sum_of(const char* a, const char* b) { return std::string(R"({"+": [)") + a + ", " + b + "]}"; }

// 1e-320 is subnormal and HUGE_VAL is infinite. The rows use the name missing for a symbol without
// a value, so it must stay out of this table.
const SymbolValues kValues{{"tiny", 1e-320}, {"x", 2}, {"neg", -2}, {"inf", HUGE_VAL}};

TEST(ExprAnalysis, MagnitudeAndEvaluationReliable) {
  struct Row {
    std::string json;
    bool magnitude;
    bool evaluation;
  };
  // 10^400 overflows a double, yet its exponent 400 is known, so magnitude holds where evaluation
  // does not. When 10^400 and its negative cancel, neither is left. In the last row doubles near
  // 1e20 lie 16384 apart, which swamps the 0.5.
  const Row rows[] = {
      {R"({"n": 0})", true, true},  // an exact zero is known exactly
      {R"({"s": "tiny"})", true, true},
      {kCancelled, false, false},
      {kHuge, true, false},
      {kMinusHuge, true, false},
      {R"({"f": "exp", "a": [{"n": 1000}]})", true, false},
      {sum_of(kHuge, R"({"n": 1})"), true, false},
      {sum_of(kHuge, kMinusHuge), false, false},
      {R"({"*": []})", true, true},
      {R"({"f": "sin", "a": [{"s": "missing"}]})", false, false},
      // A large exponent: its decimal exponent is known to nine digits.
      {R"({"^": [{"n": 10}, {"*": [{"n": 1e12}, {"s": "x"}]}]})", true, false},
      // An exponent of 0.5 left over from cancelling 1e20s is not known at all.
      {R"({"^": [{"n": 10}, {"+": [{"n": 1e20}, {"n": -1e20}, {"n": 0.5}]}]})", false, false},
  };
  for (const Row& row : rows) {
    Expr e = read(row.json);
    EXPECT_EQ(magnitude_reliable(e, kValues), row.magnitude) << row.json;
    EXPECT_EQ(evaluation_reliable(e, kValues), row.evaluation) << row.json;
  }
}

TEST(ExprAnalysis, LogMagnitude) {
  struct Row {
    std::string json;
    std::optional<double> log;
    std::optional<double> direct;
  };
  // In these rows the direct logarithm exists only where the plain value is finite and nonzero.
  // For 10^400 · 10^-500 the logarithms add up to -100, though the plain product is inf · 0.
  const Row rows[] = {
      {kHuge, 400, std::nullopt},
      {R"({"f": "exp", "a": [{"n": 1000}]})", 1000 / 2.302585092994046, std::nullopt},
      {sum_of(kHuge, R"({"n": 1})"), 400, std::nullopt},
      {sum_of(kHuge, kMinusHuge), std::nullopt, std::nullopt},
      {R"({"*": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": -500}]}]})", -100, std::nullopt},
      {R"({"s": "tiny"})", std::log10(1e-320), std::log10(1e-320)},
      {R"({"n": 1000})", 3, 3},
      {R"({"c": [3, 4]})", std::log10(5.0), std::log10(5.0)},
      {R"({"n": 0})", std::nullopt, std::nullopt},
      {kCancelled, std::nullopt, std::nullopt},
      // 10^300 + 10^200: the plain sum is finite and decides.
      {R"({"+": [{"^": [{"n": 10}, {"n": 300}]}, {"^": [{"n": 10}, {"n": 200}]}]})", 300, 300},
      // Dominance by 10 decades is not enough when the plain sum overflows.
      {R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 390}]}]})", std::nullopt, std::nullopt},
      {R"({"^": [{"n": 10}, {"c": [400, 1]}]})", std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    Expr e = read(row.json);
    std::optional<double> log = log_magnitude(e, kValues);
    std::optional<double> direct = direct_log_magnitude(e, kValues);
    // Presence is compared first, so that the expected values can be dereferenced below whenever
    // the actual ones exist.
    ASSERT_EQ(log.has_value(), row.log.has_value()) << row.json;
    ASSERT_EQ(direct.has_value(), row.direct.has_value()) << row.json;
    if (log) {
      EXPECT_NEAR(*log, *row.log, 1e-12) << row.json;
    }
    if (direct) {
      EXPECT_NEAR(*direct, *row.direct, 1e-12) << row.json;
    }
  }
}

TEST(ExprAnalysis, Sign) {
  struct Row {
    std::string json;
    std::optional<double> sign;
  };
  // No sign is expected for zero, for a complex value or for an unknown symbol. (-2)^3 is -8 and
  // (-2)^4 is 16, but an infinite exponent has no parity and an exponent of 0.5 gives a complex
  // root.
  const Row rows[] = {
      {R"({"^": [{"n": -2}, {"n": 3}]})", -1},
      {R"({"^": [{"n": -2}, {"n": 4}]})", 1},
      {R"({"^": [{"s": "neg"}, {"n": 0.5}]})", std::nullopt},
      {R"({"^": [{"s": "neg"}, {"s": "inf"}]})", std::nullopt},
      {kMinusHuge, -1},
      {kHuge, 1},
      {sum_of(kMinusHuge, R"({"n": 1})"), -1},
      {sum_of(kHuge, kMinusHuge), std::nullopt},
      {R"({"f": "exp", "a": [{"n": 1000}]})", 1},
      {R"({"n": 0})", std::nullopt},
      {R"({"c": [1, 1]})", std::nullopt},
      {R"({"*": [{"s": "neg"}, {"s": "x"}]})", -1},
      {R"({"*": [{"s": "neg"}, {"s": "missing"}]})", std::nullopt},
  };
  for (const Row& row : rows) {
    std::optional<double> sign = expr_sign(read(row.json), kValues);
    EXPECT_EQ(sign, row.sign) << row.json;
  }
}

TEST(ExprAnalysis, Contains) {
  // The search goes down through factors, exponents and arguments and, without a second argument,
  // looks for log1p. Calls count, not names or meaning: neither a symbol called log1p nor log(1 +
  // x) is found.
  EXPECT_TRUE(expr_contains(read(R"({"*": [{"f": "log1p", "a": [{"s": "x"}]}, {"s": "y"}]})")));
  EXPECT_FALSE(expr_contains(read(R"({"f": "log", "a": [{"+": [{"n": 1}, {"s": "x"}]}]})")));
  EXPECT_TRUE(expr_contains(read(R"({"^": [{"n": 2}, {"f": "sin", "a": [{"f": "log1p", "a": [{"n": 1}]}]}]})")));
  EXPECT_FALSE(expr_contains(read(R"({"s": "log1p"})")));
  EXPECT_TRUE(expr_contains(read(R"({"+": [{"n": 1}, {"f": "exp", "a": [{"n": 1}]}]})"), ExprFunction::Exp));
}

TEST(ExprAnalysis, ResidualAt) {
  // x - 2 and sqrt(x): real at x = 2, complex at x = -1.
  std::vector<Expr> terms;
  terms.push_back(read(R"({"+": [{"s": "x"}, {"n": -2}]})"));
  terms.push_back(read(R"({"^": [{"s": "x"}, {"n": 0.5}]})"));
  SymbolValues values{{"x", 100}};

  std::optional<Residual> at_two = residual_at(terms, values, "x", 4);
  ASSERT_TRUE(at_two.has_value());
  // At x = 4 the terms are 4 - 2 and sqrt(4), 2 each; the trial value replaces the 100 held in
  // values.
  EXPECT_EQ(at_two->residual, 2 + 2);
  EXPECT_GT(at_two->bound, 0);
  EXPECT_EQ(values.at("x"), 100);  // the caller's table is left alone

  EXPECT_FALSE(residual_at(terms, values, "x", -1).has_value());
  // An empty list of terms gives a residual of 0 rather than no result.
  std::optional<Residual> none = residual_at({}, values, "x", 4);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->residual, 0);
  EXPECT_EQ(none->bound, 0);

  std::vector<Expr> missing;
  missing.push_back(read(R"({"s": "z"})"));
  // z has no value in the table, so the term can be computed only when z itself is the trial
  // symbol.
  EXPECT_FALSE(residual_at(missing, values, "x", 4).has_value());
  EXPECT_TRUE(residual_at(missing, values, "z", 4).has_value());
}

}}  // namespace
}  // namespace velk
