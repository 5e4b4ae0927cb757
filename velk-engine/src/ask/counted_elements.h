// Equal circuit elements counted in words: "two 5 kΩ resistors", "three identical capacitors of
// 2 uF each", "a pair of 1.5 V cells". The value is that of each element; where the question says
// how they are connected, the relation takes the combination.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "ask/tokens.h"

namespace velk {

struct FormulaQuestion;

struct ElementCount {
  unsigned count = 1;        // how many equal elements the value is each of
  std::string_view element;  // their noun, singular ("resistor"), where the count is more than one
  std::size_t noun = 0;      // the token of that noun
  std::size_t first = 0;     // the tokens of the whole phrase, from the count word
  std::size_t last = 0;      // to its last token
};

// The count of the value whose number is at `number` and whose unit takes the next
// `unit_tokens` tokens; a count of one where the words count no element.
ElementCount element_count(std::span<const QuestionToken> tokens, std::size_t number, std::size_t unit_tokens);

// Each counted value becomes the value of its elements combined in series or in parallel, as the
// question connects them, with a note; a value whose combination the question leaves open, or a
// question about one of the elements ("the current in each"), leaves a doubt. Where the combined
// elements are the only ones of their kind, the question is about one element of each kind, and
// no longer a network.
void read_counted_elements(std::span<const QuestionToken> tokens, FormulaQuestion& q);

}  // namespace velk
