// Angles chosen by "acute" and "obtuse".
#include "ask/angle_range.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string_view>

#include "engine/engine_relation.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 2> kAngleRangeWords = {"acute", "obtuse"};
// A right angle itself counts as acute, within rounding.
constexpr double kRightAngleSlack = 1e-12;

bool in_range(double angle, std::string_view range) {
  const double right = std::numbers::pi / 2.0;
  // Angles are in radians. Both ranges meet at the same bound, so no angle is in both, and a
  // negative angle is in neither. Any word but "acute" is taken as obtuse.
  if (range == "acute") return angle >= 0.0 && angle <= right + kRightAngleSlack;
  return angle > right + kRightAngleSlack && angle <= std::numbers::pi + kRightAngleSlack;
}

}  // namespace

std::optional<std::string> asked_angle_range(std::span<const std::string> asked_words) {
  for (const std::string& word : asked_words) {
    if (std::find(kAngleRangeWords.begin(), kAngleRangeWords.end(), word) != kAngleRangeWords.end()) return word;
  }
  return std::nullopt;
}

std::optional<AnswerRecord> answer_in_angle_range(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                                                  const std::string& target, std::string_view range) {
  const SymbolSpec* symbol = relation.symbol(target);
  const auto forms = relation.forms.find(target);
  // With fewer than two solved forms there is nothing for the word to choose between.
  if (symbol == nullptr || symbol->kind != "angle" || forms == relation.forms.end() || forms->second.size() < 2) return std::nullopt;
  std::optional<AnswerRecord> found;
  for (const SolvedForm& form : forms->second) {
    Relation one = relation;
    // The copy keeps a single form for the target, so each solve gives that form's own value. For
    // a sine of 0.5, forms giving 0.524 and 2.618 are tried in turn, and "obtuse" keeps 2.618.
    one.forms[target] = {form};
    AnswerRecord answer = solve_relation(pack, one, inputs, target);
    if (answer.outcome != "SOLVED" || !answer.value || !in_range(*answer.value, range)) continue;
    // A second value in range means the word does not decide. This holds for equal values too: for
    // a sine of 1 both forms give a right angle, and "acute" yields no answer.
    if (found) return std::nullopt;
    found = std::move(answer);
  }
  return found;
}

}  // namespace velk
