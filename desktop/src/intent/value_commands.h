// Setting one input of the open capability from a phrase: to a value said with its unit ("set
// R1 to 5k", "put 3 kg for m", "make the mode ray diagram"), or by a change relative to the
// value on screen ("double h", "increase m by 10%", "take 2 from v"). Each gives one Set.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "intent/numbers.h"
#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

struct ParsedValue {
  std::string value;
  std::optional<std::string> unit;
  friend bool operator==(const ParsedValue&, const ParsedValue&) = default;
};

RecogniserOutcome recognise_set(Words words, const ScreenContext& context);
RecogniserOutcome recognise_relative_change(Words words, const ScreenContext& context);

// The number as said with its unit, "5 k" made "5 kohm" for an input in ohm; the unit is only
// checked against the input's, never converted.
std::variant<ParsedValue, PhraseError> parse_value_with_unit(const ScreenInput& input, const SpokenNumber& number);
// The number in the input's unit ("2 kohm" is 2000 for an input in ohm).
std::variant<double, PhraseError> check_unit_for_input(const ScreenInput& input, const SpokenNumber& number);
// A number starts at position + 1.
bool number_after_word(Words words, std::size_t position);
// "true"/"false" for a boolean input; the longest choice the words spell for a choice input.
std::optional<std::string> choice_from_words(const ScreenInput& input, Words words);
// With a set verb: the one choice input that the words after the leading ones select.
RecogniserOutcome match_choice_value(bool has_verb, const ScreenContext& context, Words words, std::size_t leading);
// "{symbol} is one of: {choices}".
RecogniserOutcome choices_sentence(const ScreenInput& input);
RecogniserOutcome which_input_sentence(const ScreenContext& context);
// The open capability has no input of the words as typed.
RecogniserOutcome no_such_input_sentence(const ScreenContext& context, Words named);
const ScreenInput* input_by_symbol(const ScreenContext& context, std::string_view symbol);
// The word at the position is typed exactly as a symbol of the open page and stands where an
// input is named: before "to", "=" or "by", or last after the verb ("set a to 3", "A = 2",
// "double x"). Such a word names the input even when it is also an article or a filler.
bool is_symbol_reference(Words words, std::size_t at, const ScreenContext& context);

}  // namespace telmor
