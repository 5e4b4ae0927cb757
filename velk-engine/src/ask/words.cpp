// Word normalisation and content words.
#include "ask/words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>

#include "ask/tokens.h"
#include "velk/text.h"

namespace velk {

constexpr std::array<std::string_view, 110> stop_words{
    "a",        "an",      "the",      "of",       "in",     "on",      "at",    "to",       "for",     "and",
    "or",       "is",      "are",      "was",      "were",   "be",      "been",  "by",       "with",    "from",
    "as",       "that",    "this",     "these",    "those",  "it",      "its",   "what",     "which",   "who",
    "whom",     "find",    "compute",  "calculate", "determine", "given", "give", "using",   "use",     "how",
    "does",     "do",      "if",       "when",     "where",  "there",   "then",  "than",     "into",    "per",
    "has",      "have",    "had",      "will",     "would",  "can",     "could", "should",   "must",    "we",
    "you",      "your",    "our",      "i",        "me",     "my",      "they",  "their",    "he",      "she",
    "his",      "her",     "them",     "so",       "such",   "each",    "any",   "all",      "some",    "about",
    "after",    "before",  "over",     "under",    "between", "through", "during", "out",    "up",      "down",
    "off",      "not",     "no",       "only",     "also",   "very",    "just",  "please",   "evaluate", "obtain",
    "get",      "whats",   "what's",   "let",      "suppose", "assume", "consider", "value", "result",  "answer",
};

namespace {

// Asked for every word of every text the reader indexes: a hash lookup, not a search.
const std::unordered_set<std::string_view>& stop_word_set() {
  static const std::unordered_set<std::string_view> words(stop_words.begin(), stop_words.end());
  return words;
}

// A longer word is no stop word, and needs no lookup.
constexpr std::size_t kLongestStopWord = [] {
  std::size_t longest = 0;
  for (std::string_view word : stop_words) longest = std::max(longest, word.size());
  return longest;
}();

// Per length, the first bytes of the stop words of that length (bit b % 64 of the byte b): most
// words of a text fail this test and need no hash.
using FirstBytes = std::array<std::uint64_t, kLongestStopWord + 1>;
constexpr FirstBytes kStopWordFirstBytes = [] {
  FirstBytes bits{};
  for (std::string_view word : stop_words) {
    bits[word.size()] |= std::uint64_t{1} << (static_cast<unsigned char>(word[0]) % 64);
  }
  return bits;
}();

struct GreekName {
  char32_t letter;
  std::string_view name;
};

constexpr std::array<GreekName, 12> kGreekNames{{
    {0x03B1, "alpha"},
    {0x03B2, "beta"},
    {0x03B4, "delta"},
    {0x0394, "delta"},
    {0x03B8, "theta"},
    {0x03BB, "lambda"},
    {0x03BC, "mu"},
    {0x00B5, "mu"},
    {0x03C0, "pi"},
    {0x03C1, "rho"},
    {0x03C3, "sigma"},
    {0x03C9, "omega"},
}};

std::optional<std::string_view> greek_name(std::string_view word) {
  // Every letter named is outside ASCII.
  if (word.empty() || static_cast<unsigned char>(word[0]) < 0x80) return std::nullopt;
  std::size_t pos = 0;
  const char32_t c = next_code_point(word, pos);
  if (pos != word.size()) return std::nullopt;
  for (const GreekName& g : kGreekNames) {
    if (g.letter == c) return g.name;
  }
  return std::nullopt;
}

}  // namespace

bool is_stop_word(std::string_view word) {
  if (word.empty() || word.size() > kLongestStopWord) return false;
  const unsigned first = static_cast<unsigned char>(word[0]) % 64;
  if ((kStopWordFirstBytes[word.size()] >> first & 1) == 0) return false;
  return stop_word_set().count(word) > 0;
}

namespace {

// Words the plural rule below would cut wrongly: "times" is a word of its own, not a plural of
// "time"; "lenses" must meet "lens", which the rule makes "len".
struct IrregularWord {
  std::string_view word;
  std::string_view normal;
};
constexpr IrregularWord kIrregularWords[] = {{"times", "times"}, {"lenses", "len"}};

}  // namespace

std::string normalize_word(std::string_view word) {
  for (const IrregularWord& irregular : kIrregularWords) {
    if (word == irregular.word) return std::string(irregular.normal);
  }
  if (std::optional<std::string_view> name = greek_name(word)) word = *name;
  // Every rule below cuts a last "s": a word without one is counted no further.
  if (word.empty() || word.back() != 's') return std::string(word);
  const std::size_t length = code_point_count(word);
  if (length < 4) return std::string(word);
  if (length > 4 && ends_with(word, "ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
  // "pushes", "reaches": the "es" after "sh" or "ch" goes with the "s".
  if (length > 5 && (ends_with(word, "shes") || ends_with(word, "ches"))) return std::string(word.substr(0, word.size() - 2));
  if (ends_with(word, "s") && !ends_with(word, "ss") && !ends_with(word, "us") && !ends_with(word, "is")) {
    return std::string(word.substr(0, word.size() - 1));
  }
  return std::string(word);
}

std::string without_apostrophes(std::string_view word) {
  std::string out(word);
  std::erase(out, '\'');
  return out;
}

std::vector<std::string> text_words(std::string_view text) {
  const std::vector<QuestionToken> tokens = tokenize_question(text);
  std::vector<std::string> out;
  out.reserve(tokens.size());
  std::string spelled;
  for (const QuestionToken& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    // Most words have no apostrophe, and are read as they are.
    std::string_view w = token.lower;
    if (w.find('\'') != std::string_view::npos) w = spelled = without_apostrophes(w);
    std::string n = normalize_word(w);
    if (!is_stop_word(w) && !is_stop_word(n)) out.push_back(std::move(n));
    if (w.find('-') == std::string::npos) continue;
    for (const std::string_view piece : nonempty_pieces(w, '-')) {
      if (!is_stop_word(piece)) out.push_back(normalize_word(piece));
    }
  }
  return out;
}

namespace {

std::vector<std::string_view> pieces(std::string_view text, char separator, bool keep_empty) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t cut = text.find(separator);
    if (std::string_view piece = text.substr(0, cut); keep_empty || !piece.empty()) out.push_back(piece);
    if (cut == std::string_view::npos) return out;
    text.remove_prefix(cut + 1);
  }
}

}  // namespace

std::vector<std::string_view> text_pieces(std::string_view text, char separator) {
  return pieces(text, separator, true);
}

std::vector<std::string_view> nonempty_pieces(std::string_view text, char separator) {
  return pieces(text, separator, false);
}

std::string join(std::span<const std::string> items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace velk
