/*
 * Reads the number that starts at a given word of a phrase, and writes computed values back as
 * short text. A word in digits is converted directly; otherwise a scan adds up number words and
 * hands over to a digit reader at "point". Each reader reports how many words it took, and the
 * unit is looked for right after them, so a wrong count would lose the unit. The test for a
 * joining "and" is shared with the clause splitter in interpret.cpp, so both must agree on where a
 * number ends. Nothing is kept between calls.
 */
#include "intent/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "intent/unit_words.h"

namespace telmor {
namespace {

double read_number_text(std::string_view text) {
  // std::from_chars does not accept a leading "+". A text it cannot convert leaves the value at 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// No number is said in more words; the cap keeps a scan of every position of a long phrase
// linear in its length.
constexpr std::size_t kMostNumberWords = 32;

struct WordsRead {
  double value = 0;
  std::size_t used = 0;
};

bool is_multiplier(std::string_view lower) { return lower == "hundred" || lower == "thousand" || lower == "million"; }

// The digits of the words after "point", each a number word below ten.
std::optional<WordsRead> read_point(Words words, std::size_t start, std::size_t point, double whole) {
  std::string digits;
  std::size_t at = point + 1;
  for (; at < words.size() && at - start < kMostNumberWords; ++at) {
    const std::optional<double> digit = small_number_word(words[at].lower);
    // Only single digits can follow "point", so "ten" or any other word ends the decimals. "two
    // point two five" collects "25" and gives 2.25.
    if (!digit || *digit >= 10) break;
    digits += static_cast<char>('0' + static_cast<int>(*digit));
  }
  // With no digit after it, "point" is not part of the number and is left out of the count.
  if (digits.empty()) return WordsRead{whole, point - start};
  return WordsRead{whole + read_number_text("0." + digits), at - start};
}

// The group collects the part below the next "thousand" or "million", and the total holds the
// parts already closed. "two hundred five thousand three" goes 2, 200, 205, then total 205000 and
// group 3, giving 205003. The start must be a valid position, which words_to_number checks.
std::optional<WordsRead> read_number_words(Words words, std::size_t start) {
  double total = 0;
  double group = 0;
  bool named = false;
  std::size_t at = start;
  if (words[start].lower == "a" && start + 1 < words.size() && is_multiplier(words[start + 1].lower)) {
    group = 1;  // "a hundred"
    at = start + 1;
  }
  for (; at < words.size() && at - start < kMostNumberWords; ++at) {
    const std::string& word = words[at].lower;
    if (const std::optional<double> value = small_number_word(word)) {
      group += *value;
      named = true;
      continue;
    }
    // A multiplier needs something to multiply, so "hundred" alone is not a number; "a hundred"
    // passes because its group starts at 1.
    const bool open_group = group > 0 || named;
    if (word == "hundred" && open_group) {
      group *= 100;
      continue;
    }
    if ((word == "thousand" || word == "million") && open_group) {
      total += group * (word == "thousand" ? 1000.0 : 1000000.0);
      group = 0;
      continue;
    }
    if (word == "half") {
      // "one half" has already counted "one" in the group, so the value is replaced by 0.5 rather
      // than added to. For "a half" the scan starts at "half" and looks back at the "a".
      if (at > 0 && (words[at - 1].lower == "one" || words[at - 1].lower == "a")) return WordsRead{0.5, at - start + 1};
      // In "half a second" the article is taken too, so that the unit lookup starts at "second".
      if (at == start && at + 1 < words.size() && is_article(words[at + 1].lower)) return WordsRead{0.5, 2};
      break;
    }
    if (word == "point" && named) return read_point(words, start, at, total + group);
    if (word == "and" && at > start && joins_spoken_number(words, at)) continue;
    break;
  }
  // The flag lets "zero" count as a number although both sums are 0.
  if (named || group > 0 || total > 0) return WordsRead{total + group, at - start};
  return std::nullopt;
}

// Keeps the digits of a fixed or mantissa text up to its last non-zero decimal.
void drop_trailing_zeros(std::string& text) {
  // Without a point the zeros are whole digits: "100" must stay as it is, while "2.500" becomes
  // "2.5" and "3.000" becomes "3".
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

}  // namespace

// Looks at two words before the "and" and one after it. "two hundred and twenty" joins, but in
// "two hundred and speed" the next word is no number, so the "and" separates clauses.
bool joins_spoken_number(Words words, std::size_t at) {
  if (at < 2 || at + 1 >= words.size() || words[at].lower != "and") return false;
  const std::string& multiplier = words[at - 1].lower;
  const std::string& before = words[at - 2].lower;
  const std::optional<double> after = small_number_word(words[at + 1].lower);
  return is_multiplier(multiplier) && (small_number_word(before) || before == "a") && after && *after < 100;
}

std::optional<SpokenNumber> words_to_number(Words words, std::size_t start) {
  if (start >= words.size()) return std::nullopt;
  SpokenNumber number;
  const PhraseWord& first = words[start];
  if (is_number_text(first.lower)) {
    number.value = read_number_text(first.lower);
    // Digits keep the text as typed, apart from a leading "+", so "2.50" is not shortened to
    // "2.5". Only numbers said in words go through format_spoken_number.
    std::string_view text = first.raw;
    while (!text.empty() && text.front() == '+') text.remove_prefix(1);
    number.text = std::string(text);
    number.used = 1;
  } else {
    const std::optional<WordsRead> read = read_number_words(words, start);
    if (!read) return std::nullopt;
    number.value = read->value;
    number.used = read->used;
    number.text = format_spoken_number(read->value);
  }
  if (auto unit = unit_from_words(words, start + number.used)) {
    number.unit = std::move(unit->unit);
    number.used += unit->used;
  }
  return number;
}

std::string format_spoken_number(double x) {
  if (x == 0 || !std::isfinite(x)) return "0";
  const double magnitude = std::fabs(x);
  char buffer[64];
  if (magnitude >= 0.0001 && magnitude < 1000000000.0) {
    // The decimals shrink as the whole part grows: 1234.5678 has log10 of about 3.09, so 5 - 3 = 2
    // decimals and "1234.57". From 1000000 up the clamp gives none, and all the whole digits are
    // written.
    const int decimals = std::clamp(5 - static_cast<int>(std::floor(std::log10(magnitude))), 0, 12);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    std::string text = buffer;
    drop_trailing_zeros(text);
    return text == "-0" ? "0" : text;
  }
  std::snprintf(buffer, sizeof buffer, "%.5e", x);
  const std::string written = buffer;
  const std::size_t e = written.find('e');
  std::string mantissa = written.substr(0, e);
  drop_trailing_zeros(mantissa);
  // Reading the exponent as an integer drops the plus sign and the leading zero that printf
  // writes, so "e+10" becomes "e10" and "e-05" becomes "e-5".
  const int exponent = std::atoi(written.c_str() + e + 1);
  return mantissa + "e" + std::to_string(exponent);
}

}  // namespace telmor
