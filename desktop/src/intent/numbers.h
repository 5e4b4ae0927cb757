// Numbers in phrases, in digits or in words ("5", "two hundred five point five", "half a
// second"), with the unit that follows them, and computed numbers written back as text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "intent/words.h"

namespace telmor {

struct SpokenNumber {
  std::string text;
  std::optional<std::string> unit;
  double value = 0;
  std::size_t used = 0;  // words taken by the number and its unit, from the start position
  friend bool operator==(const SpokenNumber&, const SpokenNumber&) = default;
};

std::optional<SpokenNumber> words_to_number(Words words, std::size_t start);
// The "and" at the position joins one spoken number: "two hundred and twenty", "a thousand and one".
bool joins_spoken_number(Words words, std::size_t at);

// About six significant digits, plain from 0.0001 up to 1e9, else "1.23457e10"; "0" for zero,
// infinities and NaN.
std::string format_spoken_number(double x);

}  // namespace telmor
