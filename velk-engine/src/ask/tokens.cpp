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

void append_normalised(std::u32string& out, char32_t c) {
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

std::u32string normalised_characters(std::string_view text) {
  std::u32string out;
  out.reserve(std::min(text.size(), 2 * kQuestionCharLimit));
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < text.size() && count < kQuestionCharLimit; ++count) {
    if (const auto byte = static_cast<unsigned char>(text[pos]); byte < 0x80) {
      out += static_cast<char32_t>(byte);
      ++pos;
      continue;
    }
    append_normalised(out, next_code_point(text, pos));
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
    while (is_ascii_digit(at(i))) ++i;
    if (at(i) == '.' && is_ascii_digit(at(i + 1))) {
      ++i;
      while (is_ascii_digit(at(i))) ++i;
    }
    if (at(i) == 'e' || at(i) == 'E') {
      std::size_t e = i + 1;
      if (at(e) == '+' || at(e) == '-') ++e;
      if (is_ascii_digit(at(e))) {
        while (is_ascii_digit(at(e))) ++e;
        if (!(e < s_.size() && is_letter(s_[e]))) i = e;
      }
    }
    add(TokenKind::Number, k_, i, after_space);
    tokens_.back().value = parse_decimal(tokens_.back().text).value_or(std::nan(""));
    k_ = i;
    return true;
  }

  bool word(bool after_space) {
    if (!is_letter(s_[k_]) && s_[k_] != '_') return false;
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
    add(TokenKind::Word, k_, i, after_space);
    k_ = i;
    return true;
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
  if (is_plain_words(text)) return plain_word_tokens(text);
  const std::string_view read = text.substr(0, kQuestionCharLimit);
  if (is_ascii_text(read)) return Scanner<char>(read).run();
  const std::u32string chars = normalised_characters(text);
  return Scanner<char32_t>(chars).run();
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
