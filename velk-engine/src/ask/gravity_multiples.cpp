// Accelerations written as multiples of gravity.
#include "ask/gravity_multiples.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "velk/num.h"

namespace velk {
namespace {

constexpr double kStandardGravity = 9.80665;

// Words before the number that make a lower-case "g" a load, not a mass: "feels 9g", "pulls 5 g".
constexpr std::array<std::string_view, 22> kLoadVerbs = {
    "feel",      "feels",     "felt",       "feeling",   "experience", "experiences", "experienced", "experiencing",
    "pull",      "pulls",     "pulled",     "pulling",   "withstand",  "withstands",  "withstood",   "sustain",
    "sustains",  "sustained", "endure",     "endures",   "endured",    "subjected"};
// Words right after "g" that make it a load: "a 4 g acceleration", "a 6 g turn".
constexpr std::array<std::string_view, 6> kLoadNouns = {"acceleration", "accelerations", "load", "loads", "turn", "force"};
// Words a few places before "of" or "at" that make the "g" after them a load: "an acceleration of
// 3 g", "accelerates at 2 g".
constexpr std::array<std::string_view, 4> kAccelerationWords = {"acceleration", "accelerates", "accelerate", "accelerating"};
constexpr std::size_t kAccelerationWordReach = 3;

bool listed(std::span<const std::string_view> words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool word_at(const std::vector<QuestionToken>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word;
}

// "of" or "at" that an acceleration word stands a few words before.
bool acceleration_link(const std::vector<QuestionToken>& tokens, std::size_t link) {
  if (!word_at(tokens, link) || (tokens[link].lower != "of" && tokens[link].lower != "at")) return false;
  for (std::size_t j = link, seen = 0; j-- > 0 && seen < kAccelerationWordReach; ++seen) {
    if (word_at(tokens, j) && listed(kAccelerationWords, tokens[j].lower)) return true;
  }
  return false;
}

// The "g" after the number at `n` names gravity.
bool names_gravity(const std::vector<QuestionToken>& tokens, std::size_t n) {
  const std::size_t g = n + 1;
  if (!word_at(tokens, g)) return false;
  const std::string_view lower = tokens[g].lower;
  if (lower == "g's" || lower == "gs" || lower == "g\u2019s") return true;
  if (lower != "g") return false;
  if (word_at(tokens, g + 1) && tokens[g + 1].lower == "of") return false;  // "9 g of salt"
  if (tokens[g].text == "G") return true;
  if (word_at(tokens, g + 1) && listed(kLoadNouns, tokens[g + 1].lower)) return true;
  if (n == 0 || !word_at(tokens, n - 1)) return false;
  return listed(kLoadVerbs, tokens[n - 1].lower) || acceleration_link(tokens, n - 1);
}

// A stated value of g and the tokens that state it.
struct StatedGravity {
  double value;
  std::size_t start;
  std::size_t end;
};

// The tokens of "m/s^2" or "m/s2" from `i`, if they are there.
std::size_t metres_per_second_squared(const std::vector<QuestionToken>& tokens, std::size_t i) {
  constexpr std::array<std::string_view, 5> kWritten = {"m", "/", "s", "^", "2"};
  std::size_t k = 0;
  while (k < kWritten.size() && i + k < tokens.size() && tokens[i + k].lower == kWritten[k]) ++k;
  if (k == kWritten.size()) return k;
  if (k == 3 && i + k < tokens.size() && tokens[i + k].lower == "2") return 4;
  return 0;
}

// "g = 9.8 m/s^2", "g = 10": the stated value of g, when it is in m/s^2 or without a unit.
std::optional<StatedGravity> stated_gravity(const std::vector<QuestionToken>& tokens) {
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || tokens[i].text != "g" || tokens[i + 1].text != "=" ||
        tokens[i + 2].kind != TokenKind::Number || !(tokens[i + 2].value > 0.0)) {
      continue;
    }
    const std::size_t unit = metres_per_second_squared(tokens, i + 3);
    if (unit > 0 || !word_at(tokens, i + 3)) return StatedGravity{tokens[i + 2].value, i, i + 3 + unit};
  }
  return std::nullopt;
}

QuestionToken unit_token(TokenKind kind, std::string_view text, bool after_space) {
  QuestionToken token;
  token.text = token.lower = std::string(text);
  token.kind = kind;
  token.after_space = after_space;
  return token;
}

}  // namespace

std::vector<QuestionToken> with_gravity_multiples(std::vector<QuestionToken> tokens) {
  std::size_t first = 0;
  while (first + 1 < tokens.size() && !(tokens[first].kind == TokenKind::Number && names_gravity(tokens, first))) ++first;
  if (first + 1 >= tokens.size()) return tokens;
  // A stated g goes into the multiples, and is no value of its own.
  double gravity = kStandardGravity;
  if (const std::optional<StatedGravity> stated = stated_gravity(tokens)) {
    gravity = stated->value;
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(stated->start), tokens.begin() + static_cast<std::ptrdiff_t>(stated->end));
  }
  for (std::size_t n = 0; n + 1 < tokens.size(); ++n) {
    if (tokens[n].kind != TokenKind::Number || !names_gravity(tokens, n)) continue;
    QuestionToken& number = tokens[n];
    number.value *= gravity;
    number.text = number.lower = float_repr(number.value);
    const std::array<QuestionToken, 5> unit = {unit_token(TokenKind::Word, "m", true), unit_token(TokenKind::Symbol, "/", false),
                                               unit_token(TokenKind::Word, "s", false), unit_token(TokenKind::Symbol, "^", false),
                                               unit_token(TokenKind::Number, "2", false)};
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(n + 1));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(n + 1), unit.begin(), unit.end());
    tokens[n + unit.size()].value = 2.0;
    n += unit.size();
  }
  return tokens;
}

}  // namespace velk
