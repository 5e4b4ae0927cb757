// Sizes chosen among a value and its negative.
#include "ask/size_roots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "ask/values.h"
#include "engine/engine_relation.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 6> kAmountWords{"far", "much", "high", "deep", "big", "large"};

}  // namespace

bool asks_how_much(std::span<const QuestionToken> tokens) {
  // Pairs each token with the one after it; writing the bound as i + 1 keeps an empty span from
  // wrapping below zero, and a closing "how" has no partner to test.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower != "how") continue;
    if (std::find(kAmountWords.begin(), kAmountWords.end(), tokens[i + 1].lower) != kAmountWords.end()) return true;
  }
  return false;
}

bool asks_extension(const Relation& relation, const std::string& target) {
  const SymbolSpec* symbol = relation.symbol(target);
  return symbol != nullptr && symbol->kind == "length" && symbol->role == "extension";
}

std::optional<AnswerRecord> answer_of_size(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                                           const std::string& target) {
  const auto forms = relation.forms.find(target);
  if (relation.symbol(target) == nullptr || forms == relation.forms.end() || forms->second.size() != 2) return std::nullopt;
  std::vector<AnswerRecord> answers;
  for (const SolvedForm& form : forms->second) {
    // The copy keeps a single form for the target, so each sign is solved on its own and the
    // caller's relation stays as it was.
    Relation one = relation;
    one.forms[target] = {form};
    AnswerRecord answer = solve_relation(pack, one, inputs, target);
    // One unsolved form ends the attempt, since both values are needed for the comparison and are
    // dereferenced below.
    if (answer.outcome != "SOLVED" || !answer.value) return std::nullopt;
    answers.push_back(std::move(answer));
  }
  const double a = *answers[0].value;
  const double b = *answers[1].value;
  // Roots 0.2 and -0.2 pass and 0.2 is returned; 0.2 and 0.3 are no such pair, and zero has no
  // sign to choose.
  if (!numbers_close(a, -b) || a == 0.0) return std::nullopt;
  return std::move(answers[a > 0.0 ? 0 : 1]);
}

}  // namespace velk
