// Unit words of a phrase: "kilo ohm", "per cent", "mA", "N/m", and the factors of the units
// that a relative change can convert.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "intent/words.h"

namespace telmor {

struct UnitReading {
  std::string unit;
  std::size_t used = 1;  // 1 or 2 words
  friend bool operator==(const UnitReading&, const UnitReading&) = default;
};

struct UnitFactor {
  std::string base;
  double factor = 1;  // a value in the unit times this is a value in the base unit
  friend bool operator==(const UnitFactor&, const UnitFactor&) = default;
};

// The unit that begins at word `start`: the phrase tables first, then, for a word they lack that
// is no plain lower-case word and no symbol, the unit parser of the engine.
std::optional<UnitReading> unit_from_words(Words words, std::size_t start);
// One word through the phrase tables alone.
std::optional<std::string> unit_from_table(const PhraseWord& word, const PhraseWord* next = nullptr);
// "Mohm" when the word after a capital "M" is an ohm word.
std::optional<std::string> mega_ohm_unit(std::string_view next_lower);
std::optional<UnitFactor> unit_suffix(std::string_view unit);

}  // namespace telmor
