// Values written in words, as voice notes and hurried typists write them: "fifty hertz",
// "four hundred forty hertz", "twelve hundred revolutions per minute", "two and a half minutes",
// "one point five metres", "half a second", "a quarter of an hour".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// Each such value becomes the Number it is, where a unit follows it ("fifty hertz" is "50 hertz",
// "a two-metre rod" is "a 2-metre rod"). A number word before anything else ("two resistors",
// "one of", "the two", "two 5 kΩ resistors") counts things and stays a word, and so does one
// before a unit that is also a thing counted ("four feet", "two bar magnets"), and "one" alone,
// which says one of a thing as "a" does ("one end", "in one hour", "one revolution").
std::vector<QuestionToken> with_number_words(std::vector<QuestionToken> tokens);

}  // namespace velk
