/*
 * Recognises a reversal from two neighbouring values written "from" and "to", the later one alone
 * carrying a minus sign, and accepts it when the relation has initial and final symbols of that
 * dimension that may take any sign.
 */
#include "ask/stated_signs.h"

#include <algorithm>
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {

bool reversal_signed(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values) {
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    const StatedValue& from = values[i];
    const StatedValue& to = values[i + 1];
    if (from.before != "from" || to.before != "to" || !same_dimension(from.dimension, to.dimension)) continue;
    if (starts_with(from.text, "-") || !starts_with(to.text, "-")) continue;
    const auto state = [&](std::string_view role) {
      return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
        const QuantityKind* kind = pack.kind(s.kind);
        return s.role == role && s.sign == "any" && kind != nullptr && same_dimension(kind->dim, from.dimension);
      });
    };
    const std::size_t of_dimension = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [&](const StatedValue& v) {
      return same_dimension(v.dimension, from.dimension);
    }));
    // A third value of the same dimension would leave it open which two are the states, so exactly
    // two are required.
    if (of_dimension == 2 && state("initial") && state("final")) return true;
  }
  return false;
}

}  // namespace velk
