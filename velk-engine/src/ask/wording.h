// The small word tests that both readers share: the reader's three word tables, the distinctive
// words of a name, and the steps that match a question's wording against a procedure's outputs.
// Every function is pure; none keeps state.
//
// Also shared from elsewhere (declared in ask/readings.h): value_phrase_words (head and tail of a
// value phrase; the tail is `of_words`), asked_output_words and question_words.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/readings.h"
#include "ask/tokens.h"

namespace velk {

struct InputSpec;
struct OutputSpec;
struct Procedure;
struct ReaderIndex;

// A set of normalised words.
using WordSet = std::set<std::string, std::less<>>;

// The reader's word tables, in their stored order. Membership is an exact whole-word test.
extern const std::array<std::string_view, 110>& reader_stop_words;   // no content
extern const std::array<std::string_view, 59> phrase_connectives;    // end a value phrase once begun
extern const std::array<std::string_view, 26>& dataset_nouns;        // a collection or entry of data

bool is_reader_stop_word(std::string_view word);
bool is_phrase_connective(std::string_view word);
bool is_dataset_noun(std::string_view word);

// The keys of the procedures that take the same kinds of inputs: first those entered under the
// signature of all the inputs, then under the required inputs' one; each key once. A procedure's
// own key is always among them.
std::vector<std::string> procedure_phrase_lookup(const ReaderIndex& index, std::span<const InputSpec> inputs);

// A normalised word and the hyphenated word it was cut from, if any.
struct WordPair {
  std::string word;
  std::optional<std::string> whole;
  friend bool operator==(const WordPair&, const WordPair&) = default;
};

// The words of a text that can tell one capability from another, in text order, repeats kept.
std::vector<WordPair> distinctive_words(std::string_view text);

// At least 3 characters, neither a stop word nor a data-set noun.
bool is_distinctive_word(std::string_view word);

// Inserts the normalised word unless it is a stop word or a data-set noun.
void insert_significant_word(WordSet& set, std::string_view word);

// Stable: by word, then no whole word before whole words, whole words ascending.
void sort_word_pairs(std::vector<const WordPair*>& pairs);

// Each word normalised, then its normalised hyphen pieces; stop words and data-set nouns dropped.
std::vector<std::string> match_phrase(std::span<const std::string> words);

// The indexes of the outputs whose meaning's value phrase ends in the word, or whose symbol has a
// piece (split at "_") that normalises to it; in output order.
std::vector<std::size_t> wording_window(std::span<const OutputSpec> outputs, std::string_view word);

// One output entry of the asked-output finder.
struct OutputEntry {
  WordSet words;
  std::string symbol;
};

struct DatasetWordsItem {
  std::size_t hits = 0;  // entries of the question words in the output's word set
  std::size_t rest = 0;  // distinct words of its meaning not asked for ("label A" for a capital A)
  std::string symbol;
  friend bool operator==(const DatasetWordsItem&, const DatasetWordsItem&) = default;
};

// For each candidate output index whose entry holds the chosen word, in candidate order.
std::vector<DatasetWordsItem> dataset_words(std::span<const std::size_t> candidates, std::span<const OutputEntry> entries,
                                            std::string_view chosen, const Procedure& procedure,
                                            const WordSet& excluded, std::span<const std::string> question_words);

}  // namespace velk
