/*
 * Checks how templates with placeholders such as {val:d} are filled from a JSON reply, how one
 * placeholder is parsed and how one JSON value is written as text. Each table pairs an input with
 * its expected text, where std::nullopt means that no text is given at all. json_of turns the
 * literals into Json before they reach the function under test.
 */
#include "velk/explain.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// A parse failure is recorded but does not end the test: the caller goes on with a default Json.
Json json_of(std::string_view text) {
  Result<Json> json = parse_json(text);
  EXPECT_TRUE(json.ok()) << text;
  return json ? std::move(json).value() : Json();
}

// The entry v is in both sections with different values, 15 and 16, so a row shows which section
// was read.
constexpr const char* kReply = R"({
  "inputs": {"v": {"value": 15, "unit": "m/s"}, "t": {"value": 12, "unit": "s"}, "x": {"value": 2},
             "k": {"value": 4, "unit": {"per": "m"}}, "bad": 3, "empty": {"unit": "kg"}},
  "outputs": {"d": {"value": 12, "unit": "m"}, "h": {"value": 12.5, "unit": "m"},
              "f": {"value": 0.30000000000000004, "unit": "m"}, "n": {"value": 3, "unit": "1"},
              "v": {"value": 16, "unit": "m/s"}, "z": {"value": null}, "l": {"value": [1, null]},
              "flag": {"value": true, "unit": null}}})";

TEST(ExplainRender, FillsOrGivesNothing) {
  const Json reply = json_of(kReply);
  struct Row {
    const char* template_text;
    std::optional<std::string> text;
  };
  // The val kind looks in outputs first, then in inputs: v gives 16 m/s and t gives 12 s. A
  // well-formed placeholder that has nothing to show voids the whole text wherever it stands, but
  // braces that do not parse are copied and the scan goes on, so {in:x{val:d} becomes {in:x12 m.
  // The unit 1 counts as none.
  const Row rows[] = {
      {"The distance travelled is {val:d}.", "The distance travelled is 12 m."},
      {"{val:h}", "12.5 m"},
      {"{out:f}", "0.3 m"},
      {"{val:n} turns", "3 turns"},
      {"{unit:n}", std::nullopt},
      {"{unit:d} and {unit:t}", "m and s"},
      {"{in:v} then {out:v}, {val:v}", "15 m/s then 16 m/s, 16 m/s"},
      {"{in:d}", std::nullopt},
      {"{out:t}", std::nullopt},
      {"{val:t}", "12 s"},
      {"{val:x}", "2"},
      {"{unit:x}", std::nullopt},
      {"{in:k}", R"(4 {"per":"m"})"},
      {"{val:flag}", "yes"},
      {"{in:bad}", std::nullopt},
      {"{in:empty}", std::nullopt},
      {"{unit:empty}", "kg"},
      {"{val:z}", std::nullopt},
      {"{val:l}", std::nullopt},
      {"{val:nothing} after {val:d}", std::nullopt},
      {"{val:d} before {val:nothing}", std::nullopt},
      {"No placeholders here.", "No placeholders here."},
      {"{", "{"},
      {"{}", "{}"},
      {"{note}", "{note}"},
      {"{x} {in:} {in:2x} {IN:x} {in:x y} {val:d", "{x} {in:} {in:2x} {IN:x} {in:x y} {val:d"},
      {"{{val:d}}", "{12 m}"},
      {"{ val:d}", "{ val:d}"},
      {"{val:_d1}", std::nullopt},
      {"{in:x{val:d}", "{in:x12 m"},
      {"{units:d} {:d} {val::d}", "{units:d} {:d} {val::d}"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(render_explanation(row.template_text, reply), row.text) << row.template_text;
}

TEST(ExplainRender, MissingOrWrongSectionsAreEmpty) {
  EXPECT_EQ(render_explanation("{val:d}", json_of(R"({"inputs": [], "outputs": 5})")), std::nullopt);
  // With no outputs section the value comes from inputs, and with no unit the number stands alone.
  EXPECT_EQ(render_explanation("{val:d}", json_of(R"({"inputs": {"d": {"value": 1}}})")), "1");
  EXPECT_EQ(render_explanation("{val:d}", Json()), std::nullopt);
  EXPECT_EQ(render_explanation("plain", Json()), "plain");
}

TEST(ExplainPlaceholder, ReadsKindSymbolAndLength) {
  const std::optional<Placeholder> p = parse_placeholder("unit:v_0} m");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, PlaceholderKind::Unit);
  EXPECT_EQ(p->symbol, "v_0");
  // The text starts after the opening brace, and the length counts through the closing one:
  // unit:v_0} has 9 characters.
  EXPECT_EQ(p->length, 9u);
  for (const char* text : {"", "in", "in:", "in:}", "in:x", "in:9x}", "inx:y}", "Val:y}", "val:a-b}", " in:x}", "units:x}",
                           "in:x{out:y}", "val:x:y}"}) {
    EXPECT_FALSE(parse_placeholder(text)) << text;
  }
}

TEST(ExplainValue, WritesEachKind) {
  struct Row {
    const char* json;
    std::optional<std::string> text;
  };
  // Integer literals keep all their digits, while a fraction or exponent is written with six
  // significant digits, so 123456789.0 becomes 1.23457e+08. An object is written as a complex
  // number only when re and im are its sole members, and a null at any depth leaves no text.
  const Row rows[] = {
      {"null", std::nullopt},
      {"true", "yes"},
      {"false", "no"},
      {"12", "12"},
      {"-0", "0"},
      {"-0.0", "-0"},
      {"1e3", "1000"},
      {"1E-7", "1e-07"},
      {"123456789", "123456789"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"123456789.0", "1.23457e+08"},
      {"0.30000000000000004", "0.3"},
      {"1e999", "inf"},
      {R"("3 m")", "3 m"},
      {"[1, 2.5]", "[1, 2.5]"},
      {"[]", "[]"},
      {R"([1, [null]])", std::nullopt},
      {R"({"re": 1, "im": -2})", "1 - 2i"},
      {R"({"im": 0, "re": 1})", "1 + 0i"},
      {R"({"re": 1.5, "im": -0.0})", "1.5 - 0i"},
      {R"({"re": 1, "im": "2"})", std::nullopt},
      {R"({"re": 1, "im": 2, "x": 3})", "{re: 1, im: 2, x: 3}"},
      {R"({"re": 1})", "{re: 1}"},
      {R"({"a": null})", std::nullopt},
      {R"({"a": [true], "b": "x"})", "{a: [yes], b: x}"},
      {"{}", "{}"},
  };
  for (const Row& row : rows) EXPECT_EQ(explain_value(json_of(row.json)), row.text) << row.json;
}

}}  // namespace
}  // namespace velk
