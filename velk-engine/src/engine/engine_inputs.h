// Pieces the relation and procedure solvers share: reading a quantity input into SI, and the
// words that name a kind or a symbol in messages.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

// A kind name as words: "spring_constant" -> "spring constant".
std::string kind_words(std::string_view kind);
// A symbol's description, or its kind as words when it has none.
std::string symbol_words(const SymbolSpec& symbol);

struct QuantityReading {
  double si;              // the value in the kind's SI unit
  double number;          // the number as given
  std::string_view unit;  // the unit text as given (the kind's SI unit when none was written)
};

// An input of a known kind read into SI, or the refusal answer ("cannot read ...", or a unit of
// another dimension). A difference kind ignores the unit's offset. The reading's unit refers to
// the value's text or to the kind's unit.
std::variant<QuantityReading, AnswerRecord> read_quantity(const InputValue& value, const QuantityKind& kind,
                                                          std::string_view name);

}  // namespace velk
