// solve: the capability lookup. Procedures are searched first, so a key that names both goes
// to the procedure solver.
#include "velk/engine.h"

#include <fmt/format.h>

#include "engine/engine_relation.h"

namespace velk {

AnswerRecord solve(const Pack& pack, std::string_view key, const NamedInputs& inputs,
                   const std::optional<std::string>& target) {
  if (pack.procedure(key)) return solve_procedure(pack, key, inputs);
  if (const Relation* relation = pack.relation(key)) return solve_relation(pack, *relation, inputs, target);
  return answer_new("INVALID_INPUT", fmt::format("unknown capability '{}'", key));
}

}  // namespace velk
