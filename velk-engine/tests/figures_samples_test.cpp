/*
 * Covers the steps that prepare a sweep without solving anything: the range an input is varied
 * over, the positions sampled in it, the order in which indices are visited, and the names used in
 * titles. The range comes first, because sample_positions spreads its positions over it unless the
 * input brings its own samples. The tests build VariedInput values directly and compare plain
 * results, so no budget or model is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

VariedInput input_of(double value) {
  VariedInput varied;
  varied.name = "x";
  varied.value = value;
  return varied;
}

// The kind of input picks the range. A step gives 8 steps either way (4 - 8 x 0.5 = 0), a
// logarithmic input a factor of 10 either way, a symmetric one twice its size (5 - 10 = -5). A
// plain value gets three quarters of its size, so 4 gives 1 to 7, and zero gets 1 either way.
// Bounds then cut the result, and a range they leave empty is opened again upwards.
TEST(FiguresSamples, SweepRanges) {
  const struct {
    VariedInput varied;
    double low;
    double high;
  } rows[] = {
      {[] { auto v = input_of(4); v.step = 0.5; return v; }(), 0, 8},
      {[] { auto v = input_of(3); v.logarithmic = true; return v; }(), 0.3, 30},
      {[] { auto v = input_of(5); v.symmetric = true; return v; }(), -5, 15},
      {[] { auto v = input_of(0); v.symmetric = true; return v; }(), -3, 3},
      {[] { auto v = input_of(12); v.integer = true; return v; }(), -8, 32},
      {[] { auto v = input_of(3); v.integer = true; return v; }(), 0, 7},
      {[] { auto v = input_of(9); v.integer = true; return v; }(), 2, 16},
      {[] { auto v = input_of(-2); v.integer = true; return v; }(), -6, 2},
      {input_of(4), 1, 7},
      {input_of(-4), -7, -1},
      {input_of(0), -1, 1},
      {[] { auto v = input_of(4); v.lower = 2; v.upper = 5; return v; }(), 2, 5},
      {[] { auto v = input_of(4); v.lower = 9; return v; }(), 9, 10},  // bounds meet: one unit above
      {[] { auto v = input_of(3); v.integer = true; v.lower = 7; return v; }(), 7, 11},
  };
  for (const auto& row : rows) {
    const auto [low, high] = sweep_range(row.varied);
    EXPECT_DOUBLE_EQ(low, row.low) << row.varied.value;
    EXPECT_DOUBLE_EQ(high, row.high) << row.varied.value;
  }
}

// The count is a target, not a promise. The user's value is added when the spacing misses it, and
// a whole-number range with fewer members than asked gives just those: 0 to 7 has 8, not 9. Own
// samples keep their order if they are finite and include the value; otherwise NaN is dropped, the
// value is added and the list is sorted.
TEST(FiguresSamples, SamplePositions) {
  const struct {
    VariedInput varied;
    std::size_t count;
    std::vector<double> expected;
  } rows[] = {
      {input_of(4), 3, {1, 4, 7}},
      {input_of(2), 2, {0.5, 2, 3.5}},  // the user's value is added
      {[] { auto v = input_of(3); v.integer = true; return v; }(), 9, {0, 1, 2, 3, 4, 5, 6, 7}},
      {[] { auto v = input_of(3); v.integer = true; return v; }(), 3, {0, 3, 6}},
      {[] { auto v = input_of(4); v.step = 1; return v; }(), 4, {2, 3, 4, 5, 6}},
      {[] { auto v = input_of(1); v.logarithmic = true; return v; }(), 3, {0.1, 1, 10}},
      {[] { auto v = input_of(5); v.samples = std::vector<double>{9, 1, 5}; return v; }(), 3, {9, 1, 5}},
      {[] { auto v = input_of(5); v.samples = std::vector<double>{9, NAN, 1}; return v; }(), 3, {1, 5, 9}},
      {[] { auto v = input_of(5); v.samples = std::vector<double>{NAN}; return v; }(), 3, {5}},
  };
  for (const auto& row : rows) {
    const std::vector<double> got = sample_positions(row.varied, row.count);
    ASSERT_EQ(got.size(), row.expected.size()) << row.varied.value;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], row.expected[i], 1e-12) << i;
  }
  VariedInput stepped = input_of(0);
  stepped.step = 1;
  // A range of -8 to 8 holds 17 steps of 1, so asking for 100 still gives 17.
  EXPECT_EQ(sample_positions(stepped, 100).size(), 17u);
}

TEST(FiguresSamples, RangeAndSpreadIndices) {
  using List = std::vector<std::size_t>;
  EXPECT_EQ(range_indices(0), List{});
  EXPECT_EQ(range_indices(1), (List{0}));
  EXPECT_EQ(range_indices(2), (List{0, 1}));
  EXPECT_EQ(range_indices(5), (List{0, 4, 2, 1, 3}));
  // Both ends come first, then the middle, then the middles of what remains, so a walk that stops
  // early has still covered the whole range evenly.
  EXPECT_EQ(range_indices(9), (List{0, 8, 4, 2, 6, 1, 3, 5, 7}));
  const struct {
    std::size_t n, c;
    List expected;
  } rows[] = {
      {10, 4, {1, 4, 7, 10}}, {3, 5, {1, 2, 3}}, {0, 3, {}}, {7, 1, {7}},
      {100, 10, {1, 12, 23, 34, 45, 56, 67, 78, 89, 100}}, {3, 2, {1, 3}},
  };
  // These indices count from 1. Both ends are kept when c is at least 2, a single pick is the last
  // index, and a c above n gives all n.
  for (const auto& row : rows) EXPECT_EQ(spread_indices(row.n, row.c), row.expected) << row.n << " " << row.c;
}

TEST(FiguresSamples, NamesAndAxisTitles) {
  VariedInput whole = input_of(2);
  whole.label = "mass of the cart";
  whole.unit = "kg";
  VariedInput entry = whole;
  entry.kind = 1;
  entry.entry_index = 2;
  VariedInput cell = entry;
  cell.columns = 2;
  // Entry indices count from 0 and names from 1: with 2 columns, index 3 is row 3 / 2 = 1 and
  // column 3 % 2 = 1, shown as x[2,2].
  cell.entry_index = 3;
  VariedInput inner = whole;
  inner.source_text = SourceText{"go 3 steps", 3, 4};
  EXPECT_EQ(element_name(whole), "x");
  EXPECT_EQ(element_name(entry), "x[3]");
  EXPECT_EQ(element_name(cell), "x[2,2]");
  EXPECT_EQ(element_name(inner), "the number in x");
  EXPECT_EQ(label_unit_suffix(whole), "Mass of the cart (kg)");
  // The unit "1" marks a plain number and is left out of the title.
  whole.unit = "1";
  EXPECT_EQ(label_unit_suffix(whole), "Mass of the cart");
  const std::vector<AnswerEntry> entries{{"E", "J", "kinetic energy", Json(1.0)}, {"p", "", "", Json(2.0)}};
  EXPECT_EQ(input_text_by_name(entries, "E"), "kinetic energy");
  // An entry without a label falls back to its name, and so does a name with no entry.
  EXPECT_EQ(input_text_by_name(entries, "p"), "p");
  EXPECT_EQ(input_text_by_name(entries, "q"), "q");
  EXPECT_EQ(computed_label("the speed"), "The speed, as computed");
  EXPECT_EQ(computed_label("Kinetic energy"), "The computed kinetic energy");
}

}}  // namespace
}  // namespace velk
