// The unit parser: normalise the text, cut it into tokens, then read a product of factors,
// each a symbol, a "1" or a parenthesised product, with at most one power.
//
// The parser is strict: whatever it does not understand is refused with a message, never
// guessed at (factors must be joined by "*" or "/": "N m" is not a unit).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "velk/text.h"
#include "velk/units.h"
#include "units/units_dimension.h"
#include "units/units_table.h"

namespace velk {
namespace {

constexpr std::size_t kMaxUnitLength = 60;  // code points

// Empty when the character stays as it is.
std::string_view replacement(char32_t c) {
  switch (c) {
    case U'\u00B2': return "^2";
    case U'\u00B3': return "^3";
    case U'\u00B7':
    case U'\u22C5': return "*";
    case U'\u2212': return "-";
    default: return {};
  }
}

// True when normalize would give the text back unchanged: ASCII without "**".
bool already_normal(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') return false;
  }
  return true;
}

// Steps 1 and 2 of reading: special characters replaced, then "**" read as "^". In one pass:
// a "*" that meets a "*" just written turns it into "^", which pairs the stars from the left as
// a second pass over the replaced text would.
std::string normalize(std::string_view text) {
  std::string out;
  out.reserve(text.size());  // no replacement is longer than its character
  const auto put_star = [&out] {
    if (!out.empty() && out.back() == '*') {
      out.back() = '^';
    } else {
      out += '*';
    }
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
      ++pos;
      if (c == '*') {
        put_star();
      } else {
        out += c;
      }
      continue;
    }
    const std::size_t start = pos;
    const std::string_view with = replacement(next_code_point(text, pos));
    if (with.empty()) {
      out.append(text.substr(start, pos - start));  // keeps invalid bytes as they were
    } else if (with == "*") {
      put_star();
    } else {
      out.append(with);
    }
  }
  return out;
}

enum class TokenKind { Open, Close, Times, Divide, One, Power, Word };

// Plain fields without initialisers, so that an array of them costs nothing to set up.
struct Token {
  TokenKind kind;
  const char* start;
  std::size_t size;
  std::string_view text() const { return {start, size}; }
};

// A text of at most 60 code points has at most 60 tokens.
struct Tokens {
  std::array<Token, kMaxUnitLength> items;
  std::size_t count = 0;
};

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The next code point, without a call for an ASCII byte.
char32_t code_point_at(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  return next_code_point(text, pos);
}

bool is_word_char(char32_t c) {
  return is_ascii_letter(c) || c == U'\u00B0' || c == U'\u00B5' || c == U'\u03A9' || c == U'\u03BC';
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // False when a character cannot start or continue a token.
  bool run(Tokens& tokens) {
    std::size_t count = 0;  // kept apart from the tokens, which the stores could alias
    skip_space();
    while (pos_ < text_.size()) {
      const std::size_t start = pos_;
      std::optional<TokenKind> kind = next_token();
      if (!kind) return false;
      tokens.items[count++] = Token{*kind, text_.data() + start, pos_ - start};
      skip_space();
    }
    tokens.count = count;
    return true;
  }

 private:
  char32_t peek() const {
    std::size_t pos = pos_;
    return pos < text_.size() ? code_point_at(text_, pos) : 0;
  }
  char32_t take() { return code_point_at(text_, pos_); }
  bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool skip(char c) {
    if (!at(c)) return false;
    ++pos_;
    return true;
  }
  void skip_space() {
    while (pos_ < text_.size()) {
      std::size_t next = pos_;
      if (!is_unicode_space(code_point_at(text_, next))) return;
      pos_ = next;
    }
  }
  bool skip_digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_ascii_digit(text_[pos_])) ++pos_;
    return pos_ > start;
  }

  std::optional<TokenKind> next_token() {
    const char32_t c = take();
    switch (c) {
      case '(': return TokenKind::Open;
      case ')': return TokenKind::Close;
      case '*': return TokenKind::Times;
      case '/': return TokenKind::Divide;
      case '%': return TokenKind::Word;  // the per cent is a table symbol
      case '^': return power() ? std::optional(TokenKind::Power) : std::nullopt;
      case '1': {
        // A lone "1" only: "10", "1m", "1.5" and "1_s" are not units.
        const char32_t next = peek();
        const bool alphanumeric = next < 0x80 ? is_ascii_digit(static_cast<char>(next)) || is_ascii_letter(next)
                                              : is_alphanumeric(next);
        if (alphanumeric || next == '.' || next == '_') return std::nullopt;
        return TokenKind::One;
      }
      default: break;
    }
    if (!is_word_char(c)) return std::nullopt;
    while (pos_ < text_.size()) {
      std::size_t next = pos_;
      if (!is_word_char(code_point_at(text_, next))) break;
      pos_ = next;
    }
    return TokenKind::Word;
  }

  // After "^": "(" [-]digits [/ digits] ")" with blanks inside, or [-]digits[.digits].
  bool power() {
    if (skip('(')) {
      skip_space();
      skip('-');
      if (!skip_digits()) return false;
      skip_space();
      if (skip('/')) {
        skip_space();
        if (!skip_digits()) return false;
        skip_space();
      }
      return skip(')');
    }
    skip('-');
    if (!skip_digits()) return false;
    if (at('.') && pos_ + 1 < text_.size() && is_ascii_digit(text_[pos_ + 1])) {
      ++pos_;
      skip_digits();
    }
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The exponent of a power token, "^(1 / 2)" -> 1/2.
std::optional<Rational> power_exponent(std::string_view token) {
  std::string_view inner = token.substr(1);
  // The usual "^2" or "^-1": an integer, read without the general rational reader.
  const std::size_t sign = !inner.empty() && inner.front() == '-' ? 1 : 0;
  if (inner.size() > sign && inner.size() <= sign + 18) {
    std::int64_t value = 0;
    std::size_t i = sign;
    for (; i < inner.size() && is_ascii_digit(inner[i]); ++i) value = value * 10 + (inner[i] - '0');
    if (i == inner.size()) return Rational{sign ? -value : value, 1};
  }
  while (!inner.empty() && (inner.front() == ' ' || inner.front() == '(' || inner.front() == ')')) {
    inner.remove_prefix(1);
  }
  while (!inner.empty() && (inner.back() == ' ' || inner.back() == '(' || inner.back() == ')')) {
    inner.remove_suffix(1);
  }
  std::string packed;
  for (char c : inner) {
    if (c != ' ') packed += c;
  }
  return parse_rational(packed);
}

// What a step of dimension arithmetic gave: a result, a refusal ("not a unit"), or, for the
// integral reading only, a result it cannot hold.
enum class Step { Done, Refused, Outgrown };

// The general reading: every exponent a Rational, as the Unit holds it.
void set_exponents(Unit& unit, const Exponents& exponents) {
  for (int i = 0; i < kDimensionSlots; ++i) unit.dimension.exponents[i] = Rational{exponents[i], 1};
}

Step combine(Unit& left, const Unit& right, bool divide) {
  const bool fits = divide ? dimension_sub_into(left.dimension, right.dimension)
                           : dimension_add_into(left.dimension, right.dimension);
  return fits ? Step::Done : Step::Refused;
}

Step raise(Unit& unit, Rational exponent) {
  return dimension_pow_into(unit.dimension, exponent.num, exponent.den) ? Step::Done : Step::Refused;
}

// The usual reading: whole exponents kept small enough that no sum or product of them can
// overflow. A fractional power, or an exponent past the limit, outgrows it, and the text is
// read again in the general reading, which gives the same scale by the same operations.
struct IntegralUnit {
  double scale = 1.0;
  double offset = 0.0;
  Exponents exponents{};
};

// Every exponent in [-2^bits, 2^bits).
template <int bits>
bool within(const Exponents& exponents) {
  unsigned outside = 0;
  for (const int e : exponents) outside |= (static_cast<unsigned>(e) + (1u << bits)) >> (bits + 1);
  return outside == 0;
}

// Every exponent of an integral reading lies in [-2^30, 2^30), so two of them add without
// overflow; a power is taken only where both factors lie in (-2^15, 2^15), whose product
// stays in that range.
constexpr int kSumBits = 30;
constexpr int kProductBits = 15;

void set_exponents(IntegralUnit& unit, const Exponents& exponents) { unit.exponents = exponents; }

Step combine(IntegralUnit& left, const IntegralUnit& right, bool divide) {
  if (divide) {
    for (int i = 0; i < kDimensionSlots; ++i) left.exponents[i] -= right.exponents[i];
  } else {
    for (int i = 0; i < kDimensionSlots; ++i) left.exponents[i] += right.exponents[i];
  }
  return within<kSumBits>(left.exponents) ? Step::Done : Step::Outgrown;
}

Step raise(IntegralUnit& unit, Rational exponent) {
  constexpr std::int64_t kLimit = std::int64_t{1} << kProductBits;
  if (exponent.den != 1 || exponent.num <= -kLimit || exponent.num >= kLimit || !within<kProductBits>(unit.exponents)) {
    return Step::Outgrown;
  }
  for (int& e : unit.exponents) e *= static_cast<int>(exponent.num);
  return Step::Done;
}

Unit unit_of(const IntegralUnit& reading) {
  Unit unit;
  unit.scale = reading.scale;
  unit.offset = reading.offset;
  set_exponents(unit, reading.exponents);
  return unit;
}

// Reads into a reading given by the caller; on a failure the reading stops, the message is
// kept and false comes back. An integral reading that outgrows itself stops with outgrown().
template <typename Reading>
class Parser {
 public:
  Parser(const Tokens& tokens, std::string_view caller_text) : tokens_(tokens), caller_text_(caller_text) {}

  bool at_end() const { return pos_ == tokens_.count; }
  bool outgrown() const { return outgrown_; }
  Failure not_a_unit() const { return fail("not a unit: " + std::string(caller_text_)); }
  Failure failure() { return std::move(failure_); }

  bool product(Reading& left) {
    if (!factor(left)) return false;
    Reading right;
    while (!at_end() && (next().kind == TokenKind::Times || next().kind == TokenKind::Divide)) {
      const bool divide = tokens_.items[pos_++].kind == TokenKind::Divide;
      if (!factor(right)) return false;
      if (left.offset != 0 || right.offset != 0) return refuse(fail("an offset unit cannot be combined with another unit"));
      if (!took(combine(left, right, divide))) return false;
      left.scale = divide ? left.scale / right.scale : left.scale * right.scale;
      left.offset = 0;
    }
    return true;
  }

 private:
  const Token& next() const { return tokens_.items[pos_]; }
  bool refuse(Failure failure) {
    failure_ = std::move(failure);
    return false;
  }
  bool took(Step step) {
    if (step == Step::Done) return true;
    if (step == Step::Outgrown) {
      outgrown_ = true;
      return false;
    }
    return refuse(not_a_unit());
  }

  bool factor(Reading& unit) {
    if (at_end()) return refuse(not_a_unit());
    const Token token = tokens_.items[pos_++];
    switch (token.kind) {
      case TokenKind::One:
        unit = Reading{};
        break;
      case TokenKind::Open:
        if (!product(unit)) return false;
        if (at_end() || next().kind != TokenKind::Close) return refuse(fail("unbalanced parenthesis"));
        ++pos_;
        break;
      case TokenKind::Word: {
        const Exponents* exponents = unit_of_word(token.text(), unit.scale, unit.offset);
        if (!exponents) return refuse(fail("unknown unit: " + std::string(token.text())));
        set_exponents(unit, *exponents);
        break;
      }
      case TokenKind::Close:
      case TokenKind::Times:
      case TokenKind::Divide:
      case TokenKind::Power:
        return refuse(not_a_unit());
    }
    if (at_end() || next().kind != TokenKind::Power) return true;
    const std::optional<Rational> exponent = power_exponent(tokens_.items[pos_++].text());
    if (!exponent) return refuse(not_a_unit());
    if (unit.offset != 0) return refuse(fail("an offset unit cannot be raised to a power"));
    if (!took(raise(unit, *exponent))) return false;
    // pow(1, y) is 1 for every y.
    if (unit.scale != 1.0) {
      unit.scale = std::pow(unit.scale, static_cast<double>(exponent->num) / static_cast<double>(exponent->den));
    }
    unit.offset = 0;
    return true;
  }

  const Tokens& tokens_;
  std::string_view caller_text_;
  std::size_t pos_ = 0;
  bool outgrown_ = false;
  Failure failure_;
};

// A scale that overflowed to infinity or underflowed to zero would turn every value into
// inf or 0 ("(m/km)^400"), so such a unit is no unit at all.
bool usable_scale(double scale) { return std::isfinite(scale) && scale != 0; }

Result<Unit> read_with_rationals(const Tokens& tokens, std::string_view text) {
  Parser<Unit> parser(tokens, text);
  Unit unit;
  if (!parser.product(unit)) return parser.failure();
  if (!parser.at_end() || !usable_scale(unit.scale)) return parser.not_a_unit();
  return unit;
}

}  // namespace

std::string normalize_unit_char(char32_t c) {
  const std::string_view with = replacement(c);
  return with.empty() ? utf8_of(c) : std::string(with);
}

namespace {

Result<Unit> read_unit_text(std::string_view text) {
  std::string normalized;
  std::string_view normal = text;
  if (!already_normal(text)) {
    normalized = normalize(text);
    normal = normalized;
  }
  const std::string_view trimmed = trim_unicode(normal);
  // A code point has at least one byte, so a short text needs no count.
  if (trimmed.empty() || (trimmed.size() > kMaxUnitLength && code_point_count(trimmed) > kMaxUnitLength)) {
    return fail("empty or oversized unit");
  }
  Tokens tokens;
  if (!Tokenizer(trimmed).run(tokens)) return fail("not a unit: " + std::string(text));
  Parser<IntegralUnit> parser(tokens, text);
  IntegralUnit unit;
  if (parser.product(unit)) {
    if (!parser.at_end() || !usable_scale(unit.scale)) return parser.not_a_unit();
    return unit_of(unit);
  }
  if (parser.outgrown()) return read_with_rationals(tokens, text);
  return parser.failure();
}

// The question reader tries the same few unit texts again and again, word by word: each thread
// keeps the results it has read, up to a bound.
constexpr std::size_t kReadUnitLimit = 1024;

}  // namespace

Result<Unit> parse_unit(std::string_view text) {
  thread_local std::unordered_map<std::string, Result<Unit>> read;
  std::string key(text);
  if (const auto found = read.find(key); found != read.end()) return found->second;
  if (read.size() >= kReadUnitLimit) read.clear();
  return read.emplace(std::move(key), read_unit_text(text)).first->second;
}

}  // namespace velk
