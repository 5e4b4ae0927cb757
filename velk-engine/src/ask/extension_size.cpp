// Extensions asked as a length.
#include "ask/extension_size.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine_relation.h"

namespace velk {
namespace {

// Relative for lengths above 1 and absolute below, because the factor never drops under 1.
constexpr double kSameSizeSlack = 1e-9;

}  // namespace

std::optional<AnswerRecord> answer_as_extension_size(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                                                     const std::string& target) {
  const SymbolSpec* symbol = relation.symbol(target);
  const auto forms = relation.forms.find(target);
  if (symbol == nullptr || symbol->kind != "length" || symbol->role != "extension" || forms == relation.forms.end() ||
      forms->second.size() < 2) {
    return std::nullopt;
  }
  std::optional<AnswerRecord> size;
  std::vector<double> values;
  for (const SolvedForm& form : forms->second) {
    // The copy keeps a single form for the target, so each solve gives that form's own root and
    // the caller's relation stays as it is.
    Relation one = relation;
    one.forms[target] = {form};
    AnswerRecord answer = solve_relation(pack, one, inputs, target);
    if (answer.outcome != "SOLVED" || !answer.value) continue;
    values.push_back(*answer.value);
    if (*answer.value >= 0.0 && !size) size = std::move(answer);
  }
  // Forms that do not solve were skipped, so two roots must remain, one of them zero or more.
  if (!size || values.size() < 2) return std::nullopt;
  const double length = *size->value;
  // Roots of 0.2 and -0.2 are one length stated two ways; 0.2 and -0.5 are two lengths, and no
  // answer is given.
  const bool same_size = std::all_of(values.begin(), values.end(), [&](double v) {
    return std::fabs(std::fabs(v) - length) <= kSameSizeSlack * std::max(1.0, length);
  });
  if (!same_size) return std::nullopt;
  return size;
}

}  // namespace velk
