// Question tokens.
//
//   normalise   typographic characters to their plain forms (one pass, at most 2000 characters)
//   scan        words, numbers, groups and symbols over the normalised characters
//   core        leading request phrases and trailing punctuation cut off
#include "ask/tokens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>

#include "byte_scan.h"
#include "velk/decimal.h"
#include "velk/text.h"

namespace velk {
namespace {

// ---- normalise ----

struct Replacement {
  char32_t from;
  std::u32string_view to;
};

constexpr std::array<Replacement, 13> kReplacements{{
    {0x00A0, U" "},
    {0x00B7, U"*"},
    {0x00D7, U"*"},
    {0x22C5, U"*"},
    {0x2013, U"-"},
    {0x2014, U"-"},
    {0x2212, U"-"},
    {0x2018, U"'"},
    {0x2019, U"'"},
    {0x201C, U"\""},
    {0x201D, U"\""},
    {0x2264, U"<="},
    {0x2265, U">="},
}};

// Subscript digits as printed symbols write them: "m₁" is "m1", "v₀" is "v0".
constexpr char32_t kSubscriptZero = 0x2080;

// Printed fractions as decimals: "33⅓ rpm" is "33.333333333333 rpm", "½ kg" is "0.5 kg".
struct VulgarFraction {
  char32_t from;
  std::u32string_view decimals;
};

constexpr std::array<VulgarFraction, 15> kVulgarFractions{{
    {0x00BD, U".5"},  {0x00BC, U".25"}, {0x00BE, U".75"}, {0x2153, U".333333333333"}, {0x2154, U".666666666667"},
    {0x2155, U".2"},  {0x2156, U".4"},  {0x2157, U".6"},  {0x2158, U".8"},           {0x2159, U".166666666667"},
    {0x215A, U".833333333333"}, {0x215B, U".125"}, {0x215C, U".375"}, {0x215D, U".625"}, {0x215E, U".875"},
}};

// A fraction after digits adds its decimals; standing alone it is a number of its own.
bool append_fraction(std::u32string& out, char32_t c) {
  const auto found = std::find_if(kVulgarFractions.begin(), kVulgarFractions.end(), [&](const VulgarFraction& f) { return f.from == c; });
  if (found == kVulgarFractions.end()) return false;
  const char32_t before = out.empty() ? U' ' : out.back();
  if (before >= U'0' && before <= U'9') {
    out += found->decimals;
    return true;
  }
  if (before < 0x80 && (is_ascii_letter(before) || before == U'_' || before == U'.')) return false;
  out += U'0';
  out += found->decimals;
  return true;
}

void append_normalised(std::u32string& out, char32_t c) {
  if (c >= kSubscriptZero && c <= kSubscriptZero + 9) {
    out += U'0' + (c - kSubscriptZero);
    return;
  }
  if (append_fraction(out, c)) return;
  if (c >= 0xA0) {
    for (const Replacement& r : kReplacements) {
      if (r.from == c) {
        out += r.to;
        return;
      }
    }
  }
  out += c;
}

// Superscript digits and signs, with the ASCII character each stands for.
struct Superscript {
  char32_t from;
  char to;
};

constexpr std::array<Superscript, 12> kSuperscripts{{
    {0x2070, '0'}, {0x00B9, '1'}, {0x00B2, '2'}, {0x00B3, '3'}, {0x2074, '4'}, {0x2075, '5'},
    {0x2076, '6'}, {0x2077, '7'}, {0x2078, '8'}, {0x2079, '9'}, {0x207A, '+'}, {0x207B, '-'},
}};

std::optional<char> superscript_character(char32_t c) {
  if (c < 0xB2) return std::nullopt;
  for (const Superscript& s : kSuperscripts) {
    if (s.from == c) return s.to;
  }
  return std::nullopt;
}

constexpr bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// A run of superscripts is an exponent, "^" and its digits: "s⁻¹" is "s^-1", "10¹⁴" is
// "10^14". A lone "²" or "³" stays as written ("m²", "(b/2m)²") unless it follows a number.
// The text ends in a number ("10"), not in a word ("v0") or a bracket.
bool ends_in_number(std::u32string_view out) {
  std::size_t k = out.size();
  while (k > 0 && is_ascii_digit(out[k - 1])) --k;
  if (k == out.size()) return false;
  return k == 0 || !(is_ascii_letter(out[k - 1]) || out[k - 1] == '_' || (out[k - 1] >= 0x80 && is_alphabetic(out[k - 1])));
}

void append_superscripts(std::u32string& out, std::string_view run) {
  const bool in_word = run.size() == 1 && (run[0] == '2' || run[0] == '3') && !ends_in_number(out);
  if (in_word || out.empty() || is_unicode_space(out.back())) {
    for (const char c : run) out += kSuperscripts[c == '+' ? 10 : c == '-' ? 11 : c - '0'].from;
    return;
  }
  out += '^';
  for (const char c : run) out += static_cast<char32_t>(c);
}

std::u32string normalised_characters(std::string_view text) {
  std::u32string out;
  out.reserve(std::min(text.size(), 2 * kQuestionCharLimit));
  std::size_t pos = 0;
  std::string superscripts;
  for (std::size_t count = 0; pos < text.size() && count < kQuestionCharLimit; ++count) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    const char32_t c = byte < 0x80 ? static_cast<char32_t>(byte) : next_code_point(text, pos);
    if (byte < 0x80) ++pos;
    if (const std::optional<char> s = superscript_character(c)) {
      superscripts += *s;
      continue;
    }
    if (!superscripts.empty()) {
      append_superscripts(out, superscripts);
      superscripts.clear();
    }
    if (c < 0x80) {
      out += c;
    } else {
      append_normalised(out, c);
    }
  }
  if (!superscripts.empty()) append_superscripts(out, superscripts);
  return out;
}

// ---- markup ----

// Text pasted from a page's maths: "$$4$$ C", "20\\text{ N}", "10\\,\\Omega", "4.7 \\mu F",
// "9.8 m/s^{2}". Dollars and braces go, a command becomes its character or its name, and
// a spacing command a blank.
struct MarkupCommand {
  std::string_view name;
  std::string_view text;
  bool joins_next = false;  // a prefix: "\\mu F" is "µF"
};

constexpr std::array<MarkupCommand, 33> kMarkupCommands{{
    {"Omega", "Ω"},   {"omega", "ω"},   {"mu", "µ", true}, {"pi", "π"},
    {"times", "×"},   {"cdot", "·"},    {"circ", "°"},     {"degree", "°"},
    {"theta", "θ"},   {"alpha", "α"},   {"beta", "β"},     {"gamma", "γ"},
    {"lambda", "λ"},  {"rho", "ρ"},     {"Delta", "Δ"},    {"delta", "δ"},
    {"sigma", "σ"},   {"tau", "τ"},     {"phi", "φ"},      {"epsilon", "ε"},
    {"varepsilon", "ε"}, {"eta", "η"},  {"approx", "≈"},   {"text", ""},
    {"mathrm", ""},        {"textrm", ""},        {"rm", ""},             {"mbox", ""},
    {"operatorname", ""},  {"left", ""},          {"right", ""},          {"displaystyle", ""},
    {"mathit", ""},
}};

bool has_markup(std::string_view text) {
  return text.find_first_of("\\$") != std::string_view::npos || text.find("^{") != std::string_view::npos ||
         text.find("_{") != std::string_view::npos;
}

std::string_view command_text(std::string_view name, bool& joins_next) {
  for (const MarkupCommand& command : kMarkupCommands) {
    if (command.name == name) {
      joins_next = command.joins_next;
      return command.text;
    }
  }
  joins_next = false;
  return name;  // "\\sin" reads as "sin"
}

// A command such as "\\text" ends right before `brace`.
bool command_before(std::string_view text, std::size_t brace) {
  std::size_t start = brace;
  while (start > 0 && is_ascii_letter(static_cast<unsigned char>(text[start - 1]))) --start;
  return start > 0 && start < brace && text[start - 1] == '\\';
}

// "costs $30": a dollar sign before a number that no later "$" closes is a price, not markup.
bool is_price_sign(std::string_view text, std::size_t i) {
  return text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
         text.find('$', i + 1) == std::string_view::npos;
}

std::string without_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Only the braces of markup go ("^{2}", "\\text{ N}"); others stay, as texts of the pack use them.
  int markup_braces = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const bool opens_markup = c == '{' && i > 0 && (text[i - 1] == '^' || text[i - 1] == '_' || command_before(text, i));
    if ((c == '$' && !is_price_sign(text, i)) || opens_markup || (c == '}' && markup_braces > 0)) {
      markup_braces += opens_markup ? 1 : c == '}' ? -1 : 0;
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && is_ascii_letter(static_cast<unsigned char>(text[end]))) ++end;
    if (end == i + 1) {
      // "\\," and the other spacing commands are blanks; "\\%" is "%".
      const char escaped = text[i + 1];
      out += std::string_view(",;:! \\").find(escaped) != std::string_view::npos ? ' ' : escaped;
      i += 2;
      continue;
    }
    bool joins_next = false;
    const std::string_view replaced = command_text(text.substr(i + 1, end - i - 1), joins_next);
    // "30^\\circ" is "30°".
    if (replaced == "°" && !out.empty() && out.back() == '^') out.pop_back();
    out += replaced;
    i = end;
    if (joins_next) {
      while (i < text.size() && text[i] == ' ') ++i;
    }
  }
  return out;
}

// ---- character classes ----

// The classes of the ASCII characters, looked up at once.
enum AsciiClass : std::uint8_t { kAsciiLetter = 1, kAsciiWordCharacter = 2 };

constexpr std::array<std::uint8_t, 0x80> kAsciiClasses = [] {
  std::array<std::uint8_t, 0x80> classes{};
  for (char32_t c = 0; c < 0x80; ++c) {
    if (is_ascii_letter(c)) classes[c] |= kAsciiLetter;
    if (is_ascii_letter(c) || is_ascii_digit(c) || c == '_') classes[c] |= kAsciiWordCharacter;
  }
  return classes;
}();

bool is_non_ascii_letter(char32_t c) { return c >= 0xAA && is_alphabetic(c); }

inline bool is_letter(char32_t c) {
  if (c < 0x80) return (kAsciiClasses[c] & kAsciiLetter) != 0;
  return is_non_ascii_letter(c);
}

bool is_non_ascii_word_character(char32_t c) { return is_non_ascii_letter(c) || (c >= 0xB2 && is_alphanumeric(c)); }

// A letter or a character of the number categories (superscripts such as "²" included).
inline bool is_word_character(char32_t c) {
  if (c < 0x80) return (kAsciiClasses[c] & kAsciiWordCharacter) != 0;
  return is_non_ascii_word_character(c);
}

bool is_number_piece_character(char32_t c) {
  return is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// ---- scan ----

// The scanner reads either the question's own bytes (an ASCII text, which normalising leaves as
// it is) or its normalised code points.
std::string utf8_text(std::string_view chars) { return std::string(chars); }

std::string utf8_text(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

bool all_ascii(std::u32string_view chars) {
  return std::all_of(chars.begin(), chars.end(), [](char32_t c) { return c < 0x80; });
}

template <class Char>
std::basic_string_view<Char> trim_spaces(std::basic_string_view<Char> s) {
  while (!s.empty() && is_unicode_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_unicode_space(s.back())) s.remove_suffix(1);
  return s;
}

// A piece of a parenthesised list: a decimal number written with digits, signs, "." and "e".
template <class Char>
bool is_group_piece(std::basic_string_view<Char> piece) {
  if (piece.empty()) return false;
  if (!std::all_of(piece.begin(), piece.end(), is_number_piece_character)) return false;
  if (std::none_of(piece.begin(), piece.end(), is_ascii_digit)) return false;
  std::string ascii(piece.begin(), piece.end());
  return parse_decimal(ascii).has_value();
}

// A sign after one of these may start a number.
bool opens_signed_number(char32_t c) {
  return c < 0x80 && std::string_view("([{,=:;<>").find(static_cast<char>(c)) != std::string_view::npos;
}

// No byte of the text is above 0x7F, tested eight at a time.
bool is_ascii_text(std::string_view text) {
  const auto high_bytes = [](std::uint64_t word) { return word & (0x80 * kEveryByte); };
  return find_marked_byte(text, 0, high_bytes, [](unsigned char byte) { return byte >= 0x80; }) == text.size();
}

template <class Char>
class Scanner {
 public:
  using Chars = std::basic_string_view<Char>;

  // A token holds at least one character, so the tokens never outgrow the first reservation.
  explicit Scanner(Chars chars) : s_(chars) { tokens_.reserve(std::min(s_.size(), kQuestionTokenLimit)); }

  std::vector<QuestionToken> run() {
    while (k_ < s_.size() && tokens_.size() < kQuestionTokenLimit) {
      if (is_unicode_space(s_[k_])) {
        ++k_;
        continue;
      }
      const bool after_space = k_ == 0 || is_unicode_space(s_[k_ - 1]);
      if (!(s_[k_] == '(' && paren_group(after_space)) && !(s_[k_] == '[' && bracket_group(after_space)) &&
          !number(after_space) && !word(after_space)) {
        add(TokenKind::Symbol, k_, k_ + 1, after_space);
        ++k_;
      }
    }
    return std::move(tokens_);
  }

 private:
  char32_t at(std::size_t i) const { return i < s_.size() ? static_cast<char32_t>(s_[i]) : 0; }

  void add(TokenKind kind, std::size_t from, std::size_t to, bool after_space) {
    // Built in place: the reservation above leaves room.
    QuestionToken& token = tokens_.emplace_back();
    const Chars chars = s_.substr(from, to - from);
    if constexpr (std::is_same_v<Char, char>) {
      // Most tokens fit the strings' own buffers, which a character at a time fills cheapest.
      for (const char c : chars) {
        token.text.push_back(c);
        token.lower.push_back(lower_ascii_char(c));
      }
    } else if (all_ascii(chars)) {
      token.text.resize(chars.size());
      token.lower.resize(chars.size());
      char* text = token.text.data();
      char* lower = token.lower.data();
      for (std::size_t i = 0; i < chars.size(); ++i) {
        const char c = static_cast<char>(chars[i]);
        text[i] = c;
        lower[i] = lower_ascii_char(c);
      }
    } else {
      token.text = utf8_text(chars);
      token.lower = lower_unicode(token.text);
    }
    token.after_space = after_space;
    token.kind = kind;
  }

  // "(1, 2.5, -3)": two or more numbers, rebuilt as "(1, 2.5, -3)".
  bool paren_group(bool after_space) {
    std::size_t j = k_ + 1;
    while (j < s_.size() && s_[j] != '(' && s_[j] != ')') ++j;
    if (j >= s_.size() || s_[j] != ')') return false;
    const Chars inside = s_.substr(k_ + 1, j - k_ - 1);
    std::vector<Chars> pieces;
    for (std::size_t from = 0;;) {
      const std::size_t comma = inside.find(Char(','), from);
      pieces.push_back(trim_spaces(inside.substr(from, comma == inside.npos ? inside.npos : comma - from)));
      if (comma == inside.npos) break;
      from = comma + 1;
    }
    if (pieces.size() < 2 || pieces.size() > kQuestionCharLimit) return false;
    if (!std::all_of(pieces.begin(), pieces.end(), is_group_piece<Char>)) return false;
    QuestionToken token;
    token.text = "(";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) token.text += ", ";
      token.text += utf8_text(pieces[i]);
    }
    token.text += ")";
    token.lower = token.text;
    token.after_space = after_space;
    token.kind = TokenKind::Group;
    tokens_.push_back(std::move(token));
    k_ = j + 1;
    return true;
  }

  // "[ ... ]" up to the matching bracket, kept as written.
  bool bracket_group(bool after_space) {
    std::size_t depth = 0;
    for (std::size_t j = k_; j < s_.size(); ++j) {
      if (s_[j] == '[') ++depth;
      if (s_[j] == ']' && --depth == 0) {
        add(TokenKind::Group, k_, j + 1, after_space);
        k_ = j + 1;
        return true;
      }
    }
    return false;
  }

  bool sign_may_start_number() const {
    if (k_ == 0) return true;
    const char32_t before = s_[k_ - 1];
    return is_unicode_space(before) || opens_signed_number(before);
  }

  bool number(bool after_space) {
    const char32_t c = s_[k_];
    const auto digit_or_point_digit = [&](std::size_t i) {
      return is_ascii_digit(at(i)) || (at(i) == '.' && is_ascii_digit(at(i + 1)));
    };
    std::size_t i = k_;
    if (c == '+' || c == '-') {
      if (!digit_or_point_digit(k_ + 1) || !sign_may_start_number()) return false;
      ++i;
    } else if (!digit_or_point_digit(k_)) {
      return false;
    }
    const std::size_t digits_start = i;
    while (is_ascii_digit(at(i))) ++i;
    const std::size_t grouped_end = thousands_end(digits_start, i);
    if (at(i) == '.' && is_ascii_digit(at(i + 1))) {
      ++i;
      while (is_ascii_digit(at(i))) ++i;
    }
    bool exponent = false;
    if (at(i) == 'e' || at(i) == 'E') {
      std::size_t e = i + 1;
      if (at(e) == '+' || at(e) == '-') ++e;
      if (is_ascii_digit(at(e))) {
        while (is_ascii_digit(at(e))) ++e;
        if (!(e < s_.size() && is_letter(s_[e]))) {
          i = e;
          exponent = true;
        }
      }
    }
    if (grouped_end > i) {
      // "1,602 x 10^-19": one digit and a comma before a power of ten are a mantissa's decimals.
      const bool mantissa = i == digits_start + 1 && at(i) == ',' && grouped_end == i + 4;
      if (std::optional<PowerOfTen> power = mantissa ? times_power_of_ten(grouped_end) : std::nullopt) {
        return scaled_number(after_space, grouped_end, *power);
      }
      return grouped_number(after_space, grouped_end);
    }
    if (!exponent) {
      if (std::optional<PowerOfTen> power = times_power_of_ten(i)) return scaled_number(after_space, i, *power);
      if (std::optional<PowerOfTen> power = power_of_ten(digits_start, i)) return scaled_number(after_space, digits_start, *power);
    }
    add(TokenKind::Number, k_, i, after_space);
    tokens_.back().value = parse_decimal(tokens_.back().text).value_or(std::nan(""));
    k_ = i;
    return true;
  }

  std::size_t skip_blanks(std::size_t i) const {
    while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t')) ++i;
    return i;
  }

  // "13,600", "12 000", "1 500 000": digit groups of three after a comma, or after one space as
  // printed pages set them (a blank, a no-break or a thin space), the same mark throughout. The end
  // of the last group, or `end` when the digits at [start, end) are not so grouped.
  static bool is_group_mark(char32_t c) { return c == ',' || c == ' ' || c == U'\u00A0' || c == U'\u2009' || c == U'\u202F'; }

  std::size_t thousands_end(std::size_t start, std::size_t end) const {
    const char32_t mark = at(end);
    if (end - start > 3 || !is_group_mark(mark)) return end;
    // "0,125" is a decimal comma: no grouped number starts with a lone zero.
    if (end - start == 1 && at(start) == '0') return end;
    // A blank-grouped number starts apart from what comes before: "2 500" but not "0.2 500".
    if (mark != ',' && start > 0 && !is_unicode_space(s_[start - 1]) && s_[start - 1] != '(' && s_[start - 1] != '=') return end;
    std::size_t i = end;
    while (at(i) == mark && is_ascii_digit(at(i + 1)) && is_ascii_digit(at(i + 2)) && is_ascii_digit(at(i + 3)) &&
           !is_ascii_digit(at(i + 4))) {
      i += 4;
    }
    if (i == end || at(i) == ',' || (at(i) == '.' && is_ascii_digit(at(i + 1)))) return end;
    // "5 100-g masses" counts masses.
    if (mark != ',' && at(i) == '-') return end;
    return mark == ',' && at(i) == '.' ? end : i;
  }

  bool grouped_number(bool after_space, std::size_t end) {
    QuestionToken& token = tokens_.emplace_back();
    for (std::size_t i = k_; i < end; ++i) {
      if (!is_group_mark(s_[i])) token.text.push_back(static_cast<char>(s_[i]));
    }
    token.lower = token.text;
    token.after_space = after_space;
    token.kind = TokenKind::Number;
    token.value = parse_decimal(token.text).value_or(std::nan(""));
    k_ = end;
    return true;
  }

  // The exponent of "10^-3" ("10**-3"): its characters and where the power ends.
  struct PowerOfTen {
    std::string exponent;
    std::size_t end = 0;
  };

  // "10" at [start, end) followed by "^" or "**" and an integer.
  std::optional<PowerOfTen> power_of_ten(std::size_t start, std::size_t end) const {
    if (end != start + 2 || at(start) != '1' || at(start + 1) != '0') return std::nullopt;
    if (start > 0 && (s_[start - 1] == '^' || is_ascii_digit(s_[start - 1]) || s_[start - 1] == '.')) return std::nullopt;
    std::size_t i = skip_blanks(end);
    if (at(i) == '^') {
      ++i;
    } else if (at(i) == '*' && at(i + 1) == '*') {
      i += 2;
    } else {
      return std::nullopt;
    }
    i = skip_blanks(i);
    PowerOfTen power;
    if (at(i) == '+' || at(i) == '-') power.exponent.push_back(static_cast<char>(at(i++)));
    if (!is_ascii_digit(at(i))) return std::nullopt;
    while (is_ascii_digit(at(i)) && power.exponent.size() < 6) power.exponent.push_back(static_cast<char>(at(i++)));
    if (is_ascii_digit(at(i)) || (at(i) == '.' && is_ascii_digit(at(i + 1)))) return std::nullopt;
    power.end = i;
    return power;
  }

  // "3 x 10^8", "2 × 10^-6", "4.5·10^11", "6.0 X 10^23", "3x10^8": the number before `end`
  // times a power of ten.
  std::optional<PowerOfTen> times_power_of_ten(std::size_t end) const {
    std::size_t i = skip_blanks(end);
    const char32_t times = at(i);
    if (times != 'x' && times != 'X' && times != '*') return std::nullopt;
    i = skip_blanks(i + 1);
    if (!is_ascii_digit(at(i))) return std::nullopt;
    std::size_t ten_end = i;
    while (is_ascii_digit(at(ten_end))) ++ten_end;
    return power_of_ten(i, ten_end);
  }

  // The mantissa at [k_, mantissa_end) times the power, as one number written "3e8"; a comma in
  // the mantissa is its decimal point.
  bool scaled_number(bool after_space, std::size_t mantissa_end, const PowerOfTen& power) {
    QuestionToken& token = tokens_.emplace_back();
    for (std::size_t i = k_; i < mantissa_end; ++i) token.text.push_back(s_[i] == ',' ? '.' : static_cast<char>(s_[i]));
    if (token.text.empty() || token.text == "+" || token.text == "-") token.text += '1';
    token.text += 'e';
    token.text += power.exponent;
    token.lower = token.text;
    token.after_space = after_space;
    token.kind = TokenKind::Number;
    token.value = parse_decimal(token.text).value_or(std::nan(""));
    k_ = power.end;
    return true;
  }

  // "p.d.", "e.m.f.", "r.m.s": single letters with points between, read as the one word of their
  // letters ("pd", "emf", "rms"). Two letters need the closing point ("m.s" may be a unit).
  std::size_t dotted_end() const {
    if (k_ > 0 && (is_word_character(s_[k_ - 1]) || s_[k_ - 1] == '.')) return 0;
    std::size_t i = k_;
    std::size_t letters = 0;
    while (at(i) < 0x80 && is_letter(at(i)) && at(i + 1) == '.') {
      ++letters;
      i += 2;
    }
    if (letters >= 2 && at(i) < 0x80 && is_letter(at(i)) && !is_word_character(at(i + 1))) return i + 1;
    if (letters < 2 || is_word_character(at(i)) || at(i) == '.') return 0;
    return i;
  }

  bool dotted_word(bool after_space) {
    const std::size_t end = dotted_end();
    if (end == 0) return false;
    QuestionToken& token = tokens_.emplace_back();
    for (std::size_t i = k_; i < end; ++i) {
      if (s_[i] == '.') continue;
      token.text.push_back(static_cast<char>(s_[i]));
      token.lower.push_back(lower_ascii_char(static_cast<char>(s_[i])));
    }
    token.after_space = after_space;
    token.kind = TokenKind::Word;
    k_ = end;
    return true;
  }

  bool word(bool after_space) {
    if (!is_letter(s_[k_]) && s_[k_] != '_') return false;
    if (dotted_word(after_space)) return true;
    std::size_t i = k_ + 1;
    while (i < s_.size()) {
      if (is_word_character(s_[i])) {
        ++i;
      } else if ((s_[i] == '-' || s_[i] == '\'') && i + 1 < s_.size() && is_letter(s_[i + 1])) {
        i += 2;
      } else {
        break;
      }
    }
    if (const std::size_t end = percent_end(i); end != 0) {
      // "38 percent", "5 per cent": the sign a number's percent is written with.
      add(TokenKind::Symbol, k_, k_ + 1, after_space);
      tokens_.back().text = tokens_.back().lower = "%";
      k_ = end;
      return true;
    }
    add(TokenKind::Word, k_, i, after_space);
    k_ = i;
    return true;
  }

  bool word_is(std::size_t from, std::size_t to, std::string_view lower) const {
    if (to - from != lower.size()) return false;
    for (std::size_t j = 0; j < lower.size(); ++j) {
      if (s_[from + j] >= 0x80 || lower_ascii_char(static_cast<char>(s_[from + j])) != lower[j]) return false;
    }
    return true;
  }

  // Where "percent" or "per cent" after a number ends, the word at [k_, end) its first; else 0.
  std::size_t percent_end(std::size_t end) const {
    if (tokens_.empty() || tokens_.back().kind != TokenKind::Number) return 0;
    if (word_is(k_, end, "percent")) return end;
    if (!word_is(k_, end, "per")) return 0;
    const std::size_t next = skip_blanks(end);
    if (next == end || !word_is(next, std::min(next + 4, s_.size()), "cent") || is_word_character(at(next + 4))) return 0;
    return next + 4;
  }

  Chars s_;
  std::size_t k_ = 0;
  std::vector<QuestionToken> tokens_;
};

// ---- core ----

struct RequestPhrase {
  std::array<std::string_view, 2> words;
  std::size_t size;
};

constexpr std::array<RequestPhrase, 19> kRequestPhrases{{
    {{"please", ""}, 1},    {{"can", "you"}, 2},   {{"could", "you"}, 2}, {{"what", "is"}, 2},
    {{"what", "are"}, 2},   {{"what's", ""}, 1},   {{"whats", ""}, 1},    {{"find", ""}, 1},
    {{"compute", ""}, 1},   {{"calculate", ""}, 1}, {{"determine", ""}, 1}, {{"evaluate", ""}, 1},
    {{"give", ""}, 1},      {{"get", ""}, 1},      {{"obtain", ""}, 1},   {{"tell", "me"}, 2},
    {{"work", "out"}, 2},   {{"me", ""}, 1},       {{"the", ""}, 1},
}};

// The first letters of the request phrases, one bit each: a word of another letter starts none.
constexpr std::uint32_t kRequestFirstLetters = [] {
  std::uint32_t letters = 0;
  for (const RequestPhrase& phrase : kRequestPhrases) letters |= std::uint32_t{1} << (phrase.words[0][0] - 'a');
  return letters;
}();

bool may_start_request(const QuestionToken& token) {
  const char first = token.lower.empty() ? '\0' : token.lower[0];
  return first >= 'a' && first <= 'z' && ((kRequestFirstLetters >> (first - 'a')) & 1) != 0;
}

bool phrase_at(std::span<const QuestionToken> tokens, std::size_t start, const RequestPhrase& phrase) {
  if (start + phrase.size >= tokens.size()) return false;  // at least one token must remain
  for (std::size_t i = 0; i < phrase.size; ++i) {
    const QuestionToken& t = tokens[start + i];
    if (t.kind != TokenKind::Word || t.lower != phrase.words[i]) return false;
  }
  return true;
}

// ---- plain words ----

std::vector<QuestionToken> plain_word_tokens(std::string_view text) {
  std::vector<QuestionToken> tokens;
  tokens.reserve(plain_word_bound(text));
  for_each_plain_word(text, [&](std::string_view word) {
    QuestionToken& token = tokens.emplace_back();
    token.text.assign(word);
    token.lower = lower_ascii(word);
    token.after_space = true;
  });
  return tokens;
}

std::vector<QuestionToken> tokenize_unmarked(std::string_view text) {
  const std::string_view read = text.substr(0, kQuestionCharLimit);
  if (is_ascii_text(read)) return Scanner<char>(read).run();
  const std::u32string chars = normalised_characters(text);
  return Scanner<char32_t>(chars).run();
}

// Words as typed in a hurry, read as their full spellings: "thru" is "through", "accel" is
// "acceleration".
struct ShortSpelling {
  std::string_view typed;
  std::string_view full;
};

constexpr std::array<ShortSpelling, 6> kShortSpellings{{{"thru", "through"},
                                                        {"thro", "through"},
                                                        {"accel", "acceleration"},
                                                        {"accn", "acceleration"},
                                                        {"freq", "frequency"},
                                                        {"temp", "temperature"}}};

bool may_be_short_spelling(const QuestionToken& token) {
  if (token.kind != TokenKind::Word || token.lower.size() < 4 || token.lower.size() > 5) return false;
  const char first = token.lower[0];
  return first == 't' || first == 'a' || first == 'f';
}

// "ang. velocity", "avg. speed": a shortened word that only ever stands before its noun, whose
// period abbreviates it and ends no sentence.
constexpr std::array<ShortSpelling, 4> kShortQualifiers{
    {{"ang", "angular"}, {"avg", "average"}, {"init", "initial"}, {"max", "maximum"}}};

bool abbreviation_period(std::span<const QuestionToken> tokens, std::size_t i) {
  return i + 2 < tokens.size() && tokens[i + 1].kind == TokenKind::Symbol && tokens[i + 1].text == "." &&
         tokens[i + 2].kind == TokenKind::Word && tokens[i + 2].after_space;
}

std::vector<QuestionToken> with_full_qualifiers(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QuestionToken& token = tokens[i];
    if (token.kind != TokenKind::Word || token.lower.size() > 4 || !abbreviation_period(tokens, i)) continue;
    const auto found = std::find_if(kShortQualifiers.begin(), kShortQualifiers.end(),
                                    [&](const ShortSpelling& s) { return s.typed == token.lower; });
    if (found == kShortQualifiers.end()) continue;
    tokens[i].text = tokens[i].lower = found->full;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
  return tokens;
}

std::vector<QuestionToken> with_full_spellings(std::vector<QuestionToken> tokens) {
  for (QuestionToken& token : tokens) {
    if (!may_be_short_spelling(token)) continue;
    for (const ShortSpelling& s : kShortSpellings) {
      if (token.lower == s.typed) token.text = token.lower = s.full;
    }
  }
  return with_full_qualifiers(std::move(tokens));
}

}  // namespace

bool is_plain_words(std::string_view text) {
  if (text.size() > kQuestionCharLimit) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || is_ascii_letter(static_cast<unsigned char>(c))) continue;
    const bool joins_letters = (c == '-' || c == '\'') && i > 0 && i + 1 < text.size() &&
                               is_ascii_letter(static_cast<unsigned char>(text[i - 1])) &&
                               is_ascii_letter(static_cast<unsigned char>(text[i + 1]));
    if (!joins_letters) return false;
  }
  return true;
}

std::vector<QuestionToken> tokenize_question(std::string_view text) {
  if (is_plain_words(text)) return with_full_spellings(plain_word_tokens(text));
  const std::string_view read = first_characters(text, kQuestionCharLimit);
  if (has_markup(read)) return with_full_spellings(tokenize_unmarked(without_markup(read)));
  return with_full_spellings(tokenize_unmarked(text));
}

TokenRange question_core(std::span<const QuestionToken> tokens) {
  TokenRange range{0, tokens.size()};
  for (bool dropped = true; dropped;) {
    dropped = false;
    if (range.start >= tokens.size() || !may_start_request(tokens[range.start])) break;
    for (const RequestPhrase& phrase : kRequestPhrases) {
      if (phrase_at(tokens, range.start, phrase)) {
        range.start += phrase.size;
        dropped = true;
        break;
      }
    }
  }
  while (range.end > range.start) {
    const QuestionToken& last = tokens[range.end - 1];
    if (last.kind != TokenKind::Symbol || (last.text != "." && last.text != "?" && last.text != "!")) break;
    --range.end;
  }
  return range;
}

}  // namespace velk
