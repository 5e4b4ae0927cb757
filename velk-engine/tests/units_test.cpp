/*
 * Feeds unit texts to parse_unit and checks the resulting scale, offset and dimension, or the
 * exact message of the refusal. Expected dimensions are written in a small notation that dim turns
 * into a Dimension, and dim_text prints both sides so that a mismatch can be read. Tables of
 * accepted texts are looped over in each test, and tables of refused texts go through
 * expect_refusals. Much of the weight lies on limits: text length, 64-bit exponents, the switch
 * from small integers to exact fractions, and the range of a double. The last tests call the
 * dimension arithmetic, the rational parser and the symbol table directly.
 */
#include "velk/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// One degree in radians, pi / 180, written to full double precision because scales are compared
// exactly.
constexpr double kDegree = 0.017453292519943295;

// A dimension written as base letters with exponents: "M L2 T-2", "L1/2", "T-1 angle".
Dimension dim(std::string_view spec) {
  // The slot constants decide where an exponent is stored, so the order of this list does not
  // matter. "Θ" is more than one byte, which is why bases are compared as strings and not as
  // single characters.
  static constexpr std::pair<std::string_view, int> kBases[] = {
      {"M", kMass}, {"L", kLength}, {"T", kTime}, {"I", kCurrent}, {"Θ", kTemperature},
      {"N", kAmount}, {"J", kLuminousIntensity}, {"angle", kAngle},
  };
  Dimension d;
  while (!spec.empty()) {
    // For the last item find gives npos, and the minimum turns that into the rest of the text.
    const std::size_t end = std::min(spec.find(' '), spec.size());
    const std::string_view item = spec.substr(0, end);
    // Drops the item and the blank after it. The last item has no blank, and removing end + 1
    // characters would then go past the end of the view.
    spec.remove_prefix(std::min(end + 1, spec.size()));
    // The base ends at the first digit or minus: "T-2" splits into "T" and "-2", "L1/2" into "L"
    // and "1/2". "angle" has neither, so the whole item is the base and the exponent is 1.
    const std::size_t digits = std::min(item.find_first_of("-0123456789"), item.size());
    const std::string_view base = item.substr(0, digits);
    const std::string_view exponent = digits < item.size() ? item.substr(digits) : "1";
    bool known = false;
    for (const auto& [name, slot] : kBases) {
      if (name != base) continue;
      // This assigns and does not add, so a base written twice keeps its last exponent. Exponents
      // are read with parse_rational, so an error there also shows up in the tests that use dim.
      d.exponents[slot] = parse_rational(exponent).value();
      known = true;
    }
    // A mistyped base would otherwise be skipped, and the test would compare against a dimension
    // nobody meant.
    EXPECT_TRUE(known) << "bad dimension in test: " << item;
  }
  return d;
}

// Each exponent is printed as numerator and denominator. Comparing these texts equals comparing
// the dimensions because both sides are in lowest terms: "m^(2/4)" has to print 1/2, not 2/4.
std::string dim_text(const Dimension& d) {
  std::string out;
  for (const Rational& r : d.exponents) out += std::to_string(r.num) + "/" + std::to_string(r.den) + " ";
  return out;
}

// The scale and offset lead to the SI unit: 20 °C is 1 * 20 + 273.15 = 293.15 K. Units without a
// shifted zero have offset 0.
struct UnitCase {
  std::string_view text;
  double scale;
  double offset;
  std::string_view dimension;
};

TEST(UnitsParse, ReadsUnitTexts) {
  // Scales are compared without tolerance, so some are written as the product that yields the same
  // rounding: "mg" is 0.001 * 0.001, prefix times gram, and not 1e-6. For the same reason "cm^3"
  // expects 1.0000000000000002e-06, which is 0.01 cubed in doubles.
  const UnitCase cases[] = {
      // Products, quotients, powers; "/" groups left to right.
      {"m/s^2", 1, 0, "L T-2"},
      {"m/s**2", 1, 0, "L T-2"},
      {"m/s/s", 1, 0, "L T-2"},
      {"kg*m²/s²", 1, 0, "M L2 T-2"},
      {"m·s", 1, 0, "L T"},
      {"m⋅s^−2", 1, 0, "L T-2"},
      {"N*m", 1, 0, "M L2 T-2"},
      {"(m/s)^2", 1, 0, "L2 T-2"},
      {"1/s", 1, 0, "T-1"},
      {"1", 1, 0, ""},
      {"1^2", 1, 0, ""},
      {"%", 0.01, 0, ""},
      {"km/h", 1000.0 / 3600.0, 0, "L T-1"},
      {"mph", 0.44704, 0, "L T-1"},
      {"rpm", 0.10471975511965977, 0, "T-1 angle"},
      {"°/s", kDegree, 0, "angle T-1"},
      // Rational and decimal exponents.
      {"m^(1/2)", 1, 0, "L1/2"},
      {"m^( -3 / 2 )", 1, 0, "L-3/2"},
      {"m^(2/4)", 1, 0, "L1/2"},
      {"m^1.5", 1, 0, "L3/2"},
      {"m^2.50", 1, 0, "L5/2"},
      {"s^-1", 1, 0, "T-1"},
      {"m**-1", 1, 0, "L-1"},
      {"cm^3", 1.0000000000000002e-06, 0, "L3"},
      // Symbols that look prefixed are table entries first.
      {"Nm", 1, 0, "M L2 T-2"},
      {"mi", 1609.344, 0, "L"},
      {"min", 60, 0, "T"},
      {"cd", 1, 0, "J"},
      {"Pa", 1, 0, "M L-1 T-2"},
      {"mmHg", 133.322387415, 0, "M L-1 T-2"},
      // Prefixes: factor times the symbol's scale.
      {"kN", 1000, 0, "M L T-2"},
      {"mg", 0.001 * 0.001, 0, "M"},
      {"Mg", 1000, 0, "M"},
      {"kohm", 1000, 0, "M L2 T-3 I-2"},
      {"kΩ", 1000, 0, "M L2 T-3 I-2"},
      {"µF", 1e-6, 0, "M-1 L-2 T4 I2"},
      {"μs", 1e-6, 0, "T"},
      {"us", 1e-6, 0, "T"},
      {"keV", 1000 * 1.602176634e-19, 0, "M L2 T-2"},
      {"kWh", 1000 * 3600.0, 0, "M L2 T-2"},
      {"kcal", 4184, 0, "M L2 T-2"},
      {"mbar", 0.001 * 100000, 0, "M L-1 T-2"},
      {"mL", 0.001 * 0.001, 0, "L3"},
      {"Gmol", 1e9, 0, "N"},
      // Special words.
      {"°", kDegree, 0, "angle"},
      {"deg", kDegree, 0, "angle"},
      {"rev", 6.283185307179586, 0, "angle"},
      {"°C", 1, 273.15, "Θ"},
      {"degC", 1, 273.15, "Θ"},
      {"(°C)", 1, 273.15, "Θ"},
      {"K", 1, 0, "Θ"},
      // White space (Unicode too) between tokens, at the ends and inside a power.
      {"1 / s", 1, 0, "T-1"},
      {" m ", 1, 0, "L"},
      {"\u3000m\u00A0/\u2003s\t", 1, 0, "L T-1"},
      {"m^(\t1 /\u00A02)", 1, 0, "L1/2"},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const Result<Unit> unit = parse_unit(c.text);
    // Must stop here on a refusal, because the lines below read the unit through the result.
    ASSERT_TRUE(unit.ok()) << unit.error();
    EXPECT_EQ(unit->scale, c.scale);
    EXPECT_EQ(unit->offset, c.offset);
    // Compared as texts so that a failure prints the exponents.
    EXPECT_EQ(dim_text(unit->dimension), dim_text(dim(c.dimension)));
  }
}

struct RefusalCase {
  std::string_view text;
  std::string_view message;
};

// Takes a pointer range because the tables differ in length. It returns void, which the ASSERT
// macros require of a function that uses them.
void expect_refusals(const RefusalCase* begin, const RefusalCase* end) {
  for (const RefusalCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->text));
    const Result<Unit> unit = parse_unit(c->text);
    // A text that is accepted by mistake ends this helper, so the rest of its table is not run,
    // though the calling test goes on. The scale in the message is read only when the assertion
    // fails, which is exactly when there is a unit to read.
    ASSERT_FALSE(unit.ok()) << "scale " << unit->scale;
    EXPECT_EQ(unit.error(), c->message);
  }
}

TEST(UnitsParse, RefusesWithTheDocumentedMessage) {
  // The expected text also fixes which error wins. "°C/furlong" reports the unknown word, so the
  // right-hand word is looked up before the offset unit is refused. A missing closing bracket has
  // a message of its own, while a surplus one is just a left-over token.
  const RefusalCase cases[] = {
      // Factors must be joined by "*" or "/"; only ² and ³ are normalised.
      {"N m", "not a unit: N m"},
      {"kg m^2 s^-2", "not a unit: kg m^2 s^-2"},
      {"m·s⁻²", "not a unit: m·s⁻²"},
      {"s−1", "not a unit: s−1"},
      {"° C", "not a unit: ° C"},
      // A digit is only ever a lone "1".
      {"1m", "not a unit: 1m"},
      {"10", "not a unit: 10"},
      {"1.5", "not a unit: 1.5"},
      {"1_s", "not a unit: 1_s"},
      {"1٣", "not a unit: 1٣"},
      {"2*m", "not a unit: 2*m"},
      {"m+s", "not a unit: m+s"},
      {"m\xFF", "not a unit: m\xFF"},
      // Exponents.
      {"m^(1.5)", "not a unit: m^(1.5)"},
      {"m^+2", "not a unit: m^+2"},
      {"m^(1/)", "not a unit: m^(1/)"},
      {"m^(1/0)", "not a unit: m^(1/0)"},
      {"m^(1/2)^2", "not a unit: m^(1/2)^2"},
      {"m^2^3", "not a unit: m^2^3"},
      {"m^(- 2)", "not a unit: m^(- 2)"},
      {"m^2.", "not a unit: m^2."},
      {"m^", "not a unit: m^"},
      {"m^1.0000000000000000000", "not a unit: m^1.0000000000000000000"},
      // Missing, unexpected and left-over tokens; the message keeps the caller's text as given.
      {"m)", "not a unit: m)"},
      {"()", "not a unit: ()"},
      {"m*", "not a unit: m*"},
      {"*m", "not a unit: *m"},
      {"m//s", "not a unit: m//s"},
      {"^2", "not a unit: ^2"},
      {"  m)\t", "not a unit:   m)\t"},
      {"(m/s", "unbalanced parenthesis"},
      {"((m)", "unbalanced parenthesis"},
      // Offsets.
      {"°C/s", "an offset unit cannot be combined with another unit"},
      {"J/°C", "an offset unit cannot be combined with another unit"},
      {"1/°C", "an offset unit cannot be combined with another unit"},
      {"(degC*1)", "an offset unit cannot be combined with another unit"},
      {"°C^2", "an offset unit cannot be raised to a power"},
      {"(°C)^2", "an offset unit cannot be raised to a power"},
      {"°C/furlong", "unknown unit: furlong"},
      // Words outside the vocabulary, and symbols that take no prefix.
      {"furlong", "unknown unit: furlong"},
      {"Ohm", "unknown unit: Ohm"},
      {"ohms", "unknown unit: ohms"},
      {"THz", "unknown unit: THz"},
      {"hPa", "unknown unit: hPa"},
      {"kNm", "unknown unit: kNm"},
      {"kkg", "unknown unit: kkg"},
      {"kCal", "unknown unit: kCal"},
      {"kt", "unknown unit: kt"},
      {"khr", "unknown unit: khr"},
      {"kmho", "unknown unit: kmho"},
      {"µ", "unknown unit: µ"},
      {"m/(kdeg)", "unknown unit: kdeg"},
      // Empty or longer than 60 code points after normalising and trimming.
      {"", "empty or oversized unit"},
      {" \t\u00A0 ", "empty or oversized unit"},
  };
  expect_refusals(std::begin(cases), std::end(cases));
}

TEST(UnitsParse, LengthLimitCountsCodePoints) {
  std::string sixty = "m";
  // One "m", 19 times three characters and the final "*m" make 1 + 57 + 2 = 60 code points,
  // exactly the limit. Letters of more than one byte are used so that a limit counted in bytes
  // would refuse this text.
  for (int i = 0; i < 19; ++i) sixty += "*µΩ";
  sixty += "*m";  // 60 code points, 117 bytes
  const Result<Unit> unit = parse_unit(sixty);
  ASSERT_TRUE(unit.ok()) << unit.error();
  // An ohm is M L2 T-3 I-2. Nineteen of them give M19 L38 T-57 I-38, and the two metres raise L to
  // 40.
  EXPECT_EQ(unit->dimension, dim("M19 L40 T-57 I-38"));
  // One more letter makes 61. "mm" would be a valid unit, so the length alone causes this refusal.
  EXPECT_EQ(parse_unit(sixty + "m").error(), "empty or oversized unit");
  // "²" is counted as "^2": 46 characters typed, 59 read, and "*m" makes it too long.
  std::string squares = "m²";
  // After normalising, the text is 3 + 14 * 4 = 59 characters long, and "*m" brings it to 61.
  for (int i = 0; i < 14; ++i) squares += "*m²";
  EXPECT_TRUE(parse_unit(squares).ok());
  EXPECT_EQ(parse_unit(squares + "*m").error(), "empty or oversized unit");
}

// Exponents that do not fit 64 bits are refused instead of wrapping around.
TEST(UnitsParse, RefusesExponentOverflow) {
  // The numbers sit just past the edge: 3037000500 squared is 9223372037000250000, slightly above
  // the largest 64-bit value 9223372036854775807. The same product appears as a denominator when
  // powers are nested, and a similar one when 1/3037000500 and 1/3037000501 are added. None of
  // these fractions can be reduced to fit. -9223372036854775808 is refused although 64 bits can
  // hold it, because its negation would not fit.
  const RefusalCase cases[] = {
      {"m^9223372036854775807*m", "not a unit: m^9223372036854775807*m"},
      {"m^-9223372036854775807/m", "not a unit: m^-9223372036854775807/m"},
      {"m^(1/3037000500)*m^(1/3037000501)", "not a unit: m^(1/3037000500)*m^(1/3037000501)"},
      {"m^(1/3037000500)/m^(1/3037000501)", "not a unit: m^(1/3037000500)/m^(1/3037000501)"},
      {"m^-9223372036854775808", "not a unit: m^-9223372036854775808"},
      {"m^9223372036854775808", "not a unit: m^9223372036854775808"},
      {"(m^3037000500)^3037000500", "not a unit: (m^3037000500)^3037000500"},
      {"(m^(1/3037000500))^(1/3037000500)", "not a unit: (m^(1/3037000500))^(1/3037000500)"},
      {"(m^(2/3))^(-9223372036854775807)", "not a unit: (m^(2/3))^(-9223372036854775807)"},
      {"m^99999999999.99999999", "not a unit: m^99999999999.99999999"},
  };
  expect_refusals(std::begin(cases), std::end(cases));

  // Large exponents whose exact result fits are kept.
  const std::pair<std::string_view, Rational> kept[] = {
      {"m^9223372036854775807", {INT64_MAX, 1}},
      {"m^-9223372036854775807", {-INT64_MAX, 1}},
      {"m^9223372036854775807/m", {INT64_MAX - 1, 1}},
      {"(m^(3037000500/7))^(7/3037000500)", {1, 1}},
      {"m^(1/4611686018427387904)*m^(1/4611686018427387904)", {1, 2305843009213693952}},
      {"m^(9223372036854775807/2)/m^(9223372036854775805/2)", {1, 1}},
  };
  // It is the reduced result that must fit, not each intermediate step. Adding 1/2^62 twice over a
  // common denominator of 2^124 would overflow, yet the sum is 1/2^61. Likewise
  // 9223372036854775807/2 less 9223372036854775805/2 is 2/2, or 1.
  for (const auto& [text, exponent] : kept) {
    SCOPED_TRACE(std::string(text));
    const Result<Unit> unit = parse_unit(text);
    ASSERT_TRUE(unit.ok()) << unit.error();
    EXPECT_EQ(unit->dimension.exponents[kLength], exponent);
  }
}

// Whole exponents are summed and multiplied in plain integers while they stay small (sums below
// 2^30, factors below 2^15); a text that passes either limit is read again exactly.
TEST(UnitsParse, WholeExponentsStayExactPastTheSmallLimits) {
  // The rows straddle both limits. 32767 * 32767 is 1073676289, still below 2^30, while 32768 *
  // 32768 is exactly 2^30 and is no longer small. Results such as 2147483648 and 3221225469 do not
  // fit a signed 32-bit integer, so they would come out wrong if the exact second reading did not
  // happen.
  const std::pair<std::string_view, std::int64_t> cases[] = {
      {"m^32767*m", 32768},
      {"m^32768", 32768},
      {"m^-32768*m", -32767},
      {"(m^32767)^32767", 1073676289},
      {"(m^32767)^-32767", -1073676289},
      {"(m^32768)^32768", 1073741824},
      {"(m^-32768)^-32767", 1073709056},
      {"(m^-32768)^-32768*(m^-32768)^-32768", 2147483648},
      {"(m^32767)^-32768*(m^-32768)^32767", -2147418112},
      {"(m^2)^40000", 80000},
      {"m^1073741823", 1073741823},
      {"m^1073741823*m", 1073741824},
      {"m^-1073741824/m", -1073741825},
      {"m^1073741823*m^1073741823*m^1073741823", 3221225469},
      {"(m^(1/2))^4*m", 3},
      {"m^(1/2)*m^(1/2)", 1},
  };
  for (const auto& [text, exponent] : cases) {
    SCOPED_TRACE(std::string(text));
    const Result<Unit> unit = parse_unit(text);
    ASSERT_TRUE(unit.ok()) << unit.error();
    // The denominator has to be 1 even where halves were added, as in m^(1/2)*m^(1/2).
    EXPECT_EQ(unit->dimension.exponents[kLength], (Rational{exponent, 1}));
    EXPECT_EQ(unit->scale, 1.0);
  }
  // The same scale either way: km^32767 is read in integers, km^32768 again exactly.
  EXPECT_EQ(parse_unit("(km/m)^32767").error(), "not a unit: (km/m)^32767");
  // 1000^32768 is far outside the doubles, so this is refused for its scale. The exact reading
  // must give the same message as the integer reading does for 32767.
  EXPECT_EQ(parse_unit("(km/m)^32768").error(), "not a unit: (km/m)^32768");
  // The two large powers of m cancel and have scale 1, so just km^2 counts: 1000 * 1000 = 1e6. The
  // exponent 32768 forces the second reading, which must not apply the scale twice.
  EXPECT_EQ(parse_unit("km^2/m^32768*m^32768")->scale, 1e6);
}

// A scale past the range of a double would silently read every value as inf or 0.
TEST(UnitsParse, RefusesScaleOutsideTheDoubles) {
  // (km/m)^400 would be 1e1200 and (m/km)^400 would be 1e-1200, which become infinity and 0. The
  // last row equals 1 on paper, but each of its factors already underflows, so the range applies
  // to the parts as well as to the final scale.
  const RefusalCase cases[] = {
      {"(km/m)^400", "not a unit: (km/m)^400"},
      {"(m/km)^400", "not a unit: (m/km)^400"},
      {"km^9223372036854775807", "not a unit: km^9223372036854775807"},
      {"km^-9223372036854775807", "not a unit: km^-9223372036854775807"},
      {"(km/m)^200*(m/km)^200*(km/m)^200", "not a unit: (km/m)^200*(m/km)^200*(km/m)^200"},
      {"(m/km)^400/(m/km)^400", "not a unit: (m/km)^400/(m/km)^400"},
  };
  expect_refusals(std::begin(cases), std::end(cases));

  // Scales near the ends of the range are kept.
  const std::pair<std::string_view, double> kept[] = {
      {"(km/m)^100", 1e300},
      {"(m/km)^100", 1e-300},
      {"(km/m)^102", 1e306},
      {"(mm/m)^102", 1e-306},
  };
  for (const auto& [text, scale] : kept) {
    SCOPED_TRACE(std::string(text));
    const Result<Unit> unit = parse_unit(text);
    ASSERT_TRUE(unit.ok()) << unit.error();
    // Repeated multiplication rounds, so these scales are not compared exactly. The quotient is
    // tested because an absolute tolerance of 1e-12 would accept any tiny number in place of
    // 1e-306.
    EXPECT_NEAR(unit->scale / scale, 1.0, 1e-12);
  }
}

TEST(UnitsDimension, ComparesExactly) {
  // The text must be a valid unit, since the value is taken without looking at the result first.
  const auto dimension = [](std::string_view text) { return parse_unit(text).value().dimension; };
  EXPECT_EQ(dimension("J"), dimension("N*m"));
  EXPECT_EQ(dimension("J"), dimension("W*s"));
  EXPECT_EQ(dimension("m^(1/2)*m^(1/2)"), dimension("m"));
  // The angle is a base dimension of its own here: rpm is angle per time and Hz is 1 per time, so
  // one cannot stand in for the other. J and J/rad differ for the same reason.
  EXPECT_NE(dimension("Hz"), dimension("rpm"));
  EXPECT_NE(dimension("J"), dimension("J/rad"));
}

TEST(UnitsDimension, PowerReducesAndMovesTheSign) {
  const Dimension d = dim("M L3/2 T-2");
  // The power is 2/-3. M goes from 1 to -2/3, L from 3/2 to -1, and T from -2 to 4/3. The minus
  // moves to the numerator, so denominators stay positive and equal dimensions have equal fields.
  EXPECT_EQ(dimension_pow(d, 2, -3), dim("M-2/3 L-1 T4/3"));
  EXPECT_EQ(dimension_pow(d, 0, 5), dim(""));
  // A power with denominator 0 gives nothing, whereas the power 0/5 above is valid and makes the
  // dimension empty.
  EXPECT_EQ(dimension_pow(d, 1, 0), std::nullopt);
  // A dimensionless value stays dimensionless whatever the power, so even INT64_MIN is accepted
  // here. With real exponents, as on the next line, the product does not fit and nothing is
  // returned.
  EXPECT_EQ(dimension_pow(dim(""), INT64_MIN, 1), dim(""));
  EXPECT_EQ(dimension_pow(d, INT64_MIN, 1), std::nullopt);
  EXPECT_EQ(dimension_add(d, dim("L1/2 T")), dim("M L2 T-1"));
  EXPECT_EQ(dimension_sub(d, d), dim(""));
}

TEST(UnitsRational, ParsesFractionsDecimalsAndIntegers) {
  // Results are in lowest terms with the sign on the numerator: "6/-4" is -3/2 and "-0/5" is 0/1.
  // The limit applies after reducing, so -9223372036854775808/2 is accepted as
  // -4611686018427387904. Eighteen decimal places give the denominator 10^18, which fits, while a
  // nineteenth needs 10^19, which does not. A decimal point and a slash cannot be mixed.
  const std::pair<std::string_view, std::optional<Rational>> cases[] = {
      {"2", Rational{2, 1}},
      {" +3 ", Rational{3, 1}},
      {"0", Rational{0, 1}},
      {"-0/5", Rational{0, 1}},
      {"10/4", Rational{5, 2}},
      {"6/-4", Rational{-3, 2}},
      {" -6 / -4 ", Rational{3, 2}},
      {"1.5", Rational{3, 2}},
      {"-.25", Rational{-1, 4}},
      {"5.", Rational{5, 1}},
      {"2.50", Rational{5, 2}},
      {"0.000000000000000001", Rational{1, 1000000000000000000}},
      {"9223372036854775807", Rational{INT64_MAX, 1}},
      {"-9223372036854775808/2", Rational{-4611686018427387904, 1}},
      {"0.0000000000000000001", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", std::nullopt},  // would break the no-INT64_MIN invariant
      {"1/-9223372036854775808", std::nullopt},
      {"1.2.3", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1/", std::nullopt},
      {"/2", std::nullopt},
      {"a", std::nullopt},
      {"--2", std::nullopt},
      {"0.5/2", std::nullopt},
      {"1/0", std::nullopt},
      {".", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    // The quotation marks make blanks and the empty text visible in a failure message.
    EXPECT_EQ(parse_rational(text), expected) << '"' << text << '"';
  }
}

TEST(UnitsTable, LooksUpSymbolsAndNormalisesCharacters) {
  const std::optional<UnitSymbol> newton_metre = unit_symbol("Nm");
  ASSERT_TRUE(newton_metre);
  EXPECT_EQ(newton_metre->scale, 1);
  // The slots start with mass, length and time, so 1, 2, -2 stands for kg m^2 / s^2.
  EXPECT_EQ(newton_metre->exponents, (std::array<int, 8>{1, 2, -2, 0, 0, 0, 0, 0}));
  // Without a prefix "kNm" must be refused, as the refusal table above expects, although "Nm"
  // itself is known.
  EXPECT_FALSE(newton_metre->prefix);
  EXPECT_TRUE(unit_symbol("Ω").value().prefix);
  EXPECT_EQ(unit_symbol("hp").value().scale, 745.6998715822702);
  // The table holds bare symbols. parse_unit accepts "kN" by splitting off the prefix, so a caller
  // that looks up a prefixed unit here finds nothing.
  EXPECT_FALSE(unit_symbol("kN"));
  EXPECT_FALSE(unit_symbol("°C"));  // a special word, not a table symbol

  // The superscript minus is returned unchanged, unlike the minus sign U+2212, which becomes "-".
  // That is why "m⋅s^−2" is read while "m·s⁻²" is refused.
  const std::pair<char32_t, std::string_view> chars[] = {
      {U'\u00B2', "^2"}, {U'\u00B3', "^3"}, {U'\u00B7', "*"}, {U'\u22C5', "*"},
      {U'\u2212', "-"},  {U'\u207B', "⁻"},  {U'x', "x"},      {U'\u00B5', "µ"},
  };
  for (const auto& [c, expected] : chars) EXPECT_EQ(normalize_unit_char(c), expected);
}

}}  // namespace
}  // namespace velk
