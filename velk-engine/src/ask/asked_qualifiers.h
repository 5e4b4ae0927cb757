// Words that qualify the asked quantity without naming another one: "her total mass", "its
// power output", where the relation holds no other quantity of that kind.
#pragma once

#include <string_view>

#include "velk/pack.h"

namespace velk {

// The asked word only qualifies `target`: it is one of the qualifying words and `target` is the
// one symbol of its kind in `relation`, so no other quantity could be meant.
bool qualifies_sole_target(const Relation& relation, const SymbolSpec& target, std::string_view word);

}  // namespace velk
