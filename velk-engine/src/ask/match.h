// Documented-form matching: a question's core tokens against a FormEntry, reading each slot's
// number (or list) into its input; and the value comparisons the documented forms need.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/forms.h"
#include "ask/tokens.h"
#include "velk/input_value.h"
#include "velk/json.h"

namespace velk {

// A number read into an integer slot must be whole and at most this in magnitude.
inline constexpr double kWholeNumberBound = 9e15;
// A check's value agrees with its form's within this relative tolerance.
inline constexpr double kCheckTolerance = 1e-6;

// One documented form that a question matched, with the inputs read for it.
struct FormMatch {
  const FormEntry* entry = nullptr;
  NamedInputs inputs;
};

// The inputs the question states for the form, in the entry's order; none when it does not
// match or a slot cannot be read.
std::optional<NamedInputs> match_documented_form(const FormEntry& entry, std::span<const QuestionToken> tokens);

// A core's lower-cased words, hashed with their positions, and the sum of those hashes.
struct CoreWords {
  std::vector<std::uint64_t> at;
  std::uint64_t sum = 0;
};
CoreWords core_words(std::span<const QuestionToken> core);

// Sets the entry's free positions and the hash of its fixed words.
void hash_fixed_words(FormEntry& entry);

// False only when the entry cannot match the core the words were taken from: a word at one of
// its fixed positions differs. An entry without a hash of its fixed words may match.
bool may_match(const FormEntry& entry, const CoreWords& words);

// Every match after the first has the first's key, target and inputs.
bool forms_agree(std::span<const FormMatch> matches);

// A form's input value and a check's state the same value; `relation` compares "si" members.
bool check_values_agree(const Json& form_value, const Json& check_value, bool relation);

// Integers as their digits, floats as their shortest text (null when not finite), texts as
// strings; JSON values unchanged.
Json input_value_json(const InputValue& value);

// Structural equality; numbers and texts by their exact text, object members in any order.
bool json_values_equal(const Json& a, const Json& b);

// Two token lists of equal length differ somewhere (numbers compared as numbers).
bool tokens_differ(std::span<const QuestionToken> a, std::span<const QuestionToken> b);

// A word such as "m", "kg", "Hz" or "mV": compared with its case kept.
bool is_symbol_like(const QuestionToken& token);

std::string without_spaces(std::string_view text);

}  // namespace velk
