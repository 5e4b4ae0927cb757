#include "ask/story_sizes.h"

#include <array>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 4> kSizeWords = {"long", "wide", "across", "broad"};
// Words that join the sides of one rectangle.
constexpr std::array<std::string_view, 4> kSideJoins = {"and", "by", "x", "\u00d7"};

bool is_length(const StatedUnit& unit) {
  Dimension length;
  length.exponents[kLength] = Rational{1, 1};
  return unit.unit.dimension == length;
}

bool joins_sides(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind != TokenKind::Number && listed(kSideJoins, tokens[i].lower);
}

// The number of tokens of the size at `i` (number and unit); 0 when it is none.
std::size_t size_length(std::span<const QuestionToken> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Number) return 0;
  const std::optional<StatedUnit> unit = unit_words(tokens, i);
  if (!unit || unit->token_count == 0 || !is_length(*unit)) return 0;
  const std::size_t word = i + 1 + unit->token_count;
  if (word >= tokens.size() || tokens[word].kind != TokenKind::Word || !listed(kSizeWords, tokens[word].lower)) return 0;
  if (joins_sides(tokens, word + 1) || (i > 0 && joins_sides(tokens, i - 1))) return 0;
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
    out.sizes.push_back(tokens[i].text + " " + unit_words(tokens, i)->text);
    i += n - 1;
  }
  return out;
}

}  // namespace velk
