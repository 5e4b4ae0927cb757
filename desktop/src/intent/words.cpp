#include "intent/words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "action/arguments.h"
#include "intent/numbers.h"
#include "intent/unit_words.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
using velk::is_ascii_letter;
bool is_ascii_capital(char c) { return c >= 'A' && c <= 'Z'; }

constexpr std::array<std::pair<std::string_view, double>, 28> kNumberWords = {{
    {"zero", 0},      {"one", 1},        {"two", 2},        {"three", 3},     {"four", 4},
    {"five", 5},      {"six", 6},        {"seven", 7},      {"eight", 8},     {"nine", 9},
    {"ten", 10},      {"eleven", 11},    {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14},
    {"fifteen", 15},  {"sixteen", 16},   {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
    {"twenty", 20},   {"thirty", 30},    {"forty", 40},     {"fifty", 50},    {"sixty", 60},
    {"seventy", 70},  {"eighty", 80},    {"ninety", 90},
}};

constexpr std::array<std::pair<std::string_view, std::uint64_t>, 21> kOrdinals = {{
    {"first", 1},   {"1st", 1},   {"top", 1},     {"second", 2}, {"2nd", 2},   {"third", 3},
    {"3rd", 3},     {"fourth", 4}, {"4th", 4},    {"fifth", 5},  {"5th", 5},   {"sixth", 6},
    {"6th", 6},     {"seventh", 7}, {"7th", 7},   {"eighth", 8}, {"8th", 8},   {"ninth", 9},
    {"9th", 9},     {"tenth", 10}, {"10th", 10},
}};

constexpr std::string_view kNumberKeywords[] = {"#",      "no",     "hit",    "match",   "number",
                                                "result", "option", "figure", "reading", "suggestion"};
// After these a number may also be said in words ("figure four", "result twenty one").
constexpr std::string_view kWordNumberKeywords[] = {"figure", "result", "reading", "suggestion"};

bool is_alphanumeric_at(std::string_view text, std::size_t pos, std::size_t& next) {
  next = pos;
  return velk::is_alphanumeric(velk::next_code_point(text, next));
}

}  // namespace

PhraseWord phrase_word(std::string raw) {
  std::string lower = velk::lower_unicode(raw);
  return PhraseWord{std::move(raw), std::move(lower)};
}

std::vector<PhraseWord> phrase_words(std::initializer_list<std::string_view> raws) {
  std::vector<PhraseWord> words;
  for (std::string_view raw : raws) words.push_back(phrase_word(std::string(raw)));
  return words;
}

std::string word_stem(std::string_view text) {
  // The alphanumeric span: from the first alphanumeric character to the end of the last one.
  std::size_t begin = std::string_view::npos;
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t next = pos;
    if (is_alphanumeric_at(text, pos, next)) {
      if (begin == std::string_view::npos) begin = pos;
      end = next;
    }
    pos = next;
  }
  if (begin == std::string_view::npos) return {};
  std::string stem = velk::lower_unicode(text.substr(begin, end - begin));
  if (stem.size() > 3 && stem.back() == 's' && stem[stem.size() - 2] != 's') stem.pop_back();
  std::size_t pos = 0;
  for (int kept = 0; kept < 6 && pos < stem.size(); ++kept) velk::next_code_point(stem, pos);
  stem.resize(pos);
  return stem;
}

bool same_word(std::span<const std::string> words, std::string_view name) {
  const std::string stem = word_stem(name);
  for (const std::string& word : words) {
    if (word_stem(word) == stem) return true;
  }
  return false;
}

namespace {

// The phrase's words, read one at a time without a list.
struct PhrasePieces {
  std::string_view phrase;
  std::size_t count() const { return static_cast<std::size_t>(std::count(phrase.begin(), phrase.end(), ' ')) + 1; }
  // Whether the words from `at` on are the phrase's.
  bool match(Words words, std::size_t at) const {
    for (std::size_t start = 0;; ++at) {
      const std::size_t blank = phrase.find(' ', start);
      const std::string_view piece = phrase.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
      if (words[at].lower != piece) return false;
      if (blank == std::string_view::npos) return true;
      start = blank + 1;
    }
  }
};

}  // namespace

bool phrase_begins_words(Words words, std::string_view phrase) {
  const PhrasePieces pieces{phrase};
  return pieces.count() <= words.size() && pieces.match(words, 0);
}

std::optional<std::size_t> phrase_in_words(Words words, std::string_view phrase) {
  const PhrasePieces pieces{phrase};
  const std::size_t count = pieces.count();
  if (count > words.size()) return std::nullopt;
  for (std::size_t i = 0; i + count <= words.size(); ++i) {
    if (pieces.match(words, i)) return i;
  }
  return std::nullopt;
}

bool is_number_text(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  if (!is_ascii_digit(text.front()) && text.front() != '.') return false;
  if (text.back() == '.') return false;
  return is_decimal_syntax(text);
}

std::optional<double> small_number_word(std::string_view lower) {
  for (const auto& [word, value] : kNumberWords) {
    if (word == lower) return value;
  }
  return std::nullopt;
}

bool is_article(std::string_view lower) { return lower == "a" || lower == "an"; }

std::optional<std::uint64_t> plain_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!is_ascii_digit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

namespace {

// "2nd", "21st", "103rd": digits and an ordinal ending.
std::optional<std::uint64_t> digit_ordinal(std::string_view lower) {
  if (lower.size() < 3) return std::nullopt;
  const std::string_view ending = lower.substr(lower.size() - 2);
  if (ending != "st" && ending != "nd" && ending != "rd" && ending != "th") return std::nullopt;
  const std::string_view digits = lower.substr(0, lower.size() - 2);
  if (!is_ascii_digit(digits.front())) return std::nullopt;
  return plain_number(digits);
}

// A whole number said in words from the position ("four", "twenty one"), none for digits.
std::optional<std::uint64_t> number_in_words(Words words, std::size_t at) {
  if (!small_number_word(words[at].lower)) return std::nullopt;
  const std::optional<SpokenNumber> number = words_to_number(words, at);
  if (!number || number->value < 0 || number->value != std::floor(number->value) || number->value > 1e15) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(number->value);
}

}  // namespace

std::optional<std::uint64_t> ordinal_word(Words words, std::uint64_t total) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i].lower;
    for (const auto& [name, position] : kOrdinals) {
      if (name == word) return position;
    }
    if (const std::optional<std::uint64_t> position = digit_ordinal(word)) return position;
    if (word == "last" || word == "bottom") {
      if (total == 0) return std::nullopt;
      return total;
    }
    if (in_list(kNumberKeywords, word) && i + 1 < words.size()) {
      std::string_view next = words[i + 1].lower;
      while (!next.empty() && next.front() == '#') next.remove_prefix(1);
      if (auto number = plain_number(next)) return number;
      if (in_list(kWordNumberKeywords, word)) {
        if (auto number = number_in_words(words, i + 1)) return number;
      }
    }
    if (word.size() > 1 && word.front() == '#') {
      if (auto number = plain_number(std::string_view(word).substr(1))) return number;
    }
  }
  return std::nullopt;
}

bool is_symbol_word(Words words) {
  if (words.size() != 1) return false;
  const std::string& raw = words[0].raw;
  if (raw.size() > 6) return false;
  bool digit = false;
  bool capitals = !raw.empty();
  for (char c : raw) {
    digit = digit || is_ascii_digit(c);
    capitals = capitals && is_ascii_capital(c);
  }
  return digit || (raw.size() >= 2 && capitals);
}

bool is_symbol_shaped(std::string_view raw) {
  if (raw.empty() || raw.size() > 6 || !is_ascii_letter(raw.front())) return false;
  bool digit = false;
  int capitals = 0;
  for (char c : raw) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return false;
    digit = digit || is_ascii_digit(c);
    capitals += is_ascii_capital(c) ? 1 : 0;
  }
  return digit || (raw.size() > 1 && capitals >= 2);
}

std::vector<std::string> symbol_like_words(Words words) {
  std::vector<std::string> symbols;
  for (const PhraseWord& word : words) {
    if (is_symbol_shaped(word.raw) && !unit_from_table(word)) symbols.push_back(word.raw);
  }
  return symbols;
}

std::vector<std::string> clause_symbol_words(std::span<const std::vector<PhraseWord>> clauses) {
  std::vector<std::string> symbols;
  for (const std::vector<PhraseWord>& clause : clauses) {
    for (std::string& symbol : symbol_like_words(clause)) symbols.push_back(std::move(symbol));
  }
  return symbols;
}

Set make_set_action(std::string_view symbol, std::string value, std::optional<std::string> unit) {
  return Set{std::string(symbol), std::move(value), std::move(unit)};
}

std::string join_texts(std::span<const ScreenInput> inputs) {
  std::string text;
  for (const ScreenInput& input : inputs) {
    if (!text.empty()) text += ", ";
    text += input.symbol;
  }
  return text;
}

}  // namespace telmor
