// "(positive when m2 goes down)", "positive means the 3.0 kg mass goes down", "(sign: + if m1
// goes down)": the body over a pulley whose motion a question takes as positive.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/question_values.h"
#include "ask/tokens.h"

namespace velk {

struct SymbolSpec;

// The body a convention names and the way it moves.
struct PulleyConvention {
  std::string body;         // "first", "second", "heavier", "lighter", or a mass as stated ("3.0 kg")
  double mass = 0.0;        // of a stated mass, in kg
  bool down = true;         // the body going down is positive
  bool read = false;        // the words name a body and a way
  std::string phrase;       // as written, for a doubt
};

// The first "positive" or "+" of the question with the body and the way after it; none where
// the question writes neither.
std::optional<PulleyConvention> pulley_convention(std::span<const QuestionToken> tokens);

// "the acceleration of m2", "How fast does the heavier mass fall?": the body the asking clause
// names ("m1", "m2", "heavier", "lighter"), if any.
std::optional<std::string> asked_pulley_body(std::span<const QuestionToken> tokens);

// Whether the convention is the opposite of the relation's, where the first mass going down is
// positive; none where the body it names is not one of the placed masses.
std::optional<bool> reverses_pulley(const PulleyConvention& convention, std::span<const SymbolSpec* const> slots,
                                    std::span<const StatedValue* const> stated);

}  // namespace velk
