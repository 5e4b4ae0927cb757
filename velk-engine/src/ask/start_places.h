// A start at a place: "starting at the end of the runway", "starts from the top of the hill".
#pragma once

#include "ask/formula_reader.h"
#include "velk/json.h"

namespace velk {

// A body that starts at or from a place, with no speed said there, starts from rest: the state
// of the "implied" term whose phrase is "from rest" is added, and the situation "from rest". Not
// a start at a time or a speed ("starting at the same time", "starting at 5 m/s"), nor where a
// stated speed is not one that `reached` says the body comes to ("from the top at 3 m/s").
void read_start_at_place(const JsonArray& implied, bool (*reached)(const StatedValue&), FormulaQuestion& q);

}  // namespace velk
