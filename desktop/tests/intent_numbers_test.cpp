// Numbers read from the words of a phrase, with their units, and numbers written back as text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "intent/numbers.h"
#include "intent/unit_words.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::words_of;

// One phrase and the reading expected when it starts at word 0. The unit is empty when no unit
// word was taken, and used counts the number's words and the unit's together, so "ten kilo ohm"
// has 10, "kohm" and 3.
struct NumberRow {
  std::string words;
  std::string text;
  std::optional<std::string> unit;
  double value;
  std::size_t used;
};

// Scale words multiply what stands before them and the parts add up: "two million five hundred
// thousand" is 2 × 1000000 + 5 × 100 × 1000 = 2500000, and "nine hundred hundred" is 9 × 100 × 100
// = 90000. After "point" the digit words are set side by side, so "two five" gives .25 and "zero
// five" gives .05, while "twelve" is no digit and "five point twelve" ends after one word. An
// "and" is taken when a number goes on after it: "two hundred and five" uses 4 words, "5 and" just
// 1.
TEST(IntentNumbers, DigitsAndNumberWordsReadWithTheirUnit) {
  // A number typed in digits keeps its spelling, as "1E3" does, except that a leading plus is
  // dropped; number words are written back as digits.
  const std::vector<NumberRow> rows = {
      {"5", "5", std::nullopt, 5, 1},
      {"+7", "7", std::nullopt, 7, 1},
      {"-2", "-2", std::nullopt, -2, 1},
      {"1E3", "1E3", std::nullopt, 1000, 1},
      {"1e-3", "1e-3", std::nullopt, 0.001, 1},
      {"3.5 kohm", "3.5", "kohm", 3.5, 2},
      {"seven volts", "7", "V", 7, 2},
      {"ten kilo ohm", "10", "kohm", 10, 3},
      {"5 per cent", "5", "%", 5, 3},
      {"twelve thousand three hundred", "12300", std::nullopt, 12300, 4},
      {"two million five hundred thousand", "2500000", std::nullopt, 2500000, 5},
      {"two hundred five point five", "205.5", std::nullopt, 205.5, 5},
      {"forty two point five volts", "42.5", "V", 42.5, 5},
      {"one point two five", "1.25", std::nullopt, 1.25, 4},
      {"five point zero five", "5.05", std::nullopt, 5.05, 4},
      {"five point twelve", "5", std::nullopt, 5, 1},
      {"two hundred and five", "205", std::nullopt, 205, 4},
      {"two hundred and five point five", "205.5", std::nullopt, 205.5, 6},
      {"one half", "0.5", std::nullopt, 0.5, 2},
      {"half a second", "0.5", "s", 0.5, 3},
      {"a hundred", "100", std::nullopt, 100, 2},
      {"a thousand", "1000", std::nullopt, 1000, 2},
      {"a million", "1000000", std::nullopt, 1000000, 2},
      {"a thousand five hundred", "1500", std::nullopt, 1500, 4},
      {"one thousand and one", "1001", std::nullopt, 1001, 4},
      {"nine hundred hundred", "90000", std::nullopt, 90000, 3},
      {"5 MΩ", "5", "Mohm", 5, 2},
      {"5 mΩ", "5", "mohm", 5, 2},
      {"3 micro farad", "3", std::nullopt, 3, 1},
      {"2 minutes", "2", "min", 2, 2},
      {"500 K", "500", "K", 500, 2},
      {"2 T", "2", "T", 2, 2},
      {"3 N/m", "3", "N/m", 3, 2},
      {"1000 kg/m^3", "1000", "kg/m^3", 1000, 2},
      {"2 m", "2", "m", 2, 2},
      {"4 m/s", "4", "m/s", 4, 2},
      {"5 C", "5", "C", 5, 2},
      {"5 and", "5", std::nullopt, 5, 1},
      {"5 R1", "5", std::nullopt, 5, 1},
  };
  for (const NumberRow& row : rows) {
    const std::optional<SpokenNumber> number = words_to_number(words_of(row.words), 0);
    // Stops the test on a row without a reading, because the checks below dereference the
    // optional.
    ASSERT_TRUE(number) << row.words;
    EXPECT_EQ(number->text, row.text) << row.words;
    EXPECT_EQ(number->unit, row.unit) << row.words;
    // Allows a few units in the last place, since a value put together from parts need not match
    // the literal bit for bit.
    EXPECT_DOUBLE_EQ(number->value, row.value) << row.words;
    EXPECT_EQ(number->used, row.used) << row.words;
  }
}

// A scale word, "point" or "half" does not begin a number without what it needs beside it: "half
// the value" gives none, though "half a second" reads as 0.5 s. Digits run together with a unit,
// as in "12kohm", are not read here either.
TEST(IntentNumbers, WordsWithoutANumberGiveNone) {
  for (const char* words : {"hundred", "point five", "half", "half the value", "a half", "12kohm", "the"}) {
    EXPECT_FALSE(words_to_number(words_of(words), 0)) << words;
  }
  // A start index equal to the word count gives no number instead of reading past the end.
  EXPECT_FALSE(words_to_number(words_of("5"), 1));
  // The same word "half" gives none as a lone phrase at index 0, yet reads as 0.5 at index 1 after
  // "a".
  const std::optional<SpokenNumber> half = words_to_number(words_of("a half"), 1);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->value, 0.5);
  // Counted from the start index, so the "a" before it is not included.
  EXPECT_EQ(half->used, 1u);
}

// Fractions are rounded to six significant digits, as 1.0 / 3.0 shows, but 123456789 keeps all
// nine of its digits. The exponent form starts at 1e9 and below 0.0001, with no plus sign or
// padding zeros. Ties go to the even digit: 100000.5 becomes 100000 and 100001.5 becomes 100002.
TEST(IntentNumbers, SpokenNumbersHaveAboutSixSignificantDigits) {
  // Negative zero, NaN and both infinities are written as "0", so no sign or word such as "inf"
  // gets into a sentence.
  const std::vector<std::pair<double, std::string>> rows = {
      {0, "0"},
      {-0.0, "0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {-std::numeric_limits<double>::infinity(), "0"},
      {1, "1"},
      {123.456, "123.456"},
      {0.000123, "0.000123"},
      {0.0001, "0.0001"},
      {0.00012345678, "0.000123457"},
      {1.0 / 3.0, "0.333333"},
      {-1234.5678, "-1234.57"},
      {1.000001, "1"},
      {99999.96, "100000"},
      {100000.5, "100000"},
      {100001.5, "100002"},
      {123456789, "123456789"},
      {999999999, "999999999"},
      {1e9, "1e9"},
      {2e9, "2e9"},
      {1.2345678901e10, "1.23457e10"},
      {0.0000999, "9.99e-5"},
      {0.000015, "1.5e-5"},
      {-1e10, "-1e10"},
      {1e-300, "1e-300"},
      {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(format_spoken_number(value), text) << value;
}

// The case of a prefix carries meaning: "mA" and "MA" stay apart, as do "mHz" and "MHz". A
// spelling in lower case throughout gets its usual form, so "ma" gives mA and "mhz" gives MHz.
TEST(IntentUnits, UnitWordsKeepThePrefixCaseAsTyped) {
  const std::vector<std::tuple<std::string, std::optional<std::string>, std::size_t>> rows = {
      {"kilo ohm", "kohm", 2}, {"kilo Ω", "kohm", 2}, {"K ohms", "kohm", 2}, {"M ohm", "Mohm", 2},
      {"m ohm", "m", 1},       {"per cent", "%", 2},  {"PER CENT", "%", 2}, {"Mohm", "Mohm", 1},
      {"mohm", "mohm", 1},     {"mA", "mA", 1},       {"ma", "mA", 1},      {"MA", "MA", 1},
      {"a", std::nullopt, 1},  {"A", "A", 1},         {"KG", "KG", 1},      {"°C", "°C", 1},
      {"MEG", "Mohm", 1},      {"MHz", "MHz", 1},     {"mhz", "MHz", 1},    {"mHz", "mHz", 1},
      {"mV", "mV", 1},         {"MV", "MV", 1},       {"ms", "ms", 1},      {"Ms", "Ms", 1},
      {"K", "K", 1},           {"k", "k", 1},         {"M", "M", 1},        {"m", "m", 1},
      {"mW", "mW", 1},         {"MW", "MW", 1},       {"f", std::nullopt, 1}, {"F", "F", 1},
      {"h", std::nullopt, 1},  {"Ω", "ohm", 1},       {"kΩ", "kohm", 1},    {"minutes", "min", 1},
      {"T", "T", 1},           {"N/m", "N/m", 1},     {"J", "J", 1},        {"N", "N", 1},
      {"the", std::nullopt, 1}, {"at", std::nullopt, 1}, {"R1", std::nullopt, 1}, {"kelvin", "K", 1},
      {"abcdefghijklm", std::nullopt, 1},
  };
  for (const auto& [text, unit, used] : rows) {
    const std::optional<UnitReading> reading = unit_from_words(words_of(text), 0);
    // Both sides are optionals, so a missing reading and a wrong unit fail in the same check and a
    // missing one is not dereferenced.
    EXPECT_EQ(reading ? std::optional<std::string>(reading->unit) : std::nullopt, unit) << text;
    // The third column counts only for a row that has a unit; the 1 beside std::nullopt is not
    // compared.
    if (reading) {
      EXPECT_EQ(reading->used, used) << text;
    }
  }
}

// The factor multiplies a value in the prefixed unit to give the base unit: 5 kohm is 5 × 1000
// ohm. Matching is by exact case, so "Ohm" has no factor, and neither has a prefix standing alone.
TEST(IntentUnits, FactorsTurnAUnitIntoItsBase) {
  EXPECT_EQ(unit_suffix("kohm"), (UnitFactor{"ohm", 1000}));
  EXPECT_EQ(unit_suffix("mA"), (UnitFactor{"A", 0.001}));
  EXPECT_EQ(unit_suffix("GHz"), (UnitFactor{"Hz", 1e9}));
  for (const char* none : {"Ohm", "uS", "%", "k", "M", "rad/s", "kg"}) EXPECT_FALSE(unit_suffix(none)) << none;
  EXPECT_EQ(mega_ohm_unit("ω"), "Mohm");
  EXPECT_EQ(mega_ohm_unit("volt"), std::nullopt);
}

}}  // namespace
}  // namespace telmor
