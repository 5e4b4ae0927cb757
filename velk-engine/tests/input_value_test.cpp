/*
 * Checks the two steps from a request's JSON to a usable quantity: input_value_from_json sorts a
 * value into integer, float, text or untouched JSON, and input_to_si reads a number and a unit
 * from the result. The second step converts nothing: "3 km" stays 3 with unit "km", and the unit
 * passed in applies only when none is written. An unreadable input gives an empty optional.
 */
#include "velk/input_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// A bad text is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the null returned lets the test go on.
Json parsed(const char* text) {
  Result<Json> value = parse_json(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : Json();
}

// The spelling decides, not the value: "3.0" and "1e2" are floats although whole. An integer one
// past either 64-bit limit becomes a float too.
TEST(InputValueFromJson, WholeNumbersBecomeIntsOthersFloats) {
  const struct {
    const char* json;
    std::optional<std::int64_t> whole;  // else a Float of this value
    double x;
  } cases[] = {
      {"12", 12, 0},
      {"-0", 0, 0},
      {"9223372036854775807", 9223372036854775807, 0},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 0},
      {"3.0", std::nullopt, 3.0},
      {"1e2", std::nullopt, 100.0},
      {"-0.0", std::nullopt, -0.0},
      {"9223372036854775808", std::nullopt, 9223372036854775808.0},
      {"-9223372036854775809", std::nullopt, -9223372036854775808.0},
  };
  for (const auto& c : cases) {
    const InputValue value = input_value_from_json(parsed(c.json));
    if (c.whole) {
      ASSERT_TRUE(value.is_int()) << c.json;
      EXPECT_EQ(value.int_value(), *c.whole) << c.json;
    } else {
      ASSERT_TRUE(value.is_float()) << c.json;
      EXPECT_EQ(value.float_value(), c.x) << c.json;
      // -0.0 equals 0.0, so only the sign bit shows whether the minus was kept.
      EXPECT_EQ(std::signbit(value.float_value()), std::signbit(c.x)) << c.json;
    }
  }
}

// Both signs give NaN here, unlike the text "1e400 m" in InputToSi below, which reads as infinity.
TEST(InputValueFromJson, OverflowingNumbersBecomeNan) {
  for (const char* json : {"1e400", "-1e400"}) {
    const InputValue value = input_value_from_json(parsed(json));
    ASSERT_TRUE(value.is_float()) << json;
    EXPECT_TRUE(std::isnan(value.float_value())) << json;
  }
}

TEST(InputValueFromJson, StringsBecomeStrOthersStayJson) {
  EXPECT_EQ(input_value_from_json(parsed(R"("3 kg")")), InputValue{std::string("3 kg")});
  for (const char* json : {"null", "true", R"([1, "2"])", R"({"a": 1.50})"}) {
    const Json original = parsed(json);
    const InputValue value = input_value_from_json(original);
    ASSERT_TRUE(value.is_json()) << json;
    EXPECT_EQ(value.json(), original) << json;  // elements untouched, number texts kept
  }
}

// The longest valid number at the start is taken and the rest is the unit. In "3e+ N" no digit
// follows the exponent sign, so the number is 3 and the unit "e+ N". Spaces around the text are
// dropped, Unicode ones included, and a number too small for a double reads as 0.
TEST(InputToSi, ReadsNumberAndUnit) {
  const struct {
    const char* text;
    double x;
    const char* unit;
  } cases[] = {
      {"3", 3, "m"},
      {"3km", 3, "km"},
      {"3 km", 3, "km"},
      {"  \u00a0 +4.5 kg \u3000", 4.5, "kg"},
      {"-2.5e3 m/s", -2500, "m/s"},
      {"2.5E-3", 0.0025, "m"},
      {".5 m", 0.5, "m"},
      {"-.5", -0.5, "m"},
      {"5.", 5, "m"},
      {"5.e2 s", 500, "s"},
      {"1/2 m", 1, "/2 m"},
      {"3e", 3, "e"},
      {"3e+ N", 3, "e+ N"},
      {"3 e5", 3, "e5"},
      {"007", 7, "m"},
      {"1e400 m", std::numeric_limits<double>::infinity(), "m"},
      {"-1e99999999999999999999", -std::numeric_limits<double>::infinity(), "m"},
      {"1e-400", 0, "m"},
      {"0.00001e-320", 0, "m"},
  };
  for (const auto& c : cases) {
    const std::optional<SiReading> reading = input_to_si(InputValue{std::string(c.text)}, "m");
    ASSERT_TRUE(reading) << c.text;
    EXPECT_EQ(reading->number, c.x) << c.text;
    EXPECT_EQ(reading->unit, c.unit) << c.text;
  }
}

// A sign or point needs a digit directly after it, so "- 3" and ". 5" fail. The last text is a
// digit outside ASCII, which does not count.
TEST(InputToSi, RefusesTextsWithoutANumber) {
  for (const char* text : {"", "   ", "abc", "e5", "-", "+", ".", "-.", ". 5", "- 3", "\u00a0", "\u0663"}) {
    EXPECT_FALSE(input_to_si(InputValue{std::string(text)}, "m")) << text;
  }
}

TEST(InputToSi, NumbersTakeTheSiUnitAndJsonIsUnreadable) {
  const std::optional<SiReading> whole = input_to_si(InputValue{std::int64_t{-7}}, "kg");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->number, -7);
  EXPECT_EQ(whole->unit, "kg");
  const std::optional<SiReading> real = input_to_si(InputValue{2.5}, "");
  ASSERT_TRUE(real);
  EXPECT_EQ(real->number, 2.5);
  EXPECT_EQ(real->unit, "");
  // Even 12 and "3 kg" are refused here, because they are wrapped as JSON directly instead of
  // passing through input_value_from_json.
  for (const char* json : {"null", "true", "12", R"("3 kg")", "[1]", "{}"}) {
    EXPECT_FALSE(input_to_si(InputValue{parsed(json)}, "kg")) << json;
  }
}

}}  // namespace
}  // namespace velk
