/*
 * Checks the texts that surround a figure: short values, labels, letter case, unit suffixes, and
 * the inputs rewritten for one sample of a varied input. Tables pair an input with the exact text
 * expected, and std::nullopt in a row means the function must decline to give a text. The tests
 * share only the two number helpers, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// Building the number from its text lets a row hold 1e400, which is past the range of a double.
Json number(const char* text) { return Json::number_from_text(text); }
Json numbers(std::initializer_list<const char*> texts) {
  JsonArray items;
  for (const char* t : texts) items.push_back(number(t));
  return Json(std::move(items));
}

// A text of 48 characters still counts as short and one of 49 does not. An empty text, a number
// and null give nothing.
TEST(FiguresTexts, ShortValueText) {
  const struct {
    Json value;
    std::optional<std::string> text;
  } rows[] = {
      {Json(true), "yes"},
      {Json(false), "no"},
      {Json(std::string(48, 'a')), std::string(48, 'a')},
      {Json(std::string(49, 'a')), std::nullopt},
      {Json(""), std::nullopt},
      {number("3.5"), std::nullopt},
      {Json(), std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(short_value_text(row.value), row.text) << write_json(row.value);
}

// A unit of "1" is left out, and a list shows its first four entries, with "..." only when a fifth
// exists. An empty list, a list with a text in it and a number too large for a double give no text
// at all.
TEST(FiguresTexts, ValuesText) {
  Json complex = Json::object();
  complex.set("re", number("3"));
  complex.set("im", number("-4"));
  const struct {
    AnswerEntry entry;
    std::optional<std::string> text;
  } rows[] = {
      {{"v", "m/s", "", number("12.3456")}, "v = 12.35 m/s"},
      {{"v", "1", "", number("12.3456")}, "v = 12.35"},
      {{"F", "N", "", numbers({"1", "2", "3", "4", "5"})}, "F = [1, 2, 3, 4, ...] N"},
      {{"F", "N", "", numbers({"1", "2", "3", "4"})}, "F = [1, 2, 3, 4] N"},
      {{"F", "N", "", Json(JsonArray{number("1"), Json("a")})}, std::nullopt},
      {{"F", "N", "", Json::array()}, std::nullopt},
      {{"z", "V", "", complex}, "z = 3 - 4i"},
      {{"ok", "", "", Json(true)}, "ok = yes"},
      {{"x", "m", "", number("1e400")}, std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(values_text(row.entry), row.text) << row.entry.name;
}

// The key's index counts from zero but the label counts from one, so {"F", 2} reads "entry 3". The
// 60-letter meaning is cut to 45 characters plus "...", 48 in all. A symbol with no entry, such as
// q_max, falls back to its own name.
TEST(FiguresTexts, EntryLabel) {
  const std::vector<AnswerEntry> entries{
      {"F", "N", "force on each body", numbers({"1", "2", "3"})},
      {"L", "m", std::string(60, 'l'), number("1")},
      {"n", "1", "count", number("2")},
  };
  const struct {
    EntryKey key;
    std::string label;
  } rows[] = {
      {{"F", 2}, "Force on each body, entry 3 (N)"},
      {{"L", std::nullopt}, "L" + std::string(44, 'l') + "... (m)"},
      {{"n", std::nullopt}, "Count"},
      {{"q_max", std::nullopt}, "Q_max"},
  };
  for (const auto& row : rows) EXPECT_EQ(entry_label(entries, row.key), row.label);
}

// Lowering must spare first words such as "EMF", "X", "A" and "Spring-mass", while raising applies
// even to "pH". Letters outside ASCII count as letters, and one may grow: the sharp s becomes
// "SS". Its literal is split before "e" because a hex escape would otherwise take that letter as
// another digit.
TEST(FiguresTexts, FirstLetterCase) {
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } rows[] = {
      {"kinetic energy", "Kinetic energy", "kinetic energy"},
      {"Kinetic energy", "Kinetic energy", "kinetic energy"},
      {"EMF", "EMF", "EMF"},
      {"pH", "PH", "pH"},
      {"X", "X", "X"},
      {"Spring-mass system", "Spring-mass system", "Spring-mass system"},
      {"A body", "A body", "A body"},
      {"\xC3\xA9nergie", "\xC3\x89nergie", "\xC3\xA9nergie"},
      {"\xC3\x89nergie cin\xC3\xA9tique", "\xC3\x89nergie cin\xC3\xA9tique", "\xC3\xA9nergie cin\xC3\xA9tique"},
      {"\xC3\x9F" "e", "SSe", "\xC3\x9F" "e"},
      {"3 kg", "3 kg", "3 kg"},
      {"", "", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(capitalize_first(row.text), row.upper) << row.text;
    EXPECT_EQ(uncapitalize_first(row.text), row.lower) << row.text;
  }
}

// Only a bracket that ends the text is taken as a unit, so "(in air)" and a bracket in
// mid-sentence stay.
TEST(FiguresTexts, UnitSuffixAndPairs) {
  EXPECT_EQ(split_unit_suffix("Speed (in air) (m/s)"), "Speed (in air)");
  EXPECT_EQ(split_unit_suffix("Speed (m/s) of sound"), "Speed (m/s) of sound");
  EXPECT_EQ(split_unit_suffix("Speed"), "Speed");
  EXPECT_EQ(format_pairs({"small", "large"}, {2.5, std::nullopt}),
            (std::vector<std::string>{"small: 2.5", "large: no answer"}));
}

TEST(FiguresTexts, InputsAtSample) {
  const NamedInputs given{{"m", InputValue{std::string("3 kg")}}, {"n", InputValue{std::int64_t{4}}}};
  VariedInput real;
  real.name = "m";
  real.written_unit = "kg";
  VariedInput whole;
  whole.name = "n";
  whole.integer = true;
  VariedInput in_text;
  in_text.name = "m";
  // The offsets 2 and 4 enclose "12", the end being exclusive, so the words around the number must
  // survive.
  in_text.source_text = SourceText{"a 12 m rope", 2, 4};
  VariedInput vector_entry;
  vector_entry.name = "m";
  vector_entry.kind = 1;
  vector_entry.entry_index = 1;
  vector_entry.all_entries = {1, 2, 3};
  // The cells are stored row by row: with two columns, index 3 is row 1, column 1 counted from
  // zero, the last cell of "1.0 2.0; 3.0 0.5".
  VariedInput matrix_cell = vector_entry;
  matrix_cell.entry_index = 3;
  matrix_cell.columns = 2;
  matrix_cell.all_entries = {1, 2, 3, 4};
  VariedInput outside = vector_entry;
  outside.entry_index = 3;

  // Whole inputs round halves away from zero, stop at the largest 64-bit integer, and turn NaN
  // into 0.
  const struct {
    const VariedInput* varied;
    double x;
    const char* name;
    std::string text;
  } rows[] = {
      {&real, 4.5, "m", "4.5 kg"},
      {&whole, 6.5, "n", "7"},
      {&whole, -6.5, "n", "-7"},
      {&whole, 1e300, "n", "9223372036854775807"},
      {&whole, NAN, "n", "0"},
      {&in_text, 20.4, "m", "a 20 m rope"},
      {&vector_entry, 9, "m", "1.0, 9.0, 3.0"},
      {&matrix_cell, 0.5, "m", "1.0 2.0; 3.0 0.5"},
  };
  // The varied input is replaced, not added, so the size stays two. It comes back as text even
  // where the given value was an integer.
  for (const auto& row : rows) {
    const NamedInputs changed = inputs_at_sample(given, *row.varied, row.x);
    ASSERT_EQ(changed.size(), 2u);
    const NamedInput& input = changed[0].first == row.name ? changed[0] : changed[1];
    ASSERT_TRUE(input.second.is_str()) << row.text;
    EXPECT_EQ(input.second.str(), row.text);
  }
  // An index past the last entry or an unknown name leaves the inputs as they were.
  EXPECT_EQ(inputs_at_sample(given, outside, 9), given);
  EXPECT_EQ(inputs_with(given, "zz", "1"), given);
}

TEST(FiguresTexts, EntryName) {
  EXPECT_EQ(entry_name({"F", std::nullopt}), "F");
  EXPECT_EQ(entry_name({"F", 0}), "F[1]");
}

}}  // namespace
}  // namespace velk
