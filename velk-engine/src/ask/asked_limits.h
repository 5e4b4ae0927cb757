// The words around the asked quantity's name that ask nothing more: an owner's noun the model
// has no word for ("the wingbeat frequency"), the quantity at a stated limit ("the heaviest mass
// it can hold"), and the driving frequency at which an amplitude is greatest (the resonance).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ask/formula_reader.h"
#include "ask/index.h"
#include "ask/tokens.h"

namespace velk {

// "at what driving angular frequency is the amplitude greatest?": the resonance frequency.
void read_resonance_label(std::span<const QuestionToken> tokens, FormulaQuestion& q);

// Leftover words that stand just before the label and that no capability uses: they say whose
// the quantity is ("the hummingbird's wingbeat frequency").
void drop_owner_words(const ReaderIndex& index, FormulaQuestion& q);

// "a book on a board tilted at 0.5 rad ... the weight component along the board?": the surface
// named after a quantity along the incline asks nothing more.
void drop_incline_surface(FormulaQuestion& q);

// "the maximum current a 0.25 W resistor can safely carry": a label of a superlative role read as
// the plain quantity, where a limit is stated and the asked clause says what the body can do.
// True where it did so.
bool read_limit_label(std::span<const QuestionToken> tokens, FormulaQuestion& q);
// The question's words without the superlative of such a label: the situations they raise are
// the question's, not the asked limit's ("maximum current" states no peak value).
std::vector<std::string> without_limit_words(const FormulaQuestion& q);

// "the greatest speed the stone can have": a superlative before the label, with a clause that
// says what the body can do, asks the quantity at the limit the stated values set.
void drop_limit_words(std::span<const QuestionToken> tokens, FormulaQuestion& q);

}  // namespace velk
