// Exact exponent arithmetic for dimensions. Unit texts come from users, so every product and
// sum is checked: an exponent that does not fit 64 bits gives no result instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

#include "velk/text.h"
#include "velk/units.h"
#include "units/units_dimension.h"

namespace velk {
namespace {

// 2^63 - 1, the largest size a numerator or denominator may have. This rules out -2^63 as a
// numerator, so negating the numerator of a Rational from make_rational cannot overflow.
constexpr std::uint64_t kMaxMagnitude = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kSmall = std::uint64_t{1} << 31;

// Subtracting in unsigned arithmetic gives INT64_MIN its size, 2^63, where negating the signed
// value would overflow.
std::uint64_t magnitude(std::int64_t x) {
  return x < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
}

// An optional sign and ASCII digits, nothing else; INT64_MIN included.
std::optional<std::int64_t> read_int64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (__builtin_mul_overflow(value, 10u, &value) ||
        __builtin_add_overflow(value, static_cast<unsigned>(c - '0'), &value)) {
      return std::nullopt;
    }
  }
  // The negative side reaches one further: "-9223372036854775808" is read, the same digits without
  // the sign are not.
  if (value > kMaxMagnitude + (negative ? 1 : 0)) return std::nullopt;
  return negative ? static_cast<std::int64_t>(std::uint64_t{0} - value) : static_cast<std::int64_t>(value);
}

// Holds the invariant of Rational; values built by hand might not.
bool valid(Rational r) {
  return r.den > 0 && r.num != std::numeric_limits<std::int64_t>::min();
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<Rational> make_rational(std::int64_t num, std::int64_t den) {
  if (den == 0) return std::nullopt;
  std::uint64_t n = magnitude(num);
  std::uint64_t d = magnitude(den);
  // d is not zero here, so neither is g. gcd(0, d) is d, which turns 0/5 into 0/1.
  const std::uint64_t g = std::gcd(n, d);
  n /= g;
  d /= g;
  // Tested after the division, because a size of 2^63 may still reduce: INT64_MIN/2 becomes
  // -2^62/1, while INT64_MIN/1 gives no result.
  if (n > kMaxMagnitude || d > kMaxMagnitude) return std::nullopt;
  const bool negative = (num < 0) != (den < 0);
  const auto signed_n = static_cast<std::int64_t>(n);
  return Rational{negative ? -signed_n : signed_n, static_cast<std::int64_t>(d)};
}

namespace {

// Whole numbers, the usual exponents, add without a gcd; INT64_MIN is no Rational's numerator.
std::optional<Rational> integer_sum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum) || sum == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
  return Rational{sum, 1};
}

}  // namespace

std::optional<Rational> rational_add(Rational a, Rational b) {
  if (!valid(a) || !valid(b)) return std::nullopt;
  if (a.den == 1 && b.den == 1) return integer_sum(a.num, b.num);
  // Over the least common denominator, so that only results that really are too big fail.
  const std::int64_t g = std::gcd(a.den, b.den);
  std::int64_t left = 0;
  std::int64_t right = 0;
  std::int64_t num = 0;
  std::int64_t den = 0;
  if (__builtin_mul_overflow(a.num, b.den / g, &left) || __builtin_mul_overflow(b.num, a.den / g, &right) ||
      __builtin_add_overflow(left, right, &num) || __builtin_mul_overflow(a.den, b.den / g, &den)) {
    return std::nullopt;
  }
  // The sum may still be reducible: 1/6 + 1/3 has g = 3, left = 1, right = 2 and den = 6, and 3/6
  // becomes 1/2 here.
  return make_rational(num, den);
}

std::optional<Rational> rational_sub(Rational a, Rational b) {
  // b has to pass before its numerator is negated; a is checked in rational_add.
  if (!valid(b)) return std::nullopt;
  return rational_add(a, Rational{-b.num, b.den});
}

std::optional<Rational> rational_mul(Rational a, std::int64_t p, std::int64_t q) {
  if (q == 0 || !valid(a)) return std::nullopt;
  // Must come before the gcds: gcd(0, 2^63) is 2^63, so a zero numerator with q = INT64_MIN would
  // not fit the int64 of g1.
  if (a.num == 0 || p == 0) return Rational{};
  if (a.den == 1 && q == 1) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a.num, p, &product) || product == std::numeric_limits<std::int64_t>::min()) {
      return std::nullopt;
    }
    return Rational{product, 1};
  }
  // Cross-reduce first; each gcd has one argument below 2^63, so it fits an int64.
  const auto g1 = static_cast<std::int64_t>(std::gcd(magnitude(a.num), magnitude(q)));
  const auto g2 = static_cast<std::int64_t>(std::gcd(magnitude(p), magnitude(a.den)));
  std::int64_t num = 0;
  std::int64_t den = 0;
  // For 3/4 times 2/9, g1 = 3 and g2 = 2 leave 1 * 1 over 2 * 3, so 1/6. q may be negative;
  // make_rational then moves the sign to the numerator.
  if (__builtin_mul_overflow(a.num / g1, p / g2, &num) || __builtin_mul_overflow(a.den / g2, q / g1, &den)) {
    return std::nullopt;
  }
  return make_rational(num, den);
}

// A slash is looked for first, and both its sides must be whole numbers: "-6/4" gives -3/2,
// "1.5/2" gives nothing. Without a slash, a dot makes the text a decimal; anything else has to be
// an integer.
std::optional<Rational> parse_rational(std::string_view text) {
  text = trim_unicode(text);
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    const auto num = read_int64(trim_unicode(text.substr(0, slash)));
    const auto den = read_int64(trim_unicode(text.substr(slash + 1)));
    if (!num || !den) return std::nullopt;
    return make_rational(*num, *den);
  }
  if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
    const bool negative = text.front() == '-';
    const std::string_view after = text.substr(dot + 1);
    std::string_view before = text.substr(0, dot);
    before.remove_prefix(std::min(before.find_first_not_of("+-"), before.size()));
    const std::string digits = std::string(before) + std::string(after);
    // Testing the joined digits lets one side of the dot be empty, as in "1." or ".5", but not
    // both. More than 18 decimals are refused, since 10^19 would not fit den.
    if (after.size() > 18 || !all_digits(digits)) return std::nullopt;
    const auto value = read_int64(digits);
    if (!value) return std::nullopt;
    std::int64_t den = 1;
    for (std::size_t i = 0; i < after.size(); ++i) den *= 10;  // at most 10^18
    // "-1.25" gives 125 over 100, hence -5/4. The value was read from digits alone, so it is not
    // negative and its negation cannot overflow.
    return make_rational(negative ? -*value : *value, den);
  }
  const auto value = read_int64(text);
  if (!value) return std::nullopt;
  return make_rational(*value, 1);
}

namespace {

// Every exponent a whole number below 2^31 in size, as exponents almost always are: sums and
// products of such numbers (and factors below 2^31) cannot overflow, so need no checks.
bool small_integral(const Dimension& d) {
  std::uint64_t outside = 0;  // nonzero once a denominator is not 1 or a numerator is too big
#pragma GCC unroll 8
  for (const Rational& r : d.exponents) {
    // The first part is zero only for a denominator of 1. The second is zero only for numerators
    // from -2^31 to 2^31 - 1, which the unsigned sum moves onto 0 to 2^32 - 1: 2^31 itself becomes
    // 2^32 and leaves a 1.
    outside |= (static_cast<std::uint64_t>(r.den) ^ 1) | ((static_cast<std::uint64_t>(r.num) + kSmall) >> 32);
  }
  return outside == 0;
}

}  // namespace

std::optional<Dimension> dimension_add(const Dimension& a, const Dimension& b) {
  Dimension out;
  for (int i = 0; i < kDimensionSlots; ++i) {
    const auto sum = rational_add(a.exponents[i], b.exponents[i]);
    if (!sum) return std::nullopt;
    out.exponents[i] = *sum;
  }
  return out;
}

std::optional<Dimension> dimension_sub(const Dimension& a, const Dimension& b) {
  Dimension out;
  for (int i = 0; i < kDimensionSlots; ++i) {
    const auto difference = rational_sub(a.exponents[i], b.exponents[i]);
    if (!difference) return std::nullopt;
    out.exponents[i] = *difference;
  }
  return out;
}

// Raising a unit to the power p/q multiplies its exponents by p/q: with 1/2, an exponent of 2
// becomes 1 and one of -3 becomes -3/2. A q of 0 gives no result.
std::optional<Dimension> dimension_pow(const Dimension& d, std::int64_t p, std::int64_t q) {
  Dimension out;
  for (int i = 0; i < kDimensionSlots; ++i) {
    const auto product = rational_mul(d.exponents[i], p, q);
    if (!product) return std::nullopt;
    out.exponents[i] = *product;
  }
  return out;
}

bool dimension_add_into(Dimension& into, const Dimension& other) {
  if (small_integral(into) && small_integral(other)) {
#pragma GCC unroll 8
    // The denominators are all 1, so only numerators change. A sum can reach 2^32 in size and so
    // leave the small range; the next call tests again and then takes the checked path.
    for (int i = 0; i < kDimensionSlots; ++i) into.exponents[i].num += other.exponents[i].num;
    return true;
  }
  const std::optional<Dimension> sum = dimension_add(into, other);
  if (sum) into = *sum;
  return sum.has_value();
}

bool dimension_sub_into(Dimension& into, const Dimension& other) {
  if (small_integral(into) && small_integral(other)) {
#pragma GCC unroll 8
    for (int i = 0; i < kDimensionSlots; ++i) into.exponents[i].num -= other.exponents[i].num;
    return true;
  }
  const std::optional<Dimension> difference = dimension_sub(into, other);
  if (difference) into = *difference;
  return difference.has_value();
}

bool dimension_pow_into(Dimension& into, std::int64_t p, std::int64_t q) {
  // The unsigned sum wraps for a negative p, so this holds for p from -2^31 to 2^31 - 1, and no
  // product exceeds 2^62 in size. Other powers go through the checked path.
  if (q == 1 && static_cast<std::uint64_t>(p) + kSmall < 2 * kSmall && small_integral(into)) {
#pragma GCC unroll 8
    for (Rational& r : into.exponents) r.num *= p;
    return true;
  }
  const std::optional<Dimension> power = dimension_pow(into, p, q);
  if (power) into = *power;
  return power.has_value();
}

}  // namespace velk
