#include "velk/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace velk {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The powers of ten that are exact doubles.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::size_t skip_digits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos;
}

// The pieces of "[sign] digits [. digits] [e [sign] digits]".
struct NumberPieces {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  std::string_view exponent;  // with its sign, without the "e"
  std::size_t end = 0;
};

std::optional<NumberPieces> read_pieces(std::string_view text) {
  NumberPieces pieces;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) pieces.negative = text[pos++] == '-';
  const std::size_t whole_end = skip_digits(text, pos);
  pieces.whole = text.substr(pos, whole_end - pos);
  pos = whole_end;
  if (pieces.whole.empty() && !(pos + 1 < text.size() && text[pos] == '.' && is_digit(text[pos + 1]))) {
    return std::nullopt;
  }
  if (pos < text.size() && text[pos] == '.') {
    const std::size_t fraction_end = skip_digits(text, pos + 1);
    pieces.fraction = text.substr(pos + 1, fraction_end - pos - 1);
    pos = fraction_end;
  }
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t digits = pos + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
    const std::size_t exponent_end = skip_digits(text, digits);
    if (exponent_end > digits) {
      pieces.exponent = text.substr(pos + 1, exponent_end - pos - 1);
      pos = exponent_end;
    }
  }
  pieces.end = pos;
  return pieces;
}

// The decimal exponent of the first non-zero digit, saturated well beyond the double range.
long long magnitude(const NumberPieces& pieces) {
  constexpr long long kCap = 1'000'000;
  long long exponent = 0;
  std::string_view digits = pieces.exponent;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  for (const char c : digits) exponent = std::min(kCap, exponent * 10 + (c - '0'));
  if (negative) exponent = -exponent;

  const std::size_t lead = pieces.whole.find_first_not_of('0');
  if (lead != std::string_view::npos) {
    return exponent + static_cast<long long>(std::min<std::size_t>(pieces.whole.size() - lead, kCap)) - 1;
  }
  const std::size_t first = pieces.fraction.find_first_not_of('0');
  return exponent - static_cast<long long>(std::min<std::size_t>(first, kCap)) - 1;
}

double pieces_value(const NumberPieces& pieces) {
  // Rebuilt in a plain form so that "5." and ".5" do not depend on the reader's leniency.
  std::string text;
  text.reserve(pieces.whole.size() + pieces.fraction.size() + pieces.exponent.size() + 3);
  text.append(pieces.whole.empty() ? std::string_view("0") : pieces.whole);
  if (!pieces.fraction.empty()) {
    text += '.';
    text.append(pieces.fraction);
  }
  if (!pieces.exponent.empty()) {
    text += 'e';
    text.append(pieces.exponent[0] == '+' ? pieces.exponent.substr(1) : pieces.exponent);
  }
  double x = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (error == std::errc::result_out_of_range) {
    x = magnitude(pieces) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    x = std::numeric_limits<double>::quiet_NaN();
  }
  return pieces.negative ? -x : x;
}

// The common short number, "[sign] digits [. digits] [e [sign] digits]" with at most 15 digits
// and a power of ten within ±22 in all, read in one pass: its digits and the power are exact
// doubles, so one multiplication or division rounds it correctly. None for any other text, which
// the general reader takes.
std::optional<DecimalPrefix> short_decimal(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  double digits = 0;
  const std::size_t whole_start = pos;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) digits = digits * 10 + (text[pos] - '0');
  std::size_t count = pos - whole_start;
  if (count == 0) return std::nullopt;  // ".5" and the like
  std::size_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && is_digit(text[pos]); ++pos, ++fraction) digits = digits * 10 + (text[pos] - '0');
  }
  count += fraction;
  if (count > 15) return std::nullopt;
  int exponent = -static_cast<int>(fraction);
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t at = pos + 1;
    const bool below = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent_start = at;
    int written = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
      if (at - exponent_start == 3) return std::nullopt;  // a long exponent: the general reader's
      written = written * 10 + (text[at] - '0');
    }
    // "3e" is the number 3 before a letter.
    if (at > exponent_start) {
      exponent += below ? -written : written;
      pos = at;
    }
  }
  if (exponent < -22 || exponent > 22) return std::nullopt;
  double x = digits;  // a whole number, the most common, needs no power
  if (exponent > 0) x *= kPowers[exponent];
  if (exponent < 0) x /= kPowers[-exponent];
  return DecimalPrefix{negative ? -x : x, pos};
}

}  // namespace

std::optional<DecimalPrefix> read_decimal_prefix(std::string_view text) {
  std::optional<DecimalPrefix> number = short_decimal(text);
  if (!number) {
    if (const std::optional<NumberPieces> pieces = read_pieces(text)) number = DecimalPrefix{pieces_value(*pieces), pieces->end};
  }
  return number;
}

std::optional<double> parse_decimal(std::string_view text) {
  const std::optional<DecimalPrefix> prefix = read_decimal_prefix(text);
  if (!prefix || prefix->length != text.size()) return std::nullopt;
  return prefix->value;
}

}  // namespace velk
