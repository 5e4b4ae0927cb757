// Number words.
//
//   pieces     the words from a token on, hyphenated words cut at their hyphens
//   cardinal   "forty", "four hundred and forty", "twelve hundred", "a thousand"
//   tails      "point five", "and a half", "and three quarters", "times ten to the minus six"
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

// The word at `i` may open a value in words: a number word, "half", "quarter", "minus", or "a"
// before "hundred" or "quarter". Asked of every word before any pieces are cut.
bool may_open_number(const std::vector<QuestionToken>& tokens, std::size_t i) {
  const std::string_view lower = tokens[i].lower;
  const std::string_view first = lower.substr(0, lower.find('-'));
  if (first == "half" || first == "quarter" || first == "minus" || is_cardinal_word(first)) return true;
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

// A whole number read from pieces[p] on, "" where none starts there; moves p past it. "a"
// before "hundred" or "thousand" is one.
std::string cardinal_text(std::span<const Piece> pieces, std::size_t& p) {
  CardinalReader cardinal;
  std::size_t k = p;
  if (k + 1 < pieces.size() && pieces[k].word == "a" && value_of(kScales, pieces[k + 1].word)) {
    cardinal.take_article();
    ++k;
  }
  for (; k < pieces.size(); ++k) {
    if (!cardinal.take(pieces[k].word, k + 1 < pieces.size() ? pieces[k + 1].word : std::string_view())) break;
  }
  if (!cardinal.read()) return {};
  p = k;
  return std::to_string(cardinal.value());
}

// "times ten to the minus six", "times ten to the power of eight": the exponent of the power of
// ten the number is multiplied by, as "e-6"; moves p past it.
constexpr std::array<std::string_view, 4> kTimesTen{"times", "ten", "to", "the"};

std::string power_of_ten(std::span<const Piece> pieces, std::size_t& p) {
  std::size_t k = p;
  for (const std::string_view word : kTimesTen) {
    if (k >= pieces.size() || pieces[k].word != word) return {};
    ++k;
  }
  if (k < pieces.size() && pieces[k].word == "power") ++k;
  if (k < pieces.size() && pieces[k].word == "of") ++k;
  std::string exponent = "e";
  if (k < pieces.size() && (pieces[k].word == "minus" || pieces[k].word == "negative")) {
    exponent += '-';
    ++k;
  }
  const std::string digits = cardinal_text(pieces, k);
  if (digits.empty()) return {};
  p = k;
  return exponent + digits;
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
  if (word(0) == "three" && word(1) == "quarters" && word(2) == "of" && is_article(word(3))) return WordNumber{"0.75", 4};
  const std::size_t quarter = word(0) == "a" ? 1 : 0;
  if (word(quarter) != "quarter") return std::nullopt;
  if (word(quarter + 1) == "of" && is_article(word(quarter + 2))) return WordNumber{"0.25", quarter + 3};
  if (quarter == 0) return std::nullopt;
  return WordNumber{"0.25", quarter + 1};
}

// The decimals and the power of ten after a whole number, from pieces[p]; moves p past them.
std::string number_tails(std::span<const Piece> pieces, std::size_t& p) {
  std::string tails;
  if (const std::string digits = point_digits(pieces, p); !digits.empty()) {
    tails = "." + digits;
  } else if (const std::string_view decimals = fraction_decimals(pieces, p); !decimals.empty()) {
    tails = "." + std::string(decimals);
  }
  return tails + power_of_ten(pieces, p);
}

std::optional<WordNumber> word_number(std::span<const Piece> pieces) {
  if (pieces.empty()) return std::nullopt;
  // "minus forty degrees Celsius"
  if (pieces[0].word == "minus") {
    std::optional<WordNumber> negated = word_number(pieces.subspan(1));
    if (!negated) return std::nullopt;
    return WordNumber{"-" + negated->text, negated->pieces + 1};
  }
  if (std::optional<WordNumber> part = part_of_one(pieces)) return part;
  std::size_t p = 0;
  const std::string text = cardinal_text(pieces, p);
  if (text.empty()) return std::nullopt;
  const std::string tails = number_tails(pieces, p);
  // "one" alone is one of a thing, as "a" is: "one end", "in one hour", "one revolution".
  if (tails.empty() && p == 1 && pieces[0].word == "one") return std::nullopt;
  return WordNumber{text + tails, p};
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
  // "minus 5 °C", "forty %"
  if (word.kind == TokenKind::Symbol) return word.text == "\u00b0" || word.text == "%";
  return word.kind == TokenKind::Word && code_point_count(word.text) >= 2 && !listed(kCountedUnitWords, word.lower);
}

// "2 and a half hours", "3.2 times ten to the minus six coulombs": digits with a part of one or
// a power of ten after them in words.
std::optional<WordNumber> digits_and_tails(const std::vector<QuestionToken>& tokens, std::size_t i, std::span<const Piece> pieces) {
  const QuestionToken& t = tokens[i];
  if (t.kind != TokenKind::Number || t.text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  std::size_t p = 0;
  const std::string_view decimals = t.text.find('.') == std::string::npos ? fraction_decimals(pieces, p) : std::string_view();
  const std::string text = decimals.empty() ? t.text : t.text + "." + std::string(decimals);
  const std::string power = power_of_ten(pieces, p);
  if (p == 0) return std::nullopt;
  return WordNumber{text + power, p};
}

// A number written with digits that words go on: "2 and a half", "3 times ten to the six".
bool words_go_on(const std::vector<QuestionToken>& tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Number && i + 1 < tokens.size() && (tokens[i + 1].lower == "and" || tokens[i + 1].lower == "times");
}

// "to minus 5 °C": a minus in words before digits, where no number stands just before it to be
// taken from ("20 °C minus 5 °C").
bool is_worded_minus(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Word || tokens[i].lower != "minus" || i + 1 >= tokens.size()) return false;
  const QuestionToken& digits = tokens[i + 1];
  if (digits.kind != TokenKind::Number || digits.text[0] == '-' || digits.text[0] == '+') return false;
  for (std::size_t k = i; k-- > 0 && i - k <= 2;) {
    if (tokens[k].kind == TokenKind::Number) return false;
  }
  return true;
}

std::vector<QuestionToken> with_negated_digits(const std::vector<QuestionToken>& tokens, std::size_t i) {
  std::vector<QuestionToken> out = tokens;
  out[i] = number_token("-" + tokens[i + 1].text, tokens[i].after_space);
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(i + 1));
  return out;
}

}  // namespace

std::vector<QuestionToken> with_number_words(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (is_worded_minus(tokens, i)) {
      std::vector<QuestionToken> negated = with_negated_digits(tokens, i);
      if (unit_follows(negated, i)) tokens = std::move(negated);
      continue;
    }
    const bool digits = words_go_on(tokens, i);
    if (!digits && (t.kind != TokenKind::Word || !may_open_number(tokens, i))) continue;
    const std::vector<Piece> pieces = pieces_from(tokens, digits ? i + 1 : i);
    const std::optional<WordNumber> number = digits ? digits_and_tails(tokens, i, pieces) : word_number(pieces);
    if (!number || number->pieces == 0) continue;
    std::vector<QuestionToken> rewritten =
        with_number(tokens, i, pieces[number->pieces - 1], number_token(number->text, t.after_space));
    if (unit_follows(rewritten, i)) tokens = std::move(rewritten);
  }
  return tokens;
}

}  // namespace velk
