#include "ask/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ask/tokens.h"
#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// The unit after the first number of the text, as "text/count", or "none".
std::string unit_after_first_number(const char* text) {
  const std::vector<QuestionToken> tokens = tokenize_question(text);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(tokens, i);
    return unit ? unit->text + "/" + std::to_string(unit->token_count) : "none";
  }
  return "no number";
}

TEST(AskValues, UnitWordsTakeTheLongestRunThatParses) {
  struct Case {
    const char* text;
    const char* unit;
  };
  const Case cases[] = {
      {"5 m/s^2 for 3 s", "m/s^2/5"},
      {"3 m / s", "m/s/3"},
      {"3 m / 4 s", "m/1"},
      {"20 \u00b0C", "\u00b0C/2"},
      {"3 kg.", "kg/1"},
      {"4 (m/s)", "none"},
      {"2 3 kg", "none"},
      {"7 apples each", "none"},
      {"2 uC", "uC/1"},
      {"30000 N/C", "N/C/3"},
      {"6 kg*m^2*s^-2", "kg*m^2*s/7"},  // nine tokens at most
      {"6 kg*m^2", "kg*m^2/5"},
      {"9 km/h/", "km/h/3"},
      {"1 m [2]", "m/1"},
      {"8", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(unit_after_first_number(c.text), c.unit) << c.text;

  const std::vector<QuestionToken> tokens = tokenize_question("20 \u00b0C");
  const std::optional<StatedUnit> celsius = unit_words(tokens, 0);
  ASSERT_TRUE(celsius);
  EXPECT_DOUBLE_EQ(celsius->unit.offset, 273.15);
  EXPECT_FALSE(unit_words(tokens, 5));
}

TEST(AskValues, UnitWordsReadUnitsAsPeopleWriteThem) {
  struct Case {
    const char* text;
    const char* unit;
  };
  const Case cases[] = {
      // products written with blanks, and inside brackets
      {"0.5 kg m^2 and", "kg*m^2/4"},
      {"0.5 kg m2 and", "kg*m^2/2"},
      {"2 kg m2 = 3 kg", "kg/1"},
      {"2 N m acts", "N*m/2"},
      {"1.7e-8 ohm m,", "ohm*m/2"},
      {"4186 J/(kg K).", "J/(kg*K)/6"},
      {"4 kg m/s to", "kg*m/s/4"},
      {"4186 J kg^-1 K^-1", "J*kg^-1*K^-1/9"},
      // a unit from a digit or a slash
      {"12e-6 1/K is", "1/K/3"},
      {"2.3e-5 /K.", "(K)^-1/2"},
      {"1.2e-5 per K.", "(K)^-1/2"},
      // unit words
      {"5 minutes later", "min/1"},
      {"2 hours", "h/1"},
      {"30 degrees above", "deg/1"},
      {"20 degrees Celsius", "\u00b0C/2"},
      {"1500 turns per metre", "(m)^-1/3"},
      {"3 metres per second", "m/s/3"},
      {"10 rad/s", "rad/s/3"},
      {"6 ohms", "ohm/1"},
      // ordinary words after a value stay words
      {"3 m in 2 s", "m/1"},
      {"4 kg at 3 m/s", "kg/1"},
      {"2 s a second time", "s/1"},
      {"5 m a side", "m/1"},
      {"6 kg h", "kg/1"},
      {"10 N g", "N/1"},
      {"2 kg min", "kg/1"},
      {"7 a day", "none"},
      {"3 in all", "none"},
      {"3 m at", "m/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(unit_after_first_number(c.text), c.unit) << c.text;
}

// Units as typed in plain ASCII, run together, joined by hyphens or points, and written out:
// each read whole or not at all.
TEST(AskValues, UnitWordsReadTypedAndWrittenOutForms) {
  struct Case {
    const char* text;
    const char* unit;
  };
  const Case cases[] = {
      // the ohm with a capital, after a prefix
      {"3.3 kOhm resistor", "kohm/1"},
      {"3.3 KOhm resistor", "kohm/1"},
      {"2 MOhm", "Mohm/1"},
      {"4 kOhms", "kohm/1"},
      {"10 Ohm", "none"},
      // products run together, joined by a hyphen or by a point
      {"10 kgm/s", "kg*m/s/3"},
      {"4 kgm2 and", "kg*m^2/1"},
      {"6 Ns later", "N*s/1"},
      {"5 kgs of", "kg/1"},
      {"1.7e-8 ohm-m,", "ohm*m/1"},
      {"20 N-m of", "N*m/1"},
      {"10 kg.m/s", "kg*m/s/5"},
      {"6 N.s", "N*s/3"},
      {"450 J/kg.K", "J/(kg*K)/5"},
      {"10 s.A ball", "s/1"},
      {"3 s.The", "s/1"},
      // products and rates written out
      {"20 newton meters", "N*m/2"},
      {"6 newton seconds", "N*s/2"},
      {"3 kilowatt hours", "kW*h/2"},
      {"3 kilowatt-hours", "kW*h/1"},
      {"5 newton-metres", "N*m/1"},
      {"4 kilogram metres per second", "kg*m/s/4"},
      {"20 metres a second", "m/s/3"},
      {"3 revolutions a minute", "rev/min/3"},
      {"100 metres a second time", "m/1"},
      {"2 seconds newtons", "s/1"},
      // powers typed after a unit word, and the short forms of square
      {"2 m/sec^2", "m/s^2/5"},
      {"2 meters/second^2", "m/s^2/5"},
      {"4 sq cm", "cm^2/2"},
      {"4 sq. cm", "cm^2/3"},
      {"2 square m", "m^2/2"},
      // spelled prefixes before a symbol, and more unit words
      {"3 microC", "uC/1"},
      {"2 microF", "uF/1"},
      {"3 microc", "none"},
      {"72 kmh", "km/h/1"},
      {"45 miles per hour", "mi/h/3"},
      {"6 feet", "ft/1"},
      // a prefix written as a word or apart from its unit
      {"3 kilo-ohm resistor", "kohm/1"},
      {"3 kilo ohms", "kohm/2"},
      {"3 k ohm", "kohm/2"},
      {"3 k-ohm", "kohm/1"},
      {"2 M ohm", "Mohm/2"},
      {"3 K", "K/1"},
      {"470 micro farad", "uF/2"},
      {"2 kilo watts", "kW/2"},
      {"5 kilo apples", "none"},
      // two-letter units in lower case, metric tons, old spellings
      {"470 uf", "uF/1"},
      {"11 kv line", "kV/1"},
      {"50 hz", "Hz/1"},
      {"500 gm ball", "g/1"},
      {"1.2 metric tons", "t/2"},
      {"1200 kilogrammes", "kg/1"},
      // a unit in square brackets
      {"5 [kg],", "kg/1"},
      {"2 [m/s^2].", "m/s^2/1"},
      {"2 [m/s^2 apples]", "none"},
      {"5 [apples]", "none"},
      // a unit in brackets after a quantity's name, before its number
      {"Mass (kg): 5.", "kg/0"},
      {"v (m/s) = 20, t (s) = 3", "m/s/0"},
      {"Energy (kJ): 4", "kJ/0"},
      {"Mass (kg): 5 g", "g/1"},
      {"Part (h): 2 balls", "none"},
      {"Mass (apples): 5", "none"},
      // a unit joined to its number by a hyphen, as an adjective
      {"a 60-watt bulb", "W/2"},
      {"a 12-volt battery", "V/2"},
      {"a 10-litre bucket", "L/2"},
      {"a 5-kilogram block", "kg/2"},
      {"a 2-metre-long rod", "m/2"},
      {"a 3-second burst", "s/2"},
      {"a 10-year-old", "none"},
      {"a 2-metre-wobbly rod", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(unit_after_first_number(c.text), c.unit) << c.text;
}

// Each unit is read whole, as printed or pasted, never a part of it.
TEST(AskValues, UnitWordsReadPrintedAndPastedForms) {
  struct Case {
    const char* text;
    const char* unit;
  };
  const Case cases[] = {
      // powers written as words
      {"1.62 meter per second square", "m/s^2/4"},
      {"9.8 metres per second squared", "m/s^2/4"},
      {"2 m per second per second", "m/s/s/5"},
      {"2 square metres", "m^2/2"},
      {"5 cubic centimetres", "cm^3/2"},
      {"3 m squared", "m^2/2"},
      {"9.8 m/s squared", "m/s^2/4"},
      {"2 metre square plate", "m/1"},
      // slashes and exponents as typed
      {"36 km / h", "km/h/3"},
      {"15 radians/sec", "rad/s/3"},
      {"30 ft/sec", "ft/s/3"},
      {"2.5 m/s/s", "m/s/s/5"},
      {"900 m s\u20131", "m*s^-1/4"},
      {"900 m s\u207b\u00b9", "m*s^-1/5"},
      {"9.8 m/s2", "m/s^2/3"},
      {"0.15 kg m\u00b2", "kg*m\u00b2/2"},
      // a degree Celsius inside a compound unit is a kelvin step; a product after the slash stays below it
      {"4.2 kJ/kg\u00b0C", "kJ/(kg*K)/5"},
      {"450 J/kg\u00b7\u00b0C", "J/(kg*K)/6"},
      {"4.18 J/g\u00b0C", "J/(g*K)/5"},
      {"8.31 J/mol K", "J/(mol*K)/4"},
      {"4186 J/(kg \u00b0C)", "J/(kg*K)/7"},
      // unit words
      {"15 deg C", "\u00b0C/2"},
      {"80 degrees C", "\u00b0C/2"},
      {"1.5 tonnes", "t/1"},
      {"90 kph", "km/h/1"},
      {"24 millilitres", "mL/1"},
      {"38 percent", "%/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(unit_after_first_number(c.text), c.unit) << c.text;
}

TEST(AskValues, PlaceValueReadsNumberLists) {
  struct Case {
    const char* text;
    const char* json;  // nullptr: not a list value
  };
  const Case cases[] = {
      {"(1, 2, 3)", "[1,2,3]"},
      {"  [0.5,1.5]  ", "[0.5,1.5]"},
      {"[1e3, -2]", "[1e3,-2]"},
      {"[1, 2,]", "[1.0,2.0]"},
      {"[ .5 ,\u00a05.]", "[0.5,5.0]"},
      {"[[[1]]]", "[[[1]]]"},
      {"[[1, 2], [3, 4,],]", "[[1.0,2.0],[3.0,4.0]]"},
      {"[]", "[]"},
      {"()", "[]"},
      {"[[[[1]]]]", nullptr},
      {"[[[[1,]]]]", nullptr},
      {"5", nullptr},
      {"[1, \"a\"]", nullptr},
      {"[1, a]", nullptr},
      {"[1e999]", "[1e999]"},
      {"[1e999,]", nullptr},
      {"[1 2]", nullptr},
      {"[1, 2", nullptr},
      {"[1, 2] x", nullptr},
      {"[,]", nullptr},
      {"{\"a\": 1}", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<Json> value = place_value(c.text);
    EXPECT_EQ(value ? write_json(*value) : "none", c.json ? c.json : "none") << c.text;
  }
}

TEST(AskValues, PlaceValueLimitsTheElementCount) {
  const auto list_of = [](int n, const char* tail) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) text += i ? ", 1" : "1";
    return text + tail + "]";
  };
  EXPECT_TRUE(place_value(list_of(2000, "")));
  EXPECT_TRUE(place_value(list_of(2000, ",")));  // the lenient reader
  EXPECT_FALSE(place_value(list_of(2001, "")));
  EXPECT_FALSE(place_value(list_of(2001, ",")));
  EXPECT_FALSE(place_value("[" + list_of(2001, "") + "]"));
}

TEST(AskValues, ParseNumberListStopsAtTheClosingBracket) {
  const std::vector<char32_t> chars = {'[', '1', ']', ' ', 'x'};
  std::size_t position = 0;
  const std::optional<Json> list = parse_number_list(chars, position, 0);
  ASSERT_TRUE(list);
  EXPECT_EQ(position, 3u);
  std::size_t start = 0;
  EXPECT_FALSE(parse_number_list(chars, start, 4));
}

TEST(AskValues, ValuesClose) {
  struct Case {
    const char* a;
    const char* b;
    bool close;
  };
  const Case cases[] = {
      {"30000", "30000.00001", true},   {"30000", "30001", false},     {"[1, 2]", "[1.0, 2.0]", true},
      {"[1, 2]", "[1, 2, 3]", false},   {"1", "[1]", false},           {"0", "0.0", true},
      {"0", "1e-308", false},           {"1e400", "1e400", false},     {"[[1], []]", "[[1.0], []]", true},
      {"\"1\"", "1", false},            {"1e-300", "1.0000000001e-300", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(values_close(*parse_json(c.a), *parse_json(c.b)), c.close) << c.a << " ~ " << c.b;
  }
}

// Arbitrary bytes, biased towards the characters the readers look at, never upset them.
TEST(AskValues, ArbitraryTextsAreReadSafely) {
  const std::string pieces[] = {"[", "]", "(", ")", ",", "-", "+", ".", "e", "1", "9", " ", "^", "/", "m", "s",
                                "kg", "\u00b0", "C", "%", "\u2212", "\u2264", "\xff", "\xc3", "'", "x", "\u03a3"};
  std::uint64_t state = 11;
  const auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t i = next(60); i > 0; --i) text += pieces[next(std::size(pieces))];
    const std::vector<QuestionToken> tokens = tokenize_question(text);
    const TokenRange core = question_core(tokens);
    ASSERT_LE(core.start, core.end);
    ASSERT_LE(core.end, tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::Number) {
        if (const std::optional<StatedUnit> unit = unit_words(tokens, i)) {
          EXPECT_GE(unit->token_count, 1u);
          EXPECT_LE(unit->token_count, kUnitTokenLimit);
        }
      }
      if (tokens[i].kind == TokenKind::Group) (void)place_value(tokens[i].text);
    }
    (void)place_value(text);
  }
}

TEST(AskValues, Dimensions) {
  Dimension length;
  length.exponents[kLength] = {1, 1};
  Dimension half;
  half.exponents[kLength] = {1, 2};
  EXPECT_TRUE(same_dimension(length, length));
  EXPECT_FALSE(same_dimension(length, half));
  EXPECT_TRUE(is_dimensionless(Dimension{}));
  EXPECT_FALSE(is_dimensionless(half));
}

std::string exponents_text(const Dimension& d) {
  std::string out;
  for (const Rational& r : d.exponents) out += std::to_string(r.num) + "/" + std::to_string(r.den) + " ";
  return out;
}

// "m/s^2/1 x 1 0 0/1 1/1 ...": the reading at every position, each as one comparable text.
std::vector<std::string> units_at_every_position(std::span<const QuestionToken> tokens) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i <= tokens.size(); ++i) {
    const std::optional<StatedUnit> unit = unit_words(tokens, i);
    out.push_back(unit ? unit->text + "/" + std::to_string(unit->token_count) + " x " + std::to_string(unit->unit.scale) + " " +
                             std::to_string(unit->unit.offset) + " " + exponents_text(unit->unit.dimension)
                       : "none");
  }
  return out;
}

// The memo answers as reading anew does, twice over, and only for the tokens it was made for.
TEST(AskValues, UnitWordsReadOnceAreThoseReadEachTime) {
  const char* texts[] = {"A 2 kg ball at 3 m/s hits 4.0 kg of clay",
                         "It falls at 9.8 metres per second squared for 5 minutes",
                         "c = 4186 J/(kg K), 36 km / h and 20 degrees C",
                         "1.2e-5 per K, 2 N m, 3 m2 and 12 %"};
  const std::vector<QuestionToken> other = tokenize_question("5 m/s and 3 kg");
  const std::vector<std::string> other_units = units_at_every_position(other);
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::vector<QuestionToken> tokens = tokenize_question(text);
    const std::vector<std::string> fresh = units_at_every_position(tokens);
    UnitWordsMemo memo(tokens);
    EXPECT_EQ(UnitWordsMemo::current(), &memo);
    EXPECT_EQ(units_at_every_position(tokens), fresh);
    EXPECT_EQ(units_at_every_position(tokens), fresh);
    EXPECT_EQ(units_at_every_position(other), other_units);
    // A copy of the tokens is other tokens: read anew, with the same answers.
    const std::vector<QuestionToken> copy = tokens;
    EXPECT_EQ(units_at_every_position(copy), fresh);
    {
      UnitWordsMemo inner(other);
      EXPECT_EQ(units_at_every_position(other), other_units);
      EXPECT_EQ(units_at_every_position(tokens), fresh);
    }
    EXPECT_EQ(UnitWordsMemo::current(), &memo);
  }
  EXPECT_EQ(UnitWordsMemo::current(), nullptr);
}

}}  // namespace
}  // namespace velk
