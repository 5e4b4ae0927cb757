// Units: unit texts read into a scale to SI, an offset and a dimension of eight rational
// exponents; and quantities written back with an SI prefix for display.
//
//   Rational, Dimension   exact exponent arithmetic (checked: overflow gives no result)
//   parse_rational        "3/2", "-1.5", "2" -> Rational
//   parse_unit            "kg*m^2/s^2" -> Unit, or a message
//   unit_symbol           the fixed symbol table
//   format_quantity       (1500, "N") -> "1.5 kN"
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velk/result.h"

namespace velk {

// A reduced fraction with a positive denominator; zero is 0/1. Neither field is ever
// INT64_MIN, so negation and magnitudes never overflow.
struct Rational {
  std::int64_t num = 0;
  std::int64_t den = 1;
  friend bool operator==(const Rational&, const Rational&) = default;
};

// num/den reduced, sign on the numerator; none when den is 0 or the result does not fit.
std::optional<Rational> make_rational(std::int64_t num, std::int64_t den);
std::optional<Rational> rational_add(Rational a, Rational b);
std::optional<Rational> rational_sub(Rational a, Rational b);
// a times p/q.
std::optional<Rational> rational_mul(Rational a, std::int64_t p, std::int64_t q);

// Reads "p/q", a decimal ("1.5", "-.25", "5.") or an integer, after trimming white space.
std::optional<Rational> parse_rational(std::string_view text);

// Slots of a Dimension, in their fixed order.
enum DimensionSlot : int {
  kMass,
  kLength,
  kTime,
  kCurrent,
  kTemperature,
  kAmount,
  kLuminousIntensity,
  kAngle,
};
inline constexpr int kDimensionSlots = 8;

// Exponents of the base quantities. Since every Rational is reduced, equal dimensions have
// equal fields, so == is exact.
struct Dimension {
  std::array<Rational, kDimensionSlots> exponents{};
  friend bool operator==(const Dimension&, const Dimension&) = default;
};

// Slot-by-slot sum (the dimension of a product) and difference (of a quotient).
std::optional<Dimension> dimension_add(const Dimension& a, const Dimension& b);
std::optional<Dimension> dimension_sub(const Dimension& a, const Dimension& b);
// Every exponent times p/q; none for q == 0 or when an exponent does not fit.
std::optional<Dimension> dimension_pow(const Dimension& d, std::int64_t p, std::int64_t q);

struct Unit {
  double scale = 1.0;   // SI value of one of this unit
  double offset = 0.0;  // added after scaling; 273.15 for the degree Celsius only
  Dimension dimension;
};

// The unit of a text such as "kg*m^2/s^2", "km/h", "°C" or "m^(1/2)".
Result<Unit> parse_unit(std::string_view text);

struct UnitSymbol {
  double scale;
  std::array<int, kDimensionSlots> exponents;
  bool prefix;  // takes an input prefix (k, M, µ, ...)
};

// The symbol table entry of exactly this text ("kN" is not an entry; "Nm" is).
std::optional<UnitSymbol> unit_symbol(std::string_view symbol);

// What a character becomes before a unit text is read: "²" -> "^2", "·" -> "*", "−" -> "-";
// any other character is itself.
std::string normalize_unit_char(char32_t c);

// Four significant digits and, for SI units where it is customary, a prefix: "1.5 kN", "47 kΩ".
std::string format_quantity(double x, std::string_view unit);

}  // namespace velk
