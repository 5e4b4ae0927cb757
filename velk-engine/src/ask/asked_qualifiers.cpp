// Words that qualify the asked quantity without naming another one.
#include "ask/asked_qualifiers.h"

#include <algorithm>
#include <array>

namespace velk {
namespace {

// "total mass", "power output", "overall energy", "effective spring constant", "the local
// gravitational acceleration": of a relation with
// one mass, one power, one energy or one spring, the same quantity. Where the relation holds two
// ("total" and "final" masses, input and output powers) the word still tells them apart and is
// not among these.
constexpr std::array<std::string_view, 5> kQualifyingWords{"total", "output", "overall", "effective", "local"};

}  // namespace

bool qualifies_sole_target(const Relation& relation, const SymbolSpec& target, std::string_view word) {
  if (std::find(kQualifyingWords.begin(), kQualifyingWords.end(), word) == kQualifyingWords.end()) return false;
  return std::count_if(relation.symbols.begin(), relation.symbols.end(),
                       [&](const SymbolSpec& s) { return s.kind == target.kind; }) == 1;
}

}  // namespace velk
