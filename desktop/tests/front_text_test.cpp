// Outcome captions and the value and unit texts of input values.
#include <gtest/gtest.h>

#include "front/captions.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Codes are matched exactly: lower case, a trailing blank or an empty text gets the general
// caption "Not computed". A new outcome without its own caption would get the same.
TEST(FrontCaptions, OutcomeCaptions) {
  const std::pair<const char*, const char*> rows[] = {
      {"SOLVED", "Answer"},
      {"AMBIGUOUS", "More than one reading"},
      {"NO_SOLUTION", "No admissible answer"},
      {"OUT_OF_SCOPE", "Outside this model"},
      {"MISSING_INPUT", "A value is missing"},
      {"INVALID_INPUT", "An input cannot be used"},
      {"UNRECOGNIZED_FORMAT", "Not understood"},
      {"NEEDS_INPUT", "Not computed"},
      {"INTERNAL_ERROR", "Not computed"},
      {"solved", "Not computed"},
      {"SOLVED ", "Not computed"},
      {"", "Not computed"},
  };
  for (const auto& [outcome, caption] : rows) EXPECT_EQ(outcome_caption(outcome), caption) << outcome;
}

// A text is split when a complete number is followed by white space and more text. "3e" lacks its
// exponent digits and "." has no digit, so those texts stay whole with an empty unit. The split
// comes at the first gap, which leaves "m 4" as a unit.
TEST(FrontCaptions, TextValuesSplitIntoNumberAndUnit) {
  // text, value text, unit text
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"3 kg", "3", "kg"},
      {"-2.5e-3 m/s", "-2.5e-3", "m/s"},
      {"  12 \t N  ", "12", "N"},
      {"12\u00a0N", "12", "N"},  // any Unicode white space separates
      {".5 m", ".5", "m"},
      {"3kg", "3kg", ""},
      {"kg", "kg", ""},
      {"3", "3", ""},
      {"3e kg", "3e kg", ""},
      {"3e5 kg", "3e5", "kg"},
      {". kg", ". kg", ""},
      {"- kg", "- kg", ""},
      {"3 m 4", "3", "m 4"},
      {"", "", ""},
  };
  for (const auto& [text, value, unit] : rows) {
    EXPECT_EQ(value_display_text(velk::Json(text)), (ValueText{value, unit})) << text;
  }
}

// Numbers keep the spelling of the source, so 2.50 does not become 2.5. A flat list is joined with
// commas and its strings lose their quotes; a nested list or an object is shown as compact JSON.
// Null and the empty list give empty text.
TEST(FrontCaptions, OtherValues) {
  const std::pair<const char*, const char*> rows[] = {
      {"null", ""},
      {"true", "true"},
      {"2.50", "2.50"},
      {R"([1, "a", true, null])", "1, a, true, null"},
      {R"([1, [2]])", "[1,[2]]"},
      {R"({"a": 1})", R"({"a":1})"},
      {"[]", ""},
  };
  for (const auto& [json, value] : rows) {
    const velk::Result<velk::Json> parsed = velk::parse_json(json);
    ASSERT_TRUE(parsed.ok()) << json;
    EXPECT_EQ(value_display_text(*parsed), (ValueText{value, ""})) << json;
  }
}

}}  // namespace
}  // namespace telmor
