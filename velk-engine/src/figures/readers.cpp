// Readers of input texts: truth values given to names, boolean formulas and their variables,
// and a number with its unit as the figures write it (U+2212 read as a minus).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/decimal.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kTextMaxBytes = 400;
constexpr std::size_t kMaxNames = 6;
constexpr std::array<std::string_view, 6> kTruthWords{"true", "false", "t", "f", "1", "0"};
constexpr std::array<std::string_view, 9> kOperatorWords{"or",  "and",  "not",  "xor",    "iff",
                                                         "nor", "nand", "xnor", "implies"};
constexpr std::array<char32_t, 8> kOperatorSigns{0x00AC, 0x2192, 0x2194, 0x21D2, 0x21D4, 0x2227, 0x2228, 0x2295};
constexpr std::array<std::string_view, 4> kArrowOperators{"<->", "<=>", "->", "=>"};
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";

bool ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool name_start(char c) { return ascii_alpha(c) || c == '_'; }
bool name_char(char c) { return name_start(c) || ascii_digit(c); }
bool blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool separator(char c) { return blank(c) || c == ',' || c == ';'; }

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

// An entry holds the name and the half-open byte range of its truth word. For "p=true, q:0" that
// is p with 2 to 6 and q with 10 to 11. One malformed part makes the whole text unreadable.
std::optional<std::vector<BoolAssignment>> read_bool_assignments(std::string_view text) {
  if (text.empty() || text.size() > kTextMaxBytes) return std::nullopt;
  std::vector<BoolAssignment> read;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (true) {
    while (i < n && separator(text[i])) ++i;
    if (i == n) break;
    if (!name_start(text[i])) return std::nullopt;
    const std::size_t name_begin = i;
    while (i < n && name_char(text[i])) ++i;
    const std::string name(text.substr(name_begin, i - name_begin));
    while (i < n && blank(text[i])) ++i;
    if (i == n || (text[i] != '=' && text[i] != ':')) return std::nullopt;
    ++i;
    while (i < n && blank(text[i])) ++i;
    const std::size_t word_begin = i;
    while (i < n && (ascii_alpha(text[i]) || ascii_digit(text[i]))) ++i;
    // The word is the longest run of letters and digits, so "p=10" or "p=truex" is refused as a
    // whole instead of being read as 1 or true. Case is ignored here, though not in names.
    if (i == word_begin || !one_of(kTruthWords, lower_ascii(text.substr(word_begin, i - word_begin)))) {
      return std::nullopt;
    }
    const bool repeated =
        std::any_of(read.begin(), read.end(), [&](const BoolAssignment& a) { return a.name == name; });
    // A name given twice would leave its value unclear, so it ends the reading, as does a seventh
    // name.
    if (repeated || read.size() == kMaxNames) return std::nullopt;
    read.push_back({name, word_begin, i});
  }
  if (read.empty()) return std::nullopt;
  return read;
}

// Splits the text into tokens and counts operators; it does not check that they form a valid
// expression. For "a & b | a" it finds two operators, three occurrences with their byte ranges,
// and the sorted variables a and b.
std::optional<FormulaReading> formula_variables(std::string_view text) {
  if (text.size() > kTextMaxBytes) return std::nullopt;
  FormulaReading reading;
  std::size_t operators = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    std::size_t next = i;
    const char32_t cp = next_code_point(text, next);
    if (is_unicode_space(cp) || c == '(' || c == ')') {
      i = next;
      continue;
    }
    if (c == '!' || c == '&' || c == '^' || c == '|' || c == '~' ||
        std::find(kOperatorSigns.begin(), kOperatorSigns.end(), cp) != kOperatorSigns.end()) {
      ++operators;
      i = next;
      continue;
    }
    if (c == '-' || c == '=' || c == '<') {
      const auto arrow = std::find_if(kArrowOperators.begin(), kArrowOperators.end(),
                                      [&](std::string_view op) { return text.substr(i).starts_with(op); });
      // A lone "-", "=" or "<" is no logical operator, so "a = b" is not taken for a formula.
      if (arrow == kArrowOperators.end()) return std::nullopt;
      ++operators;
      i += arrow->size();
      continue;
    }
    if (c == '0' || c == '1') {
      // A 0 or 1 followed by a dot, letter or digit, as in "0.5", "10" or "1x", is not a constant
      // and ends the reading.
      if (i + 1 < text.size() && (text[i + 1] == '.' || ascii_alpha(text[i + 1]) || ascii_digit(text[i + 1]))) {
        return std::nullopt;
      }
      ++i;  // a constant
      continue;
    }
    if (name_start(c)) {
      const std::size_t begin = i;
      while (i < text.size() && name_char(text[i])) ++i;
      const std::string word(text.substr(begin, i - begin));
      const std::string lower = lower_ascii(word);
      // Operator words and true or false match in any case, but a variable keeps its spelling, so
      // A and a are two variables.
      if (one_of(kOperatorWords, lower)) {
        ++operators;
      } else if (lower != "true" && lower != "false") {
        reading.occurrences.push_back({begin, i, word});
      }
      continue;
    }
    return std::nullopt;
  }
  for (const FormulaOccurrence& occurrence : reading.occurrences) reading.variables.push_back(occurrence.name);
  std::sort(reading.variables.begin(), reading.variables.end());
  reading.variables.erase(std::unique(reading.variables.begin(), reading.variables.end()), reading.variables.end());
  // Without the operator test a single word such as "rain" would pass as a formula.
  if (operators == 0 || reading.variables.empty() || reading.variables.size() > kMaxNames) return std::nullopt;
  return reading;
}

std::optional<FigureNumber> parse_figure_number(std::string_view raw) {
  const std::string_view trimmed = trim_unicode(raw);
  std::string text;
  text.reserve(trimmed.size());
  for (std::size_t at = 0; at < trimmed.size();) {
    // Replaced through the whole text before scanning, so a minus inside the unit becomes ASCII
    // too.
    if (trimmed.substr(at).starts_with(kUnicodeMinus)) {
      text += '-';
      at += kUnicodeMinus.size();
    } else {
      text += trimmed[at++];
    }
  }
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t run_begin = i;
  bool digit = false;
  // Takes digits and dots without judging them; "1.2.3" goes on whole to parse_decimal. A run of
  // dots alone fails the digit test.
  while (i < text.size() && (ascii_digit(text[i]) || text[i] == '.')) {
    digit = digit || ascii_digit(text[i]);
    ++i;
  }
  if (i == run_begin || !digit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is taken only if a digit follows the e and its optional sign. "2e3 m" gives
    // 2000 and "m", while in "5eV" the look-ahead is dropped and "eV" stays as the unit.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && ascii_digit(text[j])) {
      while (j < text.size() && ascii_digit(text[j])) ++j;
      i = j;
    }
  }
  std::string_view number(text.data(), i);
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  const std::optional<double> value = parse_decimal(number);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const std::string unit(trim_unicode(std::string_view(text).substr(i)));
  // A rest that begins like an expression, as in "5*3" or "1/2", is not a unit. Just its first
  // character is tested, so "5 m/s" passes.
  if (!unit.empty() && std::string_view("(*+-/^").find(unit[0]) != std::string_view::npos) return std::nullopt;
  return FigureNumber{*value, unit};
}

}  // namespace velk
