// Number words.
//
//   pieces     the words from a token on, hyphenated words cut at their hyphens
//   cardinal   "forty", "four hundred and forty", "twelve hundred", "a thousand"
//   tails      "point five", "and a half", "and three quarters"
//   rewrite    the words become a Number where a unit follows them
#include "ask/number_words.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/decimal.h"
#include "velk/text.h"

namespace velk {
namespace {

struct NumberWord {
  std::string_view word;
  int value;
};

constexpr std::array<NumberWord, 21> kOnes{{{"zero", 0},     {"nought", 0},   {"one", 1},       {"two", 2},      {"three", 3},
                                            {"four", 4},     {"five", 5},     {"six", 6},       {"seven", 7},    {"eight", 8},
                                            {"nine", 9},     {"ten", 10},     {"eleven", 11},   {"twelve", 12},  {"thirteen", 13},
                                            {"fourteen", 14}, {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18},
                                            {"nineteen", 19}}};

constexpr std::array<NumberWord, 8> kTens{{{"twenty", 20},
                                           {"thirty", 30},
                                           {"forty", 40},
                                           {"fifty", 50},
                                           {"sixty", 60},
                                           {"seventy", 70},
                                           {"eighty", 80},
                                           {"ninety", 90}}};

constexpr std::array<NumberWord, 3> kScales{{{"thousand", 1000}, {"million", 1000000}, {"hundred", 100}}};

// Digits read out after "point": "one point five", "nought point oh two".
constexpr std::array<NumberWord, 12> kDigits{{{"zero", 0},
                                              {"nought", 0},
                                              {"oh", 0},
                                              {"one", 1},
                                              {"two", 2},
                                              {"three", 3},
                                              {"four", 4},
                                              {"five", 5},
                                              {"six", 6},
                                              {"seven", 7},
                                              {"eight", 8},
                                              {"nine", 9}}};

// A part of one after "and": "two and a half", "one and a quarter", "one and three quarters".
struct FractionWords {
  std::string_view count;
  std::string_view part;
  std::string_view decimals;
};

constexpr std::array<FractionWords, 5> kFractions{{{"a", "half", "5"},
                                                   {"one", "half", "5"},
                                                   {"a", "quarter", "25"},
                                                   {"one", "quarter", "25"},
                                                   {"three", "quarters", "75"}}};

// Units that also name things counted: "four feet" of an animal, "two bar magnets", "five pm".
constexpr std::array<std::string_view, 6> kCountedUnitWords{"feet", "foot", "bar", "pm", "us", "cd"};

template <std::size_t N>
std::optional<int> value_of(const std::array<NumberWord, N>& words, std::string_view word) {
  for (const NumberWord& w : words) {
    if (w.word == word) return w.value;
  }
  return std::nullopt;
}

// ---- pieces ----

struct Piece {
  std::string_view word;
  std::size_t token = 0;  // the token it is of
  std::size_t end = 0;    // where in that token's text it ends
};

constexpr std::size_t kPieceLimit = 16;

// A word whose offsets in its lower text are those in its text: the pieces cut the text too.
bool cuts_as_lower(const QuestionToken& t) { return t.kind == TokenKind::Word && t.text.size() == t.lower.size(); }

std::vector<Piece> pieces_from(const std::vector<QuestionToken>& tokens, std::size_t start) {
  std::vector<Piece> pieces;
  for (std::size_t i = start; i < tokens.size() && cuts_as_lower(tokens[i]) && pieces.size() < kPieceLimit; ++i) {
    const std::string_view lower = tokens[i].lower;
    std::size_t from = 0;
    for (const std::string_view piece : text_pieces(lower, '-')) {
      from += piece.size();
      pieces.push_back(Piece{piece, i, from});
      ++from;
    }
  }
  return pieces;
}

// ---- cardinal ----

enum class Last { None, Ones, Teens, Tens, Hundred, Scale, And };

bool is_cardinal_word(std::string_view word) {
  return value_of(kOnes, word).has_value() || value_of(kTens, word).has_value() || value_of(kScales, word).has_value();
}

// The word at `i` may open a value in words: a number word, "half", "quarter", or "a" before
// "hundred" or "quarter". Asked of every word before any pieces are cut.
bool may_open_number(const std::vector<QuestionToken>& tokens, std::size_t i) {
  const std::string_view lower = tokens[i].lower;
  const std::string_view first = lower.substr(0, lower.find('-'));
  if (first == "half" || first == "quarter" || is_cardinal_word(first)) return true;
  if (first != "a" || lower.size() != 1 || i + 1 >= tokens.size()) return false;
  const std::string_view next = tokens[i + 1].lower;
  return next == "quarter" || value_of(kScales, next.substr(0, next.find('-'))).has_value();
}

class CardinalReader {
 public:
  // Takes the word if it goes on the number read so far.
  bool take(std::string_view word, std::string_view next) {
    if (const std::optional<int> n = value_of(kOnes, word)) return take_ones(*n);
    if (const std::optional<int> n = value_of(kTens, word)) return take_tens(*n);
    if (const std::optional<int> n = value_of(kScales, word)) return take_scale(*n);
    // "four hundred and forty"
    if (word == "and" && (last_ == Last::Hundred || last_ == Last::Scale)) {
      if (!value_of(kOnes, next) && !value_of(kTens, next)) return false;
      last_ = Last::And;
      return true;
    }
    return false;
  }

  // "a hundred", "a thousand": the article as one.
  void take_article() {
    current_ = 1;
    last_ = Last::Ones;
  }

  bool read() const { return last_ != Last::None && last_ != Last::And; }
  long long value() const { return total_ + current_; }

 private:
  bool after_scale() const { return last_ == Last::None || last_ == Last::Hundred || last_ == Last::Scale || last_ == Last::And; }

  bool take_ones(int n) {
    const bool after_tens = last_ == Last::Tens && n >= 1 && n <= 9;
    if (!after_tens && !after_scale()) return false;
    if (n == 0 && last_ != Last::None) return false;
    current_ += n;
    last_ = n >= 10 ? Last::Teens : Last::Ones;
    return true;
  }

  bool take_tens(int n) {
    if (!after_scale()) return false;
    current_ += n;
    last_ = Last::Tens;
    return true;
  }

  bool take_scale(int scale) {
    if (current_ == 0 || last_ == Last::And || last_ == Last::Scale) return false;
    if (scale == 100) {
      // "twelve hundred", "four hundred": a hundred of at most 99.
      if (current_ >= 100) return false;
      current_ *= 100;
      last_ = Last::Hundred;
      return true;
    }
    if (current_ >= 1000 || (scale_ != 0 && scale >= scale_)) return false;
    total_ += current_ * scale;
    current_ = 0;
    scale_ = scale;
    last_ = Last::Scale;
    return true;
  }

  long long total_ = 0;
  long long current_ = 0;
  int scale_ = 0;
  Last last_ = Last::None;
};

// ---- tails ----

// "point five", "point two five": the digits after the point; moves p past them.
std::string point_digits(std::span<const Piece> pieces, std::size_t& p) {
  if (p + 1 >= pieces.size() || pieces[p].word != "point") return {};
  std::string digits;
  std::size_t k = p + 1;
  for (; k < pieces.size(); ++k) {
    const std::optional<int> d = value_of(kDigits, pieces[k].word);
    if (!d) break;
    digits += static_cast<char>('0' + *d);
  }
  if (!digits.empty()) p = k;
  return digits;
}

// "and a half": the decimals of the part after "and"; moves p past it.
std::string_view fraction_decimals(std::span<const Piece> pieces, std::size_t& p) {
  if (p + 2 >= pieces.size() || pieces[p].word != "and") return {};
  for (const FractionWords& f : kFractions) {
    if (pieces[p + 1].word == f.count && pieces[p + 2].word == f.part) {
      p += 3;
      return f.decimals;
    }
  }
  return {};
}

// ---- a whole reading ----

struct WordNumber {
  std::string text;        // as digits: "440", "2.5", "0.25"
  std::size_t pieces = 0;  // the pieces it takes
};

bool is_article(std::string_view word) { return word == "a" || word == "an"; }

// "half a second", "a quarter of an hour", "quarter of a turn": a part of one before its unit.
std::optional<WordNumber> part_of_one(std::span<const Piece> pieces) {
  const auto word = [&](std::size_t k) { return k < pieces.size() ? pieces[k].word : std::string_view(); };
  if (word(0) == "half" && is_article(word(1))) return WordNumber{"0.5", 2};
  const std::size_t quarter = word(0) == "a" ? 1 : 0;
  if (word(quarter) != "quarter") return std::nullopt;
  if (word(quarter + 1) == "of" && is_article(word(quarter + 2))) return WordNumber{"0.25", quarter + 3};
  if (quarter == 0) return std::nullopt;
  return WordNumber{"0.25", quarter + 1};
}

std::optional<WordNumber> word_number(std::span<const Piece> pieces) {
  if (pieces.empty()) return std::nullopt;
  if (std::optional<WordNumber> part = part_of_one(pieces)) return part;
  CardinalReader cardinal;
  std::size_t p = 0;
  if (pieces.size() >= 2 && pieces[0].word == "a" && value_of(kScales, pieces[1].word)) {
    cardinal.take_article();
    p = 1;
  } else if (!is_cardinal_word(pieces[0].word)) {
    return std::nullopt;
  }
  for (; p < pieces.size(); ++p) {
    if (!cardinal.take(pieces[p].word, p + 1 < pieces.size() ? pieces[p + 1].word : std::string_view())) break;
  }
  if (!cardinal.read()) return std::nullopt;
  std::string text = std::to_string(cardinal.value());
  if (const std::string digits = point_digits(pieces, p); !digits.empty()) {
    text += "." + digits;
  } else if (const std::string_view decimals = fraction_decimals(pieces, p); !decimals.empty()) {
    text += "." + std::string(decimals);
  } else if (p == 1 && pieces[0].word == "one") {
    // "one" alone is one of a thing, as "a" is: "one end", "in one hour", "one revolution".
    return std::nullopt;
  }
  return WordNumber{std::move(text), p};
}

// ---- rewrite ----

QuestionToken number_token(std::string text, bool after_space) {
  QuestionToken number;
  number.value = parse_decimal(text).value_or(std::nan(""));
  number.text = number.lower = std::move(text);
  number.kind = TokenKind::Number;
  number.after_space = after_space;
  return number;
}

QuestionToken joined_token(TokenKind kind, std::string text) {
  QuestionToken token;
  token.lower = kind == TokenKind::Word ? lower_unicode(text) : text;
  token.text = std::move(text);
  token.kind = kind;
  return token;
}

// The tokens with [start, last piece's token] replaced by the number; where the last piece ends
// inside a hyphenated word ("two-metre"), the rest of that word stays after a hyphen.
std::vector<QuestionToken> with_number(const std::vector<QuestionToken>& tokens, std::size_t start, const Piece& last,
                                       QuestionToken number) {
  std::vector<QuestionToken> out;
  out.reserve(tokens.size() + 2);
  out.insert(out.end(), tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(start));
  out.push_back(std::move(number));
  const QuestionToken& split = tokens[last.token];
  if (last.end < split.text.size()) {
    out.push_back(joined_token(TokenKind::Symbol, "-"));
    out.push_back(joined_token(TokenKind::Word, split.text.substr(last.end + 1)));
  }
  out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(last.token + 1), tokens.end());
  return out;
}

// A unit follows the number at `position`, one that no counted thing shares a word with.
bool unit_follows(const std::vector<QuestionToken>& tokens, std::size_t position) {
  const std::optional<StatedUnit> unit = unit_words(tokens, position);
  if (!unit || unit->token_count == 0) return false;
  std::size_t first = position + 1;
  if (tokens[first].kind == TokenKind::Symbol && tokens[first].text == "-") ++first;
  if (first >= tokens.size()) return false;
  const QuestionToken& word = tokens[first];
  return word.kind == TokenKind::Word && code_point_count(word.text) >= 2 && !listed(kCountedUnitWords, word.lower);
}

// "2 and a half hours": digits with a part of one after them in words.
std::optional<WordNumber> digits_and_part(const std::vector<QuestionToken>& tokens, std::size_t i, std::span<const Piece> pieces) {
  const QuestionToken& t = tokens[i];
  if (t.kind != TokenKind::Number || t.text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::size_t p = 0;
  const std::string_view decimals = fraction_decimals(pieces, p);
  if (decimals.empty()) return std::nullopt;
  return WordNumber{t.text + "." + std::string(decimals), p};
}

}  // namespace

std::vector<QuestionToken> with_number_words(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    const bool digits = t.kind == TokenKind::Number && i + 1 < tokens.size() && tokens[i + 1].lower == "and";
    if (!digits && (t.kind != TokenKind::Word || !may_open_number(tokens, i))) continue;
    const std::vector<Piece> pieces = pieces_from(tokens, digits ? i + 1 : i);
    const std::optional<WordNumber> number = digits ? digits_and_part(tokens, i, pieces) : word_number(pieces);
    if (!number || number->pieces == 0) continue;
    std::vector<QuestionToken> rewritten =
        with_number(tokens, i, pieces[number->pieces - 1], number_token(number->text, t.after_space));
    if (unit_follows(rewritten, i)) tokens = std::move(rewritten);
  }
  return tokens;
}

}  // namespace velk
