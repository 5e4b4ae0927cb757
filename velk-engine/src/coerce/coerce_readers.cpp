// The coercer's readers: Python's str()/repr() of a value, float() of a text, exact whole
// numbers, the text forms of vectors and matrices, and list()/tuple() of a value.
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "coerce/coerce.h"
#include "velk/json.h"
#include "velk/num.h"
#include "velk/text.h"

namespace velk {
namespace {

// The sign takes three bytes in UTF-8, so it is matched and skipped as a string, not as one char.
constexpr std::string_view kMinusSign = "\u2212";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Other bytes are copied one by one, which leaves multi-byte characters whole: the first byte of
// the sign cannot occur inside another UTF-8 character.
std::string replace_minus_sign(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.substr(pos).starts_with(kMinusSign)) {
      out += '-';
      pos += kMinusSign.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

// `drop` is a set of single bytes, not a substring, so it should hold ASCII characters only; one
// byte of a longer character would also be cut out of others.
std::string without(std::string_view text, std::string_view drop) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (drop.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

// digits [. digits] [(e|E) [sign] digits], with a digit somewhere in the mantissa.
bool is_decimal_literal(std::string_view s) {
  std::size_t i = 0;
  std::size_t mantissa_digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
  }
  // "5." and ".5" pass, a lone "." does not.
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    // "1e" and "1e+" end without an exponent digit and are refused.
    if (i == exponent_start) return false;
  }
  return i == s.size();
}

// A literal out of the double range is huge or tiny: its decimal order tells which.
double out_of_range_value(std::string_view s) {
  long long order = 0;  // the value is about 10^order
  std::size_t i = 0;
  bool seen_nonzero = false;
  // Leading zeros do not count: "123" and "00123" both give order 3.
  for (; i < s.size() && is_digit(s[i]); ++i) {
    if (s[i] != '0') seen_nonzero = true;
    if (seen_nonzero) ++order;
  }
  if (i < s.size() && s[i] == '.') {
    // Only zeros before the first nonzero digit lower the order: "0.001" gives -2. After a nonzero
    // whole part the loop does not run at all.
    for (++i; i < s.size() && is_digit(s[i]) && !seen_nonzero; ++i) {
      if (s[i] != '0') seen_nonzero = true;
      else --order;
    }
    while (i < s.size() && is_digit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    long long exponent = 0;
    constexpr long long kCap = 1'000'000'000'000LL;  // far beyond any double, far from overflow
    // Only digits are left here, as is_decimal_literal has accepted the text. The cap keeps an
    // endlessly long exponent from overflowing.
    for (; i < s.size(); ++i) exponent = std::min(kCap, exponent * 10 + (s[i] - '0'));
    order += negative ? -exponent : exponent;
  }
  // The sign of the order is enough, as the value is already known not to fit: "1e400" has order
  // 401 and gives infinity, "1e-400" has order -399 and gives 0.
  return order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::string input_list_repr(const std::vector<InputValue>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += input_value_literal(items[i]);
  }
  out += ']';
  return out;
}

// The sign is taken off first and multiplied back in at the end, because std::from_chars does not
// accept a "+". A second sign, as in "+-1", then fails as a literal.
std::optional<double> parse_py_float(std::string_view text) {
  std::string_view rest = trim_unicode(text);
  double sign = 1.0;
  if (rest.starts_with('+')) {
    rest.remove_prefix(1);
  } else if (rest.starts_with('-')) {
    rest.remove_prefix(1);
    sign = -1.0;
  }
  if (rest.empty()) return std::nullopt;

  const std::string lower = lower_ascii(rest);
  if (lower == "inf" || lower == "infinity") return sign * std::numeric_limits<double>::infinity();
  if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();

  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Each "_" needs a digit on both sides: "1_000" passes, while "_1", "1__0" and "1_.5" do not.
    // This must be checked before the underscores are removed below.
    if (rest[i] == '_' && (i == 0 || !is_digit(rest[i - 1]) || i + 1 == rest.size() || !is_digit(rest[i + 1]))) {
      return std::nullopt;
    }
  }
  const std::string literal = without(rest, "_");
  // The check is stricter than std::from_chars, which by itself would also take forms such as
  // "nan(x)".
  if (literal.empty() || literal.front() == 'e' || literal.front() == 'E' || !is_decimal_literal(literal)) {
    return std::nullopt;
  }

  double value = 0.0;
  const char* end = literal.data() + literal.size();
  const auto [ptr, ec] = std::from_chars(literal.data(), end, value, std::chars_format::general);
  // std::from_chars reports too large and too small with the same code and leaves the value
  // untouched, so the text has to tell which it was.
  if (ec == std::errc::result_out_of_range) {
    value = out_of_range_value(literal);
  } else if (ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return sign * value;
}

Result<double> input_as_float(std::string_view symbol, const InputValue& value) {
  double x = 0.0;
  if (value.is_int()) {
    x = static_cast<double>(value.int_value());
  } else if (value.is_float()) {
    x = value.float_value();
  } else if (value.is_json() && value.json().is_bool()) {
    return fail(fmt::format("{}: expected a number, got {}", symbol, value.json().as_bool() ? "True" : "False"));
  } else if (value.is_str()) {
    // Commas are dropped wherever they stand, not only between groups of three: "−1,234.5" becomes
    // "-1234.5", and "1,5" reads as 15.
    const std::optional<double> read = parse_py_float(without(replace_minus_sign(value.str()), ","));
    if (!read) return fail(fmt::format("{}: {} is not a number", symbol, input_value_literal(value)));
    x = *read;
  } else {
    return fail(fmt::format("{}: {} is not a number", symbol, input_value_literal(value)));
  }
  // One check at the end covers float values as well as texts such as "inf" and "1e400".
  // read_integer relies on it before its cast.
  if (!std::isfinite(x)) return fail(fmt::format("{}: {} is not a finite number", symbol, input_value_literal(value)));
  return x;
}

// Tests the shape only: "1,,2" passes, and so does a number too long for 64 bits, which
// read_exact_integer then refuses. "1.0" and "1e3" do not pass, which sends read_integer to its
// float reading.
bool looks_like_integer(std::string_view text) {
  std::string_view rest = trim_unicode(text);
  if (rest.starts_with('+') || rest.starts_with('-')) {
    rest.remove_prefix(1);
  } else if (rest.starts_with(kMinusSign)) {
    rest.remove_prefix(kMinusSign.size());
  }
  if (rest.empty() || !is_digit(rest.front())) return false;
  for (char c : rest) {
    if (!is_digit(c) && c != ',' && c != '_') return false;
  }
  return true;
}

Result<std::int64_t> read_exact_integer(std::string_view symbol, std::string_view text, const InputValue& original) {
  // "+1,234" becomes "+1234" here. The "+" is then removed because std::from_chars takes only a
  // "-"; `original` is used for the message alone.
  std::string digits = without(replace_minus_sign(trim_unicode(text)), ",_");
  std::string_view view = digits;
  if (view.starts_with('+')) view.remove_prefix(1);
  std::int64_t n = 0;
  const char* end = view.data() + view.size();
  const auto [ptr, ec] = std::from_chars(view.data(), end, n);
  // Out of range, or a text that was not integer-like after all.
  if (ec != std::errc() || ptr != end || view.empty()) {
    return fail(fmt::format("{}: expected a whole number written exactly, got {}", symbol, input_value_literal(original)));
  }
  return n;
}

std::vector<std::string> split_list_text(std::string_view text) {
  std::string_view rest = trim_unicode(text);
  // Only one outer pair of brackets is removed; further ones stay in the pieces and fail later as
  // numbers. The size test also keeps front() and back() off an empty text.
  if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < rest.size();) {
    const std::size_t at = pos;
    const char32_t c = next_code_point(rest, pos);
    // `pos` is already past the separator, which may be several bytes long, while `at` is where it
    // began. Two separators in a row give at == start and add no piece.
    if (c == ',' || c == ';' || is_unicode_space(c)) {
      if (at > start) pieces.emplace_back(rest.substr(start, at - start));
      start = pos;
    }
  }
  if (rest.size() > start) pieces.emplace_back(rest.substr(start));
  return pieces;
}

namespace {

// Reads ahead on a copy of the position, so the result is the first character that is not blank,
// or the text's size when only blanks follow.
std::size_t skip_spaces(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    std::size_t next = pos;
    if (!is_unicode_space(next_code_point(text, next))) break;
    pos = next;
  }
  return pos;
}

// The end of a row break "]", blanks, an optional ",", blanks, "[" that starts at text[pos]; 0
// when there is none.
std::size_t row_break_end(std::string_view text, std::size_t pos) {
  // 0 can stand for "none" because a real break holds at least "]" and "[" and so ends at 2 or
  // later.
  if (text[pos] != ']') return 0;
  std::size_t i = skip_spaces(text, pos + 1);
  if (i < text.size() && text[i] == ',') i = skip_spaces(text, i + 1);
  return i < text.size() && text[i] == '[' ? i + 1 : 0;
}

}  // namespace

std::vector<std::string> split_matrix_text(std::string_view text) {
  std::string_view rest = trim_unicode(text);
  std::vector<std::string_view> rows;
  if (rest.starts_with("[[")) {
    // Takes off all brackets at both ends, so "[[1,2],[3,4]]" becomes "1,2],[3,4" and is cut at
    // "],[". Text made only of brackets, such as "[[]]", becomes empty and gives no rows.
    const std::size_t first = rest.find_first_not_of("[]");
    rest = first == std::string_view::npos ? std::string_view{} : rest.substr(first, rest.find_last_not_of("[]") - first + 1);
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < rest.size(); ++pos) {
      if (const std::size_t end = row_break_end(rest, pos)) {
        rows.push_back(rest.substr(start, pos - start));
        start = end;
        // The loop's own ++pos then lands on the first character after the "[".
        pos = end - 1;
      }
    }
    rows.push_back(rest.substr(start));
  } else {
    std::size_t start = 0;
    for (std::size_t cut; (cut = rest.find(';', start)) != std::string_view::npos; start = cut + 1) {
      rows.push_back(rest.substr(start, cut - start));
    }
    rows.push_back(rest.substr(start));
  }
  std::vector<std::string> kept;
  for (std::string_view row : rows) {
    // A closing ";" as in "1 2; 3 4;" therefore adds no third row.
    if (!trim_unicode(row).empty()) kept.emplace_back(row);
  }
  return kept;
}

// Text gives nothing here, so callers that accept it handle it themselves.
std::optional<std::vector<InputValue>> input_items(const InputValue& value) {
  if (!value.is_json()) return std::nullopt;
  const Json& json = value.json();
  std::vector<InputValue> items;
  if (json.is_array()) {
    items.reserve(json.as_array().size());
    for (const Json& element : json.as_array()) items.push_back(input_value_from_json(element));
    return items;
  }
  if (json.is_object()) {
    items.reserve(json.as_object().size());
    for (const JsonMember& member : json.as_object()) items.push_back(InputValue{member.key});
    return items;
  }
  return std::nullopt;
}

std::optional<std::vector<InputValue>> row_items(const InputValue& value) {
  if (!value.is_str()) return input_items(value);
  std::vector<InputValue> characters;
  const std::string& text = value.str();
  // Goes by code point, not by byte, so "é" stays one item.
  for (std::size_t pos = 0; pos < text.size();) characters.push_back(InputValue{utf8_of(next_code_point(text, pos))});
  return characters;
}

}  // namespace velk
