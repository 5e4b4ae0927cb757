// Speeds too near light's for Newton's mechanics.
#include "ask/relativistic_speeds.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>

namespace velk {
namespace {

bool relation_has_kind(const Relation& relation, std::string_view kind) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) { return s.kind == kind; });
}

// A speed symbol in one of these roles is passed over, so an escape speed of 1e8 m/s raises no
// doubt even in a relation that has a mass.
constexpr std::array<std::string_view, 3> kFieldSpeedRoles = {"light", "orbital", "escape"};

// A symbol the relation does not have gives a null spec and counts as no body speed, so a known
// quantity from outside the relation is skipped.
bool is_body_speed(const Relation& relation, std::string_view symbol) {
  const SymbolSpec* spec = relation.symbol(symbol);
  return spec != nullptr && spec->kind == "speed" &&
         std::find(kFieldSpeedRoles.begin(), kFieldSpeedRoles.end(), spec->role) == kFieldSpeedRoles.end();
}

std::string too_fast_doubt(std::string_view symbol, double value) {
  return fmt::format("The speed {} = {:.6g} m/s is a fifth of the speed of light or more, where the Newtonian mechanics of this "
                     "relation does not hold.",
                     symbol, value);
}

}  // namespace

std::optional<std::string> relativistic_speed(const Relation& relation, const AnswerRecord& answer) {
  if (answer.outcome != "SOLVED" || !relation_has_kind(relation, "mass")) return std::nullopt;
  // Both optionals are tested before they are read. The magnitude is compared, so -2.5e8 counts
  // like 2.5e8. The solved speed comes before the stated ones: when both are too fast, the doubt
  // names the solved one.
  if (answer.solved_for && answer.value && is_body_speed(relation, *answer.solved_for) && std::fabs(*answer.value) >= kRelativisticSpeed) {
    return too_fast_doubt(*answer.solved_for, *answer.value);
  }
  for (const KnownQuantity& known : answer.known_quantities) {
    if (is_body_speed(relation, known.symbol) && std::fabs(known.si) >= kRelativisticSpeed) return too_fast_doubt(known.symbol, known.si);
  }
  return std::nullopt;
}

}  // namespace velk
