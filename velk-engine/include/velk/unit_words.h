// Unit words as people type them ("ohms", "kilohm", "seconds", "µF", "°c"), one table for every
// reader of words: a word is looked up by its lower-case form.
#pragma once

#include <span>
#include <string_view>

namespace velk {

// The unit text of a word; an empty unit means the word as typed is itself a unit text.
struct UnitWord {
  std::string_view word;
  std::string_view unit;
};

// Words looked up by their lower-case form.
std::span<const UnitWord> unit_word_table();

// Words that are units only when typed exactly so ("A" is the ampere, "a" is an article).
std::span<const UnitWord> exact_case_unit_words();

}  // namespace velk
