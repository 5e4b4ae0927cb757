#include "ask/worked_formulas.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace velk {

namespace {

// A symbol of a formula is short: "m", "mR²", "v0".
constexpr std::size_t kFormulaWordLimit = 4;
constexpr std::array<std::string_view, 8> kFormulaSigns = {"*", "/", "^", "(", ")", "+", "-", "·"};

bool symbol_is(const QuestionToken& t, std::string_view text) { return t.kind == TokenKind::Symbol && t.text == text; }

// The length of the arrow that starts at `i`, 0 when none does.
std::size_t arrow_at(const std::vector<QuestionToken>& tokens, std::size_t i) {
  if (symbol_is(tokens[i], "→") || symbol_is(tokens[i], "⇒")) return 1;
  const bool two = i + 1 < tokens.size() && symbol_is(tokens[i + 1], ">") && !tokens[i + 1].after_space;
  return two && (symbol_is(tokens[i], "-") || symbol_is(tokens[i], "=")) ? 2 : 0;
}

bool formula_part(const QuestionToken& t) {
  if (t.kind == TokenKind::Number) return true;
  if (t.kind == TokenKind::Word) return t.text.size() <= kFormulaWordLimit;
  return t.kind == TokenKind::Symbol && std::find(kFormulaSigns.begin(), kFormulaSigns.end(), t.text) != kFormulaSigns.end();
}

// Where the "symbol = formula" that ends right before `arrow` begins; none unless the formula
// holds a symbol and the same symbol is written again after the arrow.
std::optional<std::size_t> formula_start(const std::vector<QuestionToken>& tokens, std::size_t arrow, std::size_t after) {
  bool symbol = false;
  for (std::size_t j = arrow; j-- > 1;) {
    if (symbol_is(tokens[j], "=")) {
      const QuestionToken& name = tokens[j - 1];
      const bool named_again = after < tokens.size() && tokens[after].kind == TokenKind::Word && tokens[after].text == name.text;
      if (name.kind != TokenKind::Word || !symbol || !named_again || j + 1 == arrow) return std::nullopt;
      return j - 1;
    }
    if (!formula_part(tokens[j])) return std::nullopt;
    symbol = symbol || tokens[j].kind == TokenKind::Word;
  }
  return std::nullopt;
}

}  // namespace

std::vector<QuestionToken> without_worked_formulas(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::size_t length = arrow_at(tokens, i);
    if (length == 0) continue;
    const std::optional<std::size_t> start = formula_start(tokens, i, i + length);
    if (!start) continue;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(*start), tokens.begin() + static_cast<std::ptrdiff_t>(i + length));
    tokens[*start].after_space = true;
    i = *start;
  }
  return tokens;
}

}  // namespace velk
