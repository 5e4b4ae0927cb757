// The energies of a heat engine told apart by what the engine does with them: "does 350 J" is its
// work, "absorbs 80 kJ from the firebox" the heat it takes in, "rejects 600 J" the heat it gives
// to the cold side; "How much heat goes to the cold reservoir?" asks the last.
#pragma once

#include <span>

#include "ask/formula_reader.h"
#include "ask/question_values.h"
#include "ask/tokens.h"
#include "velk/pack.h"

namespace velk {

// Adds to the table the scores of the values whose verb names one of the energies of the device
// the relation balances: an engine's work, heat taken in and heat rejected; a refrigerator's heat
// removed and a heat pump's heat delivered, and the work each runs on.
void add_engine_verb_scores(const Relation& relation, const FormulaQuestion& q, std::span<const StatedValue> values,
                            std::span<const SymbolSpec* const> slots, ScoreTable& table);

// "How much heat goes to the cold reservoir?", "heat delivered from the boiler": a plain heat asked
// with the side it flows to or from after it asks that side's heat. `clause` is the asked clause.
void read_reservoir_side_label(const Pack& pack, std::span<const QuestionToken> clause, FormulaQuestion& q);

}  // namespace velk
