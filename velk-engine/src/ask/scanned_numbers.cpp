// Scanned numbers.
//
//   spaced point      "2 .5 A" is 2.5 A
//   decimal comma     "1,52", "0,5 H", "1,6 x 10^-19 C" are 1.52, 0.5 H and 1.6e-19 C
//   lost caret        "6.0 x 10-4 C", "6.0x10-4 C", "6.0 x 10 -4 C" are 6.0e-4 C
//   spaced exponent   "70 m s -1" is 70 m s-1
#include "ask/scanned_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "ask/words.h"
#include "velk/decimal.h"
#include "velk/units.h"

namespace velk {
namespace {

// A Number typed as digits only, no sign, point or exponent.
bool is_whole(const QuestionToken& t) { return t.kind == TokenKind::Number && all_digits(t.text); }

bool is_symbol(const QuestionToken& t, std::string_view text) { return t.kind == TokenKind::Symbol && t.text == text; }

// The number now typed `text`.
void retype(QuestionToken& number, std::string text) {
  number.text = number.lower = std::move(text);
  number.value = parse_decimal(number.text).value_or(std::nan(""));
}

void erase(std::vector<QuestionToken>& tokens, std::size_t from, std::size_t count) {
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// ---- spaced point ----

bool is_point_fraction(const QuestionToken& t) {
  return t.kind == TokenKind::Number && t.text.size() >= 2 && t.text[0] == '.' && all_digits(std::string_view(t.text).substr(1));
}

// "2 .5": digits, a blank, then a point and digits, no third number after them (a list).
bool is_spaced_point(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (i + 1 >= tokens.size() || !is_whole(tokens[i]) || !is_point_fraction(tokens[i + 1]) || !tokens[i + 1].after_space) return false;
  return !(i + 2 < tokens.size() && tokens[i + 2].kind == TokenKind::Number);
}

// ---- decimal comma ----

// "6e-19" of "1,6 x 10^-19": digits with the power of ten they were printed before.
bool is_scaled_digits(const QuestionToken& t) {
  const std::size_t e = t.text.find('e');
  return t.kind == TokenKind::Number && e != std::string::npos && all_digits(std::string_view(t.text).substr(0, e));
}

std::string_view decimal_digits(const QuestionToken& t) { return std::string_view(t.text).substr(0, t.text.find('e')); }

// A comma with digits right on both sides, as in "1,2,3": a list, not a number.
bool list_comma(const std::vector<QuestionToken>& tokens, std::size_t comma) {
  return comma < tokens.size() && is_symbol(tokens[comma], ",") && !tokens[comma].after_space && comma + 1 < tokens.size() &&
         tokens[comma + 1].kind == TokenKind::Number && !tokens[comma + 1].after_space;
}

// Words that go on a list: "2,3 and 4 ohm".
constexpr std::array<std::string_view, 3> kListWords{"and", "or", "&"};

// "1,52", "0,5", "0,125": digits, a comma and digits with no blank between, where the comma is
// neither a thousands comma (three digits after a whole number's first digits) nor in a list.
bool is_decimal_comma(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (i + 2 >= tokens.size() || !is_whole(tokens[i]) || !is_symbol(tokens[i + 1], ",") || tokens[i + 1].after_space) return false;
  const QuestionToken& decimals = tokens[i + 2];
  if (!(is_whole(decimals) || is_scaled_digits(decimals)) || decimals.after_space) return false;
  if (decimal_digits(decimals).size() == 3 && tokens[i].text != "0") return false;
  if (i >= 1 && is_symbol(tokens[i - 1], ",") && !tokens[i].after_space) return false;
  if (list_comma(tokens, i + 3)) return false;
  return !(i + 3 < tokens.size() && tokens[i + 3].kind != TokenKind::Number && listed(kListWords, tokens[i + 3].lower));
}

// ---- lost caret ----

bool is_times(const QuestionToken& t) {
  return (t.kind == TokenKind::Word && (t.text == "x" || t.text == "X")) || is_symbol(t, "*");
}

bool is_plain_mantissa(const QuestionToken& t) {
  return t.kind == TokenKind::Number && t.text.find_first_of("eE") == std::string::npos;
}

// The tokens of "x 10" or "x10" from `i`; 0 where none stand there.
std::size_t times_ten_tokens(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == "x10") return 1;
  if (i + 1 < tokens.size() && is_times(tokens[i]) && tokens[i + 1].kind == TokenKind::Number && tokens[i + 1].text == "10") return 2;
  return 0;
}

// The negative exponent after "x 10" at `i`: "-4" joined to the ten or set apart from it. The
// exponent's tokens, 0 where none stand there.
std::size_t lost_exponent_tokens(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (i >= tokens.size()) return 0;
  const QuestionToken& t = tokens[i];
  if (t.kind == TokenKind::Number && t.after_space && t.text.size() <= 3 && t.text[0] == '-' &&
      all_digits(std::string_view(t.text).substr(1))) {
    return 1;
  }
  if (i + 1 >= tokens.size() || !is_symbol(t, "-") || t.after_space) return 0;
  const QuestionToken& digits = tokens[i + 1];
  return is_whole(digits) && !digits.after_space && digits.text.size() <= 2 ? 2 : 0;
}

// "6.0 x 10-4", "6.0x10-4", "6.0 x 10 -4": a mantissa times ten and a negative exponent, caret lost.
// The tokens after the mantissa that the power takes; 0 where it is not so written.
std::size_t lost_caret_tokens(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (!is_plain_mantissa(tokens[i])) return 0;
  const std::size_t ten = times_ten_tokens(tokens, i + 1);
  if (ten == 0) return 0;
  const std::size_t exponent = lost_exponent_tokens(tokens, i + 1 + ten);
  if (exponent == 0) return 0;
  const std::size_t end = i + 1 + ten + exponent;
  // "3 x 10 -4 5": a list of numbers, not a power.
  return end < tokens.size() && tokens[end].kind == TokenKind::Number ? 0 : ten + exponent;
}

// ---- spaced exponent ----

bool is_unit_symbol_word(const QuestionToken& t) {
  return t.kind == TokenKind::Word && t.text.size() <= 3 && parse_unit(t.text).ok();
}

// "-1" to "-4" set apart by a blank.
bool is_spaced_negative_power(const QuestionToken& t) {
  return t.kind == TokenKind::Number && t.after_space && t.text.size() == 2 && t.text[0] == '-' && t.text[1] >= '1' && t.text[1] <= '4';
}

// "70 m s -1", "4200 J kg -1 K -1": the power follows a unit symbol of a run of units after a
// number, and no number follows it.
bool is_spaced_exponent(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (i < 2 || !is_spaced_negative_power(tokens[i]) || !is_unit_symbol_word(tokens[i - 1])) return false;
  if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number) return false;
  for (std::size_t k = i - 1; k > 0 && i - k < 8; --k) {
    const QuestionToken& before = tokens[k - 1];
    if (before.kind == TokenKind::Number && before.after_space) return true;
    const bool in_unit = is_unit_symbol_word(before) || is_symbol(before, "-") || is_symbol(before, "^") || is_symbol(before, "/") ||
                         (before.kind == TokenKind::Number && !before.after_space);
    if (!in_unit) return false;
  }
  return false;
}

// The number at `i` joined with the tokens that complete it, where it is one so scanned.
bool joined_number(std::vector<QuestionToken>& tokens, std::size_t i) {
  if (is_spaced_point(tokens, i)) {
    retype(tokens[i], tokens[i].text + tokens[i + 1].text);
    erase(tokens, i + 1, 1);
    return true;
  }
  if (is_decimal_comma(tokens, i)) {
    retype(tokens[i], tokens[i].text + "." + tokens[i + 2].text);
    erase(tokens, i + 1, 2);
    return true;
  }
  if (const std::size_t power = lost_caret_tokens(tokens, i); power != 0) {
    const std::string& exponent = tokens[i + power].text;
    retype(tokens[i], tokens[i].text + "e-" + (exponent[0] == '-' ? exponent.substr(1) : exponent));
    erase(tokens, i + 1, power);
    return true;
  }
  return false;
}

}  // namespace

std::vector<QuestionToken> with_scanned_numbers(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // One number may take several: "1,6 x 10-19" is a decimal comma, then a lost caret.
    while (joined_number(tokens, i)) {
    }
    if (is_spaced_exponent(tokens, i)) {
      QuestionToken minus;
      minus.text = minus.lower = "-";
      minus.kind = TokenKind::Symbol;
      retype(tokens[i], tokens[i].text.substr(1));
      tokens[i].after_space = false;
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), std::move(minus));
      ++i;
    }
  }
  return tokens;
}

}  // namespace velk
