/*
 * Removes the hemisphere letter from a latitude in two passes over the token list. The first
 * erases an "N" or "S" token that stands after a number and its angle unit; the second cuts a
 * joined "°N" token back to "°". Both change a letter only where the value ends after it.
 */
#include "ask/hemispheres.h"

#include <array>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 5> kAngleUnits = {"\u00b0", "deg", "degs", "degree", "degrees"};

bool is_hemisphere(const QuestionToken& t) { return t.kind == TokenKind::Word && (t.text == "N" || t.text == "S"); }

bool is_angle_unit(const QuestionToken& t) { return t.kind != TokenKind::Number && listed(kAngleUnits, t.lower); }

// The letter ends the value: the end, a mark, or a word that starts the rest of the sentence.
bool ends_value(const std::vector<QuestionToken>& tokens, std::size_t next) {
  if (next >= tokens.size()) return true;
  const QuestionToken& t = tokens[next];
  if (t.kind == TokenKind::Symbol) return t.text == "," || t.text == "." || t.text == "?" || t.text == ";" || t.text == ")";
  // Only a lower-case ASCII word ends the value. "of" makes a bearing, and a following "m" or "s"
  // may carry on a unit.
  return t.kind == TokenKind::Word && t.lower != "of" && t.lower != "m" && t.lower != "s" && t.text.front() >= 'a' && t.text.front() <= 'z';
}

}  // namespace

std::vector<QuestionToken> without_hemisphere_letters(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    const bool after_angle = is_angle_unit(tokens[i - 1]) && tokens[i - 2].kind == TokenKind::Number;
    if (after_angle && is_hemisphere(tokens[i]) && ends_value(tokens, i + 1)) {
      tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      // The erased slot now holds the next token, so the index steps back for the loop to read it.
      --i;
    }
  }
  // "52°N": the letter joined to the sign.
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    QuestionToken& t = tokens[i];
    if (tokens[i - 1].kind != TokenKind::Number || t.kind != TokenKind::Word) continue;
    if ((t.text == "\u00b0N" || t.text == "\u00b0S") && ends_value(tokens, i + 1)) t.text = t.lower = "\u00b0";
  }
  return tokens;
}

}  // namespace velk
