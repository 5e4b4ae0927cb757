// Asked-output checks of a procedure reading: which output the question asks for, the bonus that
// the asked words earn, and the doubts about wording that belongs to another capability.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/wording.h"

namespace velk {

struct CapabilityEntry;
struct Pack;
struct Procedure;
struct ProcedureReadState;
struct ReaderIndex;

// Words that combine quantities; a question that uses one of them asks for something this
// capability must name itself.
extern const std::array<std::string_view, 30> operation_words;

// ln(1 + N / 15) for an index of N entries, in single precision: the weight of a word found in
// at most 15 capabilities is at least this.
float significance_threshold(const ReaderIndex& index);

// The word is in one of the entry's weighted fields.
bool word_in_entry_fields(const CapabilityEntry& entry, std::string_view word);

// The pieces of the text cut at every `separator`, each normalised, empty pieces kept.
std::vector<std::string> split_normalized(std::string_view text, char separator);

// The first word of more than 2 characters that is neither a stop word, a data-set noun nor in
// `excluded`.
std::optional<std::string> next_distinctive_word(std::span<const std::string> words, const WordSet& excluded);

// Sets the state's target and bonus and appends the asked-output doubts.
void read_asked_output(ProcedureReadState& state, const Pack& pack, const Procedure& procedure,
                       const ReaderIndex& index);

}  // namespace velk
