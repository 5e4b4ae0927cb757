/*
 * Checks that decimal text becomes the same double, bit for bit, that strtod gives. One test
 * compares 200,000 generated numbers; the other pins chosen forms, the length of the part read,
 * and the refusals. The generator has a fixed seed, so a failing text turns up again on the next
 * run.
 */
#include "velk/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// strtod rounds correctly, and reads the same plain forms.
double strtod_value(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string digits(std::mt19937_64& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + random() % 10);
  return out;
}

// "[-]digits[.digits][e[-]digits]" with every length near the 15-digit and 1e22 limits.
std::string random_number_text(std::mt19937_64& random) {
  std::string text = random() % 2 ? "-" : "";
  text += digits(random, 1 + static_cast<int>(random() % 18));
  // The count may be 0, which leaves a bare trailing point such as "12.".
  if (random() % 2) text += "." + digits(random, static_cast<int>(random() % 18));
  if (random() % 2) {
    text += random() % 2 ? "e-" : "e";
    text += std::to_string(random() % 40);
  }
  return text;
}

TEST(DecimalRead, EveryTextRoundsLikeStrtod) {
  std::mt19937_64 random(20261217);
  int mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string text = random_number_text(random);
    const std::optional<double> read = parse_decimal(text);
    ASSERT_TRUE(read) << text;
    const double expected = strtod_value(text);
    // Bits are compared because -0.0 == 0.0 would hide a lost sign. The counter rises only on a
    // mismatch, and reports stop after 20.
    if (std::bit_cast<std::uint64_t>(*read) != std::bit_cast<std::uint64_t>(expected) && ++mismatches <= 20) {
      ADD_FAILURE() << text << " read " << *read << ", strtod gives " << expected;
    }
  }
}

TEST(DecimalRead, FormsAndLimits) {
  struct Case {
    std::string text;
    double value;
    std::size_t length;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // length says where reading stopped: "3e" gives 1, as an "e" without digits is left unread. 1e22
  // is the last power of ten that a double holds exactly, so 1e23 must be rounded.
  const Case cases[] = {
      {"3 m/s", 3.0, 1},
      {"-0", -0.0, 2},
      {"5.", 5.0, 2},
      {".5", 0.5, 2},
      {"+2.5e+3", 2500.0, 7},
      {"3e", 3.0, 1},
      {"0.1", 0.1, 3},
      {"123456789012345", 123456789012345.0, 15},
      {"9007199254740993", 9007199254740992.0, 16},  // beyond 2^53: rounds to even
      {"1e22", 1e22, 4},
      {"1e23", 1e23, 4},
      {"4.35e-23", 4.35e-23, 8},
      {"1e400", inf, 5},
      {"-1e400", -inf, 6},
      {"1e-400", 0.0, 6},
  };
  for (const Case& c : cases) {
    const std::optional<DecimalPrefix> read = read_decimal_prefix(c.text);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read->value), std::bit_cast<std::uint64_t>(c.value)) << c.text;
    EXPECT_EQ(read->length, c.length) << c.text;
  }
  for (const char* text : {"", "-", ".", "e5", "m/s", ".e1"}) EXPECT_FALSE(read_decimal_prefix(text)) << text;
}

}}  // namespace
}  // namespace velk
