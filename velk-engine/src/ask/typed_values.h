// Typed stated values: the values written in a question placed on a procedure's typed inputs, in
// four passes that each see what the earlier ones took (explicit assignments, lists, stated
// numbers, choices), with the working state that the procedure reader turns into a reading.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/tokens.h"
#include "ask/wording.h"
#include "velk/input_value.h"
#include "velk/json.h"

namespace velk {

struct InputSpec;
struct OutputSpec;
struct Pack;
struct Procedure;
struct ReaderIndex;

// One procedure reading in the making.
struct ProcedureReadState {
  std::span<const QuestionToken> tokens;
  std::vector<bool> used;                             // one per token: consumed by a pass
  std::map<std::string, InputValue, std::less<>> placed;  // input symbol -> value
  std::vector<std::string> doubts;                    // in the order the steps meet them
  std::size_t unread = 0;                             // values read but placed on no input
  std::vector<std::pair<std::size_t, Json>> list_values;  // (token position, list) from pass 2

  // Set by the asked-output checks.
  std::optional<std::string> target;
  float bonus = 0.0f;

  explicit ProcedureReadState(std::span<const QuestionToken> question)
      : tokens(question), used(question.size(), false) {}
};

// Runs the four passes on the state. The kinds' dimensions come from the pack.
void place_stated_values(ProcedureReadState& state, const Pack& pack, const Procedure& procedure,
                         const ReaderIndex& index);

// The inputs still without a value, in declaration order: list ("vector", "matrix", "edges"),
// number-like ("number", "integer" or no type) and "choice" inputs.
std::vector<const InputSpec*> next_list_input(std::span<const InputSpec> inputs, const ProcedureReadState& state);
std::vector<const InputSpec*> next_number_input(std::span<const InputSpec> inputs, const ProcedureReadState& state);
std::vector<const InputSpec*> next_choice_input(std::span<const InputSpec> inputs, const ProcedureReadState& state);

// The words of an input's meaning and the normalised pieces of its symbol split at "_".
WordSet input_words(const InputSpec& input);
// The same for an output.
WordSet output_word_set(const OutputSpec& output);

// The question words of the tokens, each normalised.
WordSet normalized_question_words(std::span<const QuestionToken> tokens);

// Every text whose phrase words, normalised, stand as a run of the normalised question words.
std::vector<std::string> find_said_phrase(std::span<const std::string> texts, std::span<const std::string> question_words);

// 0 for a value that is not a list, 1 for a list of scalars (or an empty list), 2 for a list
// whose first item is a list of scalars, and so on.
std::size_t list_shape(const Json& value);

}  // namespace velk
