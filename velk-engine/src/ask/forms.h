// Documented-form patterns: a documented question of the pack turned into its core tokens, in
// which the numbers that state an input (confirmed by the form's rephrasings) are value slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ask/tokens.h"
#include "velk/json.h"

namespace velk {

struct Pack;

// The order is part of the contract.
enum class SlotKind { PlainNumber, Percent, Quantity, ScaledNumber, ListElement, ListValue, ListText };

// A token of the form that takes the question's own number (or list) for one input.
struct ValueSlot {
  SlotKind kind = SlotKind::PlainNumber;
  std::size_t position = 0;  // in FormEntry::tokens
  std::size_t element = 0;   // ListElement: the index in the token's list
  bool integer = false;      // PlainNumber, ListElement: read as a whole number
  bool negated = false;      // Quantity: the form states the opposite of the input's value
  bool bracketed = false;    // ListText: the input's text was written with its brackets
  std::string unit;          // Quantity, ScaledNumber: the unit written after the number
};

// One input of a documented form: a value used for every match, or a slot.
struct FormInput {
  std::string name;
  std::variant<Json, ValueSlot> value;

  const ValueSlot* slot() const { return std::get_if<ValueSlot>(&value); }
  const Json* fixed() const { return std::get_if<Json>(&value); }
};

struct FormEntry {
  std::vector<QuestionToken> tokens;  // the core of the documented question
  std::vector<bool> unit_mask;        // per token: spells the unit of a Quantity or ScaledNumber slot
  std::string outcome;                // "SOLVED", or the form's own outcome (empty when none)
  std::string key;                    // empty unless the outcome is "SOLVED"
  std::vector<FormInput> inputs;      // in the order of the form's "inputs"
  std::optional<std::string> target;
  // The positions whose token need not be the question's own word (the slots and the groups),
  // and the sum of core_words' hashes at all the others; set by index_documented_form.
  std::vector<std::size_t> free_positions;
  std::optional<std::uint64_t> fixed_words;
};

// One element of the pack's "forms" as a pattern; none when it cannot be indexed (no "q"; a
// "SOLVED" form without key or inputs; a relation input with neither slot nor numeric "si").
std::optional<FormEntry> index_documented_form(const Pack& pack, const Json& form);

}  // namespace velk
