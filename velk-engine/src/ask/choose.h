// Choosing among readings: the wording that reverses or excludes something, and the small list
// operations with which the reader road names rival readings. (The ordering, the rival tests and
// the decision itself are declared in ask/readings.h and ask/ask.h.)
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/readings.h"
#include "ask/tokens.h"
#include "velk/pack.h"

namespace velk {

// Words whose meaning the reader cannot follow ("not", "without", "clockwise", ...), compared
// exactly with the question words (lower case, apostrophes removed, hyphenated words in pieces).
extern const std::array<std::string_view, 27> negating_words;

// "the word '{}' changes the meaning in a way this reader does not read" for the first
// negating word of the words; none without one.
// The words without the stated idealisations the model assumes anyway: "ignoring air
// resistance", "neglecting friction".
// `left_out_phrases`, when given, receives each idealisation left out: "ignore air resistance".
std::vector<std::string> without_idealisations(std::span<const std::string> words,
                                               std::vector<std::string>* left_out_phrases = nullptr);
// Whether a word may open such an idealisation ("ignoring", "neglect"); without one,
// `without_idealisations` gives the words as they are.
bool opens_idealisation(std::span<const std::string> words);

std::optional<std::string> negation_doubt(std::span<const std::string> words);

// Appends the negation doubt of the question, if any, to every reading, complete or not.
void add_negation_doubt(std::vector<Reading>& readings, std::span<const QuestionToken> tokens);

// The same, except for a reading whose relation assumes each negation of the question in its own
// words ("rolls without slipping", "slides without friction", "not counting the air above").
void add_negation_doubt(const Pack& pack, std::vector<Reading>& readings, std::span<const QuestionToken> tokens);
// The same from the question words already read without their idealisations.
void add_negation_doubt(const Pack& pack, std::vector<Reading>& readings, std::span<const std::string> plain_words);

// Whether each negating word of the words starts a run of at least two words, the second no stop
// word, that stands in one of the assumptions.
bool negations_assumed(std::span<const std::string> words, std::span<const std::string> assumptions);

// The first item (when there is one), then the list, in order.
std::vector<const Reading*> collect_optional_then_list(const Reading* first, std::span<const Reading* const> list);

// The readings' keys, in order.
std::vector<std::string> reading_keys(std::span<const Reading* const> readings);

}  // namespace velk
