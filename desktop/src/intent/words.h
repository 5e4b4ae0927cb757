// The words of a phrase and what a single word can be: a stem, a number, a small number word, an
// ordinal, a symbol. Every list is compared with the lower-case form; texts that go into actions
// and sentences come from the form as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "action/action.h"
#include "intent/screen_context.h"

namespace telmor {

struct PhraseWord {
  std::string raw;    // as typed
  std::string lower;  // full Unicode lower case of raw
  friend bool operator==(const PhraseWord&, const PhraseWord&) = default;
};

using Words = std::span<const PhraseWord>;

PhraseWord phrase_word(std::string raw);
std::vector<PhraseWord> phrase_words(std::initializer_list<std::string_view> raws);

// Trimmed of non-alphanumerics, lower-cased, one final "s" dropped (not from "ss", not from
// three bytes or fewer), cut to 6 characters.
std::string word_stem(std::string_view text);

// Some word has the stem of the name ("plots" meets "plot", "figure" meets "figures").
bool same_word(std::span<const std::string> words, std::string_view name);

// Where the blank-separated pieces of the (lower-case) phrase first stand as consecutive words.
std::optional<std::size_t> phrase_in_words(Words words, std::string_view phrase);
// Whether they stand so from the first word on.
bool phrase_begins_words(Words words, std::string_view phrase);

// An optional sign, digits with an optional point, an optional exponent; no trailing ".".
bool is_number_text(std::string_view text);
std::optional<double> small_number_word(std::string_view lower);
bool is_article(std::string_view lower);

// Digits after one optional "+", fitting 64 bits.
std::optional<std::uint64_t> plain_number(std::string_view text);
// The position an ordinal, "last", "#2" or "figure 3" names; the total stands for "last".
std::optional<std::uint64_t> ordinal_word(Words words, std::uint64_t total);

// One word of at most 6 bytes holding a digit, or of 2 or more capitals only.
bool is_symbol_word(Words words);
// 1 to 6 bytes, an ASCII letter first, letters, digits and "_" only, and a digit or two capitals.
bool is_symbol_shaped(std::string_view raw);
// The symbol-shaped words that are no unit, as typed.
std::vector<std::string> symbol_like_words(Words words);
std::vector<std::string> clause_symbol_words(std::span<const std::vector<PhraseWord>> clauses);

Set make_set_action(std::string_view symbol, std::string value, std::optional<std::string> unit);
std::string join_texts(std::span<const ScreenInput> inputs);

}  // namespace telmor
