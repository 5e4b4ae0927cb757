// Accelerations written as multiples of g.
#include "ask/gravity_multiples.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/num.h"

namespace velk {
namespace {

// Plural forms that only a multiple of g takes: grams are never "g's".
constexpr std::array<std::string_view, 4> kPluralG{"g's", "gs", "gees", "g’s"};

// Words that tell of an acceleration felt or reached, right before its amount.
constexpr std::array<std::string_view, 34> kAccelerationLeads{
    "feels",        "feel",        "felt",         "feeling",     "experiences", "experience",  "experienced",
    "experiencing", "pulls",       "pull",         "pulled",      "pulling",     "withstand",   "withstands",
    "withstood",    "sustain",     "sustains",     "sustained",   "endure",      "endures",     "endured",
    "survive",      "survives",    "accelerates",  "accelerate",  "accelerating", "accelerated", "decelerates",
    "decelerate",   "decelerating", "decelerated", "acceleration", "deceleration", "accel"};

// Words that may stand between such a word and the amount: "accelerates at about 3 g",
// "pulls up to 6 g", "an acceleration equal to 2 g".
constexpr std::array<std::string_view, 12> kBetweenWords{"at",      "of",      "about", "around", "roughly", "nearly",
                                                         "up",      "to",      "equal", "almost", "some",    "approximately"};

// Symbols that an acceleration is written by before "=": "a = 3g".
constexpr std::array<std::string_view, 3> kAccelerationSymbols{"a", "acc", "acceleration"};

// Words after "g" that keep it an acceleration: "9 g acceleration", "5 g force", "a 4 G turn".
constexpr std::array<std::string_view, 6> kAccelerationAfters{"acceleration", "force", "forces", "deceleration", "turn", "turns"};

bool is_word_token(const QuestionToken& t) { return t.kind == TokenKind::Word; }

// The words before the number at `number` tell of an acceleration.
bool led_by_acceleration(std::span<const QuestionToken> t, std::size_t number) {
  if (number >= 2 && t[number - 1].text == "=" && is_word_token(t[number - 2])) {
    return listed(kAccelerationSymbols, t[number - 2].lower);
  }
  for (std::size_t k = number, between = 0; k > 0 && between <= 2; ++between) {
    const QuestionToken& before = t[--k];
    if (!is_word_token(before)) return false;
    if (listed(kAccelerationLeads, before.lower)) return true;
    if (!listed(kBetweenWords, before.lower)) return false;
  }
  return false;
}

// "30 g of steam": an "of" after the g, unless it is "of acceleration" or "of force".
bool grams_of_something(std::span<const QuestionToken> t, std::size_t after) {
  if (after >= t.size() || t[after].lower != "of") return false;
  return after + 1 >= t.size() || !listed(kAccelerationAfters, t[after + 1].lower);
}

// The multiple of g at the Number `number`, whose next token is a "g".
bool is_gravity_multiple(std::span<const QuestionToken> t, std::size_t number) {
  const QuestionToken& g = t[number + 1];
  if (!is_word_token(g)) return false;
  if (listed(kPluralG, g.lower)) return g.text == g.lower;
  // A capital G, which is no unit of mass, only before a word of acceleration.
  const bool capital = g.text == "G";
  if (g.text != "g" && !capital) return false;
  if (grams_of_something(t, number + 2)) return false;
  if (number + 2 < t.size() && listed(kAccelerationAfters, t[number + 2].lower)) return true;
  return !capital && led_by_acceleration(t, number);
}

struct GravityValue {
  double value = 0.0;
  std::string unit;
  TokenRange statement;  // "g = 9.8 m/s^2" as stated; empty for the model's
};

// "g = 9.8 m/s^2" or "g = 10" stated in the question, as an acceleration.
std::optional<GravityValue> gravity_stated_as(std::span<const QuestionToken> t, const Pack& pack) {
  const QuantityKind* acceleration = pack.kind("acceleration");
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (!is_word_token(t[i]) || t[i].text != "g" || t[i + 1].text != "=" || t[i + 2].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(t, i + 2);
    if (!unit) return GravityValue{t[i + 2].value, "m/s^2", TokenRange{i, i + 3}};
    if (acceleration != nullptr && same_dimension(unit->unit.dimension, acceleration->dim)) {
      return GravityValue{t[i + 2].value, unit->text, TokenRange{i, i + 3 + unit->token_count}};
    }
  }
  return std::nullopt;
}

std::optional<GravityValue> model_standard_gravity(const Pack& pack) {
  const SymbolDefault* gravity = standard_gravity(pack);
  if (gravity == nullptr) return std::nullopt;
  return GravityValue{gravity->value, gravity->unit};
}

// Words that open a stated constant: "(take g = 9.8 m/s^2)", "using g = 10".
constexpr std::array<std::string_view, 5> kTakeWords{"take", "taking", "use", "using", "with"};

// The statement widened to the word that opens it and the brackets around it.
TokenRange whole_statement(std::span<const QuestionToken> t, TokenRange r) {
  if (r.start > 0 && is_word_token(t[r.start - 1]) && listed(kTakeWords, t[r.start - 1].lower)) --r.start;
  if (r.start > 0 && r.end < t.size() && t[r.start - 1].text == "(" && t[r.end].text == ")") {
    --r.start;
    ++r.end;
  }
  return r;
}

// Twelve significant digits: 9 × 9.8 is 88.2, not 88.200000000000003.
double twelve_digits(double x) { return std::stod(fmt::format("{:.12g}", x)); }

}  // namespace

const SymbolDefault* standard_gravity(const Pack& pack) {
  for (const Relation& relation : pack.relations) {
    for (const SymbolSpec& s : relation.symbols) {
      if (s.kind == "acceleration" && s.role == "gravity" && s.default_value) return &*s.default_value;
    }
  }
  return nullptr;
}

std::vector<QuestionToken> with_gravity_multiples(std::vector<QuestionToken> tokens, const Pack& pack) {
  std::optional<GravityValue> gravity;
  bool looked = false;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number || !is_gravity_multiple(tokens, i)) continue;
    if (!looked) {
      gravity = gravity_stated_as(tokens, pack);
      if (!gravity) gravity = model_standard_gravity(pack);
      looked = true;
    }
    if (!gravity) return tokens;
    std::vector<QuestionToken> written =
        tokenize_question(fmt::format("{} {}", float_repr(twelve_digits(tokens[i].value * gravity->value)), gravity->unit));
    if (written.empty() || written.front().kind != TokenKind::Number) return tokens;
    written.front().after_space = tokens[i].after_space;
    const std::size_t count = written.size();
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(i + 2));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), written.begin(), written.end());
    i += count - 1;
  }
  // The stated g is in the multiples now; left standing it would be one more acceleration.
  if (gravity && gravity->statement.end > 0) {
    const TokenRange r = whole_statement(tokens, gravity_stated_as(tokens, pack)->statement);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(r.start), tokens.begin() + static_cast<std::ptrdiff_t>(r.end));
  }
  return tokens;
}

}  // namespace velk
