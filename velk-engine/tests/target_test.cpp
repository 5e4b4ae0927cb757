/*
 * Runs evaluate_target, which solves a relation for one symbol from known values, and checks
 * either the value with its uncertainty or the failure with its kind and fields. The two helpers
 * failure_of and value_of unpack the returned variant, so a wrong outcome is reported as a test
 * failure and the test goes on. Most relations come from the shared fixture packs, while the
 * Newton test builds its own so that it can spoil the solved form. One test solves the same rows
 * through the map call and the slot call and compares them. The remaining tests cover what
 * surrounds a solve: the residual check, the decimal logarithm used for results outside the
 * doubles, and the sentences made from a failure.
 */
#include "engine/engine_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expr_analysis.h"
#include "solver_fixtures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::cases_pack;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The key has to name a relation of the cases pack, because the lookup's result is dereferenced
// straight away.
const Relation& relation(const char* key) { return *cases_pack().relation(key); }

// A result that holds a value is recorded as a test failure and gives an empty EvaluationFailure,
// so the caller's later comparisons still run instead of std::get throwing.
EvaluationFailure failure_of(const EvaluationResult& result) {
  EXPECT_TRUE(std::holds_alternative<EvaluationFailure>(result));
  return std::holds_alternative<EvaluationFailure>(result) ? std::get<EvaluationFailure>(result) : EvaluationFailure{};
}

// The counterpart of failure_of: an unexpected failure is reported with the number of its kind,
// which is what one needs to find the refusing step, and an empty Evaluation is returned.
Evaluation value_of(const EvaluationResult& result) {
  if (const auto* f = std::get_if<EvaluationFailure>(&result)) {
    ADD_FAILURE() << "failure of kind " << static_cast<int>(f->kind);
    return {};
  }
  return std::get<Evaluation>(result);
}

TEST(EvaluateTarget, FailureKindsCarryTheirFields) {
  // So far below the normal range a double has few significant bits left, so 5e-320 is stored
  // rounded. The row with n = -320 therefore expects the logarithm of this rounded double and not
  // the exact log10(5) - 320.
  const double subnormal = 5 * std::pow(10.0, -320);
  // Fields that a kind does not use are listed as 0 or empty and are compared too, so a failure
  // that fills in a field it should leave alone is noticed.
  struct Row {
    const char* key;
    const char* target;
    SymbolValues known;
    FailureKind kind;
    std::vector<double> values;
    double log10;
    double sign;
  };
  // With p = -3 and q = 2 the roots 2 and 1 both pass the sign rule, hence Ambiguous. With p = 3
  // they are -1 and -2 and neither passes. A result such as 10^400.5 fits no double, so its size
  // is reported as the logarithm 400.5. For the two neighbouring doubles near 1e10 the plain form
  // has no digit left, while the relation with a variant arrives at 0, which the sign rule then
  // turns down.
  const Row rows[] = {
      {"quadratic_root", "x", {{"p", -3}, {"q", 2}}, FailureKind::Ambiguous, {2, 1}, 0, 0},
      // Both roots break the sign rule: listed in the order found.
      {"quadratic_root", "x", {{"p", 3}, {"q", 2}}, FailureKind::TargetSign, {-1, -2}, 0, 0},
      {"quadratic_root", "x", {{"p", 0}, {"q", 1}}, FailureKind::NoRealValue, {}, 0, 0},
      {"signed_power", "y", {{"s", 1}, {"n", 400.5}}, FailureKind::OutOfRange, {}, 400.5, 0},
      {"signed_power", "y", {{"s", -1}, {"n", 400.5}}, FailureKind::ImpossibleSign, {}, 400.5, -1},
      {"signed_power", "y", {{"s", 1}, {"n", -400.5}}, FailureKind::OutOfRange, {}, -400.5, 0},
      {"signed_power", "y", {{"s", 5}, {"n", -320}}, FailureKind::OutOfRange, {}, log10_parts(subnormal), 0},
      {"log_ratio_plain", "y", {{"a", 1e10}, {"b", std::nextafter(1e10, 2e10)}}, FailureKind::Unreliable, {}, 0, 0},
      {"log_ratio", "y", {{"a", 1e10}, {"b", std::nextafter(1e10, 2e10)}}, FailureKind::TargetSign, {0}, 0, 0},
      // A symbol without solved forms has no value.
      {"quadratic_root", "missing", {{"p", 0}, {"q", 1}}, FailureKind::NoRealValue, {}, 0, 0},
  };
  for (const Row& row : rows) {
    EvaluationFailure f = failure_of(evaluate_target(relation(row.key), row.target, row.known));
    EXPECT_EQ(f.kind, row.kind) << row.key;
    EXPECT_EQ(f.symbol, row.target);
    EXPECT_EQ(f.values, row.values) << row.key;
    // The logarithm is the one field compared with a tolerance, since it is computed; the values
    // and the sign must match exactly.
    EXPECT_NEAR(f.log10, row.log10, 1e-9) << row.key;
    EXPECT_EQ(f.sign, row.sign) << row.key;
  }
}

TEST(EvaluateTarget, GivenValuesAreCheckedFirst) {
  // t must be nonnegative; the check comes before any form is looked at.
  const Relation& motion = *testing::basic_pack().relation("uniform_motion");
  // The relation has no symbol "nothing", which alone would end as NoRealValue. Getting GivenSign
  // for t instead shows that the givens are checked before the target.
  EvaluationFailure f = failure_of(evaluate_target(motion, "nothing", {{"v", 3}, {"t", -2}}));
  EXPECT_EQ(f.kind, FailureKind::GivenSign);
  EXPECT_EQ(f.symbol, "t");
  EXPECT_EQ(f.value, -2);
  // NaN passes every sign rule (and then gives no value).
  f = failure_of(evaluate_target(motion, "d", {{"v", 3}, {"t", std::nan("")}}));
  EXPECT_EQ(f.kind, FailureKind::NoRealValue);
}

TEST(EvaluateTarget, PrefersTheMoreAccurateVariant) {
  // log1p(b) - log1p(a) loses eight digits here; log1p((b - a)/(1 + a)) keeps them.
  const SymbolValues known{{"a", 1e10}, {"b", 1.0001e10}};
  Evaluation with_variant = value_of(evaluate_target(relation("log_ratio"), "y", known));
  Evaluation plain = value_of(evaluate_target(relation("log_ratio_plain"), "y", known));
  // Both results are compared without tolerance against the formula written out, so equality tells
  // which form was chosen. Their difference is tiny, and a loose comparison would accept either
  // one.
  EXPECT_EQ(with_variant.value, std::log1p((1.0001e10 - 1e10) / (1 + 1e10)));
  EXPECT_EQ(plain.value, std::log1p(1.0001e10) - std::log1p(1e10));
  EXPECT_NE(with_variant.value, plain.value);
  // The uncertainty is what makes the choice visible to a caller: the difference of two logarithms
  // near 23 has a larger bound than one logarithm of a small quotient.
  EXPECT_LT(with_variant.uncertainty, plain.uncertainty);
}

// y^3 = c with an exponent short by 3e-10: the plain form misses by 2e-8, more than the residual
// check allows, and Newton steps on the residual bring it back.
TEST(EvaluateTarget, NewtonRefinesTheSolvedForm) {
  Relation cube;
  cube.key = "cube";
  cube.symbols = {SymbolSpec{"y", "length", "plain", "positive", "side", std::nullopt},
                  SymbolSpec{"c", "volume", "plain", "positive", "volume", std::nullopt}};
  Expr form = expr_power(expr_symbol("c"), expr_number(0.333333333));
  cube.forms["y"].push_back(SolvedForm{form, std::nullopt, {}, {form}, {form}});
  // The terms add up to zero when the relation holds, here y^3 - c = 0. Both the residual check
  // and the refinement work on this sum, so it uses the true exponent 3 and does not inherit the
  // form's error.
  cube.residual_terms = {expr_power(expr_symbol("y"), expr_number(3)),
                         expr_product({expr_number(-1), expr_symbol("c")})};
  cube.residual_bounded = cube.residual_terms;
  const SymbolValues known{{"c", 1e30}};
  // 30 * 0.333333333 is 9.99999999, so the plain form gives 10^9.99999999, about 1e10 less 230.
  const double unrefined = std::pow(1e30, 0.333333333);
  // Guards the premise: the miss of about 230 must exceed 100. If the form were already good
  // enough, the checks below would pass without a single Newton step.
  ASSERT_GT(std::fabs(unrefined - 1e10), 1e-8 * 1e10);
  Evaluation e = value_of(evaluate_target(cube, "y", known));
  EXPECT_NEAR(e.value, 1e10, 1e-14 * 1e10);
  EXPECT_LT(e.uncertainty, 1e-12 * e.value);
  // The refined value still carries a bound above 0, so a caller is not told that it is exact.
  EXPECT_GT(e.uncertainty, 0);

  // A form that fails the residual check is dropped: no value at all.
  cube.forms["y"][0].form = expr_product({expr_number(2), form});
  // Doubling the form gives about 2e10, whose cube is 8e30 against c = 1e30. The relative residual
  // is near 7/9, far too large to pass, and the candidate is refused although a correct root
  // exists.
  EXPECT_EQ(failure_of(evaluate_target(cube, "y", known)).kind, FailureKind::NoRealValue);
}

TEST(EvaluateTarget, ValueLostInItsUncertainty) {
  // 1 + 4.4e-16 - 1 is below the bound of its own subtraction: the value becomes 0.
  Evaluation e = value_of(evaluate_target(relation("difference"), "d", {{"a", 1.0000000000000004}, {"b", 1}}));
  // The difference itself is 4.4e-16 in doubles, but it is not larger than its bound, so 0 is
  // reported and the bound stays beside it. That is why the uncertainty must remain finite and
  // positive.
  EXPECT_EQ(e.value, 0.0);
  EXPECT_TRUE(std::isfinite(e.uncertainty));
  EXPECT_GT(e.uncertainty, 0);
}

// The solver's own call: values by slot, the uncertainty read only against the reported limit.
EvaluationResult by_slots(const Relation& r, std::string_view target, const SymbolValues& known, UncertaintyUse use) {
  // Slots follow the order of r.symbols, and the target is passed as an index into that same
  // order. Filling them in any other order would hand values to the wrong symbols.
  SlotBuffer slots(r.symbols.size());
  std::size_t target_slot = 0;
  for (std::size_t i = 0; i < r.symbols.size(); ++i) {
    auto found = known.find(r.symbols[i].name);
    // A symbol that is not given gets 0.0 as a filler. The flag after it is what separates this
    // filler from a given value of 0.
    slots[i] = {r.symbols[i].name, found == known.end() ? 0.0 : found->second, found != known.end()};
    // A target name that the relation does not have would leave the index at 0 and solve for the
    // first symbol, so the rows must name real symbols.
    if (r.symbols[i].name == target) target_slot = i;
  }
  return evaluate_target(r, slots.values(), target_slot, nullptr, use);
}

// A value of 0 has no relative uncertainty, and dividing would give infinity or NaN. It counts as
// 0 here, so a value lost in its uncertainty is taken to be within the limit.
double relative(const Evaluation& e) { return e.value == 0 ? 0.0 : e.uncertainty / std::fabs(e.value); }

TEST(EvaluateTarget, BySlotsAgreesWithTheMap) {
  struct Row {
    // A reference is enough because both packs are function-local statics that live until the
    // program ends.
    const Pack& pack;
    const char* key;
    const char* target;
    SymbolValues known;
  };
  const Row rows[] = {
      {testing::basic_pack(), "uniform_motion", "d", {{"v", 3}, {"t", 2}}},
      {testing::basic_pack(), "uniform_motion", "t", {{"d", 10}, {"v", 3}}},
      {testing::basic_pack(), "uniform_motion", "d", {{"v", 3}, {"t", -2}}},
      {cases_pack(), "quadratic_root", "x", {{"p", -3}, {"q", 2}}},
      {cases_pack(), "log_ratio", "y", {{"a", 1e10}, {"b", 1.0001e10}}},
      {cases_pack(), "log_ratio_plain", "y", {{"a", 1e10}, {"b", 1.0001e10}}},
      {cases_pack(), "difference", "d", {{"a", 1.0000000000000004}, {"b", 1}}},
      {cases_pack(), "difference", "d", {{"a", 1.001}, {"b", 1}}},
      {cases_pack(), "velocity_time", "t", {{"v", 7}, {"u", 1}, {"a", 3}}},
      {cases_pack(), "thin_lens", "d_i", {{"f", 0.1}, {"d_o", 0.3}}},
      {cases_pack(), "temperature_shift", "T2", {{"T1", 293.15}, {"dT", 10}}},
  };
  int widened = 0;
  for (const Row& row : rows) {
    const Relation& r = *row.pack.relation(row.key);
    const EvaluationResult by_map = evaluate_target(r, row.target, row.known);
    const EvaluationResult exact = by_slots(r, row.target, row.known, UncertaintyUse::Value);
    const EvaluationResult limited = by_slots(r, row.target, row.known, UncertaintyUse::AboveReportedLimit);
    // The index tells a value from a failure. It has to agree before the std::get calls below,
    // which would throw on a mismatch and end the test without naming the row.
    ASSERT_EQ(by_map.index(), exact.index()) << row.key;
    ASSERT_EQ(by_map.index(), limited.index()) << row.key;
    if (const auto* f = std::get_if<EvaluationFailure>(&by_map)) {
      for (const EvaluationResult* other : {&exact, &limited}) {
        EXPECT_EQ(std::get<EvaluationFailure>(*other).kind, f->kind) << row.key;
        EXPECT_EQ(std::get<EvaluationFailure>(*other).values, f->values) << row.key;
      }
      // A failed row holds no Evaluation, so the comparisons below do not apply to it.
      continue;
    }
    const Evaluation& m = std::get<Evaluation>(by_map);
    const Evaluation& e = std::get<Evaluation>(exact);
    const Evaluation& l = std::get<Evaluation>(limited);
    EXPECT_EQ(e.value, m.value) << row.key;
    EXPECT_EQ(e.uncertainty, m.uncertainty) << row.key;
    // The limited mode may give a coarser uncertainty but must not change the value, so this
    // comparison has no tolerance.
    EXPECT_EQ(l.value, m.value) << row.key;
    EXPECT_EQ(l.check.has_value(), m.check.has_value()) << row.key;
    if (l.check && m.check) {
      EXPECT_EQ(l.check->residual, m.check->residual) << row.key;
    }
    // Only an uncertainty within the limit may come out larger, and it stays within it.
    EXPECT_GE(l.uncertainty, m.uncertainty) << row.key;
    // What the limited mode has to preserve is the decision: an uncertainty above the limit in one
    // mode must be above it in the other.
    EXPECT_EQ(relative(l) > kReportedUncertainty, relative(m) > kReportedUncertainty) << row.key;
    if (l.uncertainty != m.uncertainty) {
      EXPECT_LE(relative(l), kReportedUncertainty) << row.key;
      // Counts the rows where the modes differ. Without this, a limited mode that behaved just
      // like the exact one would pass unnoticed.
      ++widened;
    }
  }
  // An exact residual of 0 (d = v t) spares the slope.
  EXPECT_GT(widened, 0);
}

TEST(CheckResidual, RelativeResidualAndBound) {
  const Relation& diff = relation("difference");
  std::optional<ResidualCheck> exact = check_residual(diff, {{"d", 2}, {"a", 3}, {"b", 1}});
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->residual, 0);
  EXPECT_TRUE(residual_passes(*exact));

  std::optional<ResidualCheck> off = check_residual(diff, {{"d", 2.5}, {"a", 3}, {"b", 1}});
  ASSERT_TRUE(off);
  // The terms are d, -a and b: 2.5 - 3 + 1 leaves 0.5, divided by the sum of their magnitudes,
  // 6.5. This makes the residual independent of the units' size.
  EXPECT_DOUBLE_EQ(off->residual, 0.5 / 6.5);
  EXPECT_FALSE(residual_passes(*off));

  // Every term exactly 0: nothing to compare with, and that passes.
  std::optional<ResidualCheck> zero = check_residual(diff, {{"d", 0}, {"a", 0}, {"b", 0}});
  ASSERT_TRUE(zero);
  // The sum of magnitudes is 0 as well, so a plain division would give NaN and the check would
  // fail.
  EXPECT_EQ(zero->residual, 0);
  EXPECT_EQ(zero->bound, 0);
  EXPECT_TRUE(residual_passes(*zero));

  EXPECT_FALSE(check_residual(diff, {{"d", 2}, {"a", 3}}));  // b missing
  // An infinite value gives no check at all, the same as a missing symbol, so a caller has to test
  // the optional first.
  EXPECT_FALSE(check_residual(diff, {{"d", kInf}, {"a", 3}, {"b", 1}}));
  // A NaN residual fails even against an infinite bound, because a comparison with NaN is false.
  EXPECT_FALSE(residual_passes({std::nan(""), kInf}));
}

TEST(Log10Parts, DecimalLogarithm) {
  EXPECT_NEAR(log10_parts(1000), 3, 1e-15);
  EXPECT_EQ(log10_parts(1), 0);
  EXPECT_NEAR(log10_parts(0.5), std::log10(0.5), 1e-16);
  EXPECT_NEAR(log10_parts(5e-320), std::log10(5e-320), 1e-12);  // the subnormal's own value
  EXPECT_NEAR(log10_parts(1e300), 300, 1e-12);
  // Zero of either sign gives minus infinity, while a negative number gives NaN, which matches
  // std::log10.
  EXPECT_EQ(log10_parts(0), -kInf);
  EXPECT_EQ(log10_parts(-0.0), -kInf);
  EXPECT_TRUE(std::isnan(log10_parts(-1)));
  EXPECT_EQ(log10_parts(kInf), kInf);
  EXPECT_TRUE(std::isnan(log10_parts(std::nan(""))));
}

TEST(ExplainFailure, SentencesByKind) {
  const std::vector<SymbolSpec>& symbols = relation("quadratic_root").symbols;
  const char* note = "These inputs cannot all hold at once: check each value and its unit.";
  // Leaves the remaining fields at their defaults; the cases that need a value, a list or a
  // logarithm set it afterwards.
  auto failure = [](FailureKind kind, const char* symbol) { return EvaluationFailure{kind, symbol}; };
  struct Row {
    EvaluationFailure failure;
    SymbolTexts given;
    std::string text;
  };
  EvaluationFailure sign_q = failure(FailureKind::GivenSign, "q");
  // The sentence for q quotes the text "-2 m^2" from the given texts. For x no text is given, so
  // the number itself is formatted and the unit of its kind added: "-2.5 m".
  sign_q.value = -2;
  EvaluationFailure sign_x = failure(FailureKind::GivenSign, "x");
  sign_x.value = -2.5;
  EvaluationFailure rejected = failure(FailureKind::TargetSign, "x");
  // Two candidates were rejected, but the sentence names just the first, rounded to four digits:
  // -1.23456 becomes -1.235.
  rejected.values = {-1.23456, -2};
  EvaluationFailure several = failure(FailureKind::Ambiguous, "x");
  several.values = {2, 1};
  EvaluationFailure tiny = failure(FailureKind::OutOfRange, "x");
  // The exponent shown is rounded down: -319.3 gives 1e-320, and 400.9 below gives 1e400. Rounding
  // to nearest would print 1e-319 and 1e401.
  tiny.log10 = -319.3;
  EvaluationFailure huge = failure(FailureKind::OutOfRange, "x");
  huge.log10 = 400;
  EvaluationFailure impossible = failure(FailureKind::ImpossibleSign, "x");
  // The logarithm holds the size alone, so the minus in "-1e400" has to come from this field.
  impossible.sign = -1;
  impossible.log10 = 400.9;
  // An empty text means there is nothing to explain: a rejected or ambiguous target without its
  // values, or a symbol that the list does not have.
  const Row rows[] = {
      {sign_q, {{"q", "-2 m^2"}}, "constant term (q) must be valid, but it was given as -2 m^2. Check this input."},
      {sign_x, {}, "root (x) must be greater than zero, but it was given as -2.5 m. Check this input."},
      {rejected, {},
       std::string("with these inputs, root (x) would come out as -1.235 m, which is impossible: it must be greater "
                   "than zero. ") + note},
      {failure(FailureKind::TargetSign, "x"), {}, ""},
      {several, {},
       "these inputs allow 2 values of root (x): 2 m, 1 m. The formula alone cannot choose between them; use a "
       "capability or a condition that tells them apart."},
      {failure(FailureKind::Ambiguous, "x"), {}, ""},
      {tiny, {},
       "with these inputs, root (x) comes out at about 1e-320 m, smaller than the smallest number this program can "
       "represent (about 1e-308): it is effectively zero."},
      {huge, {},
       "with these inputs, root (x) comes out at about 1e400 m, larger than the largest number this program can "
       "represent (about 1e308)."},
      {failure(FailureKind::Unreliable, "x"), {},
       "with these inputs root (x) cannot be computed reliably: nearly equal quantities cancel in the formula and no "
       "digit of the result survives in double precision. Check each value and its unit."},
      {impossible, {},
       std::string("with these inputs, root (x) would come out at about -1e400 m, which is impossible: it must be "
                   "greater than zero. ") + note},
      {failure(FailureKind::NoRealValue, "nobody"), {}, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(explain_failure(symbols, cases_pack(), row.failure, row.given), row.text);
  }
  // A dimensionless kind ("1") shows no unit; a symbol without a description shows its kind.
  EvaluationFailure big = failure(FailureKind::OutOfRange, "a");
  big.log10 = 310;
  EXPECT_EQ(explain_failure(relation("difference").symbols, cases_pack(), big, {}),
            "with these inputs, ratio (a) comes out at about 1e310, larger than the largest number this program can "
            "represent (about 1e308).");
}

TEST(ExplainFailure, ValueTexts) {
  const double values[] = {2, -1.23456789, 1e-7};
  // Candidate values keep six significant digits, while value_text below keeps four, so 1234.5678
  // becomes 1235. An empty unit also drops the space before it.
  EXPECT_EQ(admissible_values(values), (std::vector<std::string>{"2", "-1.23457", "1e-07"}));
  EXPECT_EQ(value_text(1234.5678, "m"), "1235 m");
  EXPECT_EQ(value_text(0.5, ""), "0.5");
}

}}  // namespace
}  // namespace velk
