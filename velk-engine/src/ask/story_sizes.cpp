#include "ask/story_sizes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ask/index.h"
#include "ask/values.h"
#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 4> kExtentWords = {"long", "wide", "across", "broad"};
// Words that join the sides of one rectangle.
constexpr std::array<std::string_view, 4> kSideJoins = {"and", "by", "x", "\u00d7"};

bool is_length(const StatedUnit& unit) {
  Dimension length;
  length.exponents[kLength] = Rational{1, 1};
  return unit.unit.dimension == length;
}

// Words that state a size of the subject before them: "the barge is 85 m long".
constexpr std::array<std::string_view, 4> kLinkVerbs = {"is", "are", "was", "were"};
// Words that open a noun a size stands before: "a 2 m long shelf".
constexpr std::array<std::string_view, 6> kDeterminers = {"a", "an", "the", "its", "his", "her"};

// Things whose length is the physics wherever they stand: what holds, guides or carries a body
// or a wave, a current or a field.
constexpr std::array<std::string_view, 36> kLengthBearers = {
    "string",  "strings", "wire",  "wires",    "cord",   "rope",   "thread", "cable",   "chain",
    "spring",  "rod",     "rods",  "bar",      "beam",   "pendulum", "arm",  "arms",    "tube",
    "column",  "solenoid", "coil", "track",    "path",   "slope",  "incline", "runway", "road",
    "lever",   "pole",    "stick", "plank",    "board",  "ladder", "conductor", "loop", "segment"};

bool is_word_at(std::span<const QuestionToken> tokens, std::size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word; }

// The position of the noun the size at `number` is of, its size word at `word`: the subject of
// "the pipe is 60 cm long", the noun after "a 2 m long shelf", else the one before "a housing 1.2 m across".
std::optional<std::size_t> sized_noun(std::span<const QuestionToken> tokens, std::size_t number, std::size_t word) {
  if (number == 0 || !is_word_at(tokens, number - 1)) return std::nullopt;
  const std::string_view before = tokens[number - 1].lower;
  if (listed(kLinkVerbs, before)) {
    if (number < 2 || !is_word_at(tokens, number - 2)) return std::nullopt;
    // "the plate, which is 30 cm wide": the noun before "which".
    const bool relative = tokens[number - 2].lower == "which" || tokens[number - 2].lower == "that";
    if (!relative) return number - 2;
    if (number >= 4 && tokens[number - 3].text == "," && is_word_at(tokens, number - 4)) return number - 4;
    if (number >= 3 && is_word_at(tokens, number - 3)) return number - 3;
    return std::nullopt;
  }
  if (listed(kDeterminers, before)) {
    if (is_word_at(tokens, word + 1)) return word + 1;
    return std::nullopt;
  }
  return number - 1;
}

// "5 m long and 2 m wide", "3 m by 4 m": a join between two lengths.
bool joins_sides(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i >= tokens.size() || tokens[i].kind == TokenKind::Number || !listed(kSideJoins, tokens[i].lower)) return false;
  return tokens[i].lower != "and" || (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number);
}

// The number of tokens of the size at `i` (number and unit); 0 when it is none.
std::size_t size_length(std::span<const QuestionToken> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Number) return 0;
  const std::optional<StatedUnit> unit = unit_words(tokens, i);
  if (!unit || unit->token_count == 0 || !is_length(*unit)) return 0;
  const std::size_t word = i + 1 + unit->token_count;
  if (word >= tokens.size() || tokens[word].kind != TokenKind::Word || !listed(kExtentWords, tokens[word].lower)) return 0;
  if (joins_sides(tokens, word + 1) || (i > 0 && joins_sides(tokens, i - 1))) return 0;
  const std::optional<std::size_t> noun = sized_noun(tokens, i, word);
  if (!noun || listed(kLengthBearers, tokens[*noun].lower)) return 0;
  return 1 + unit->token_count;
}

}  // namespace

StorySizes without_story_sizes(std::span<const QuestionToken> tokens) {
  StorySizes out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t n = size_length(tokens, i);
    if (n == 0) {
      out.tokens.push_back(tokens[i]);
      continue;
    }
    const std::size_t word = i + n;
    out.sizes.push_back(tokens[i].text + " " + unit_words(tokens, i)->text);
    out.nouns.push_back(normalize_word(tokens[*sized_noun(tokens, i, word)].lower));
    i += n - 1;
  }
  return out;
}

bool names_a_sized_thing(const StorySizes& sizes, const CapabilityEntry& entry) {
  return std::any_of(sizes.nouns.begin(), sizes.nouns.end(), [&](const std::string& noun) {
    return std::any_of(entry.fields.begin(), entry.fields.end(), [&](const WeightedField& f) { return f.contains(noun); });
  });
}

}  // namespace velk
