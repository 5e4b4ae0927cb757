// What the words of a clause name on screen: an input, a figure, an answer value or an output,
// matched by symbol first and then by the stems of meanings and titles.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "front/data.h"
#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

// An input of the context, none (nullptr) or the sentence of an ambiguity.
using InputReference = std::variant<const ScreenInput*, PhraseError>;
// A figure number from 1, none, or a figure sentence.
using FigureReference = std::variant<std::optional<std::size_t>, PhraseError>;

InputReference match_input_reference(std::span<const ScreenInput> inputs, Words words);
// Refreshes stale figure titles first (through open_model_page).
FigureReference match_figure_reference(Words words, ScreenContext& context);

const ScreenAnswerValue* find_value_by_symbol(std::span<const ScreenAnswerValue> values, Words words);
std::vector<const ScreenAnswerValue*> values_matching_words(std::span<const ScreenAnswerValue> values,
                                                            std::span<const std::string> query);
std::vector<const ScreenAnswerValue*> values_with_exact_meaning(std::span<const ScreenAnswerValue* const> values,
                                                                std::span<const std::string> query);
// "meaning (symbol)" for each value.
std::vector<std::string> describe_values(std::span<const ScreenAnswerValue* const> values);
const Output* find_output_by_words(std::span<const Output> outputs, std::span<const std::string> query, Words words);

// The words that are no stop word and hold an alphanumeric character.
std::vector<std::string> content_words(std::span<const std::string> words);
std::vector<std::string> query_stems(std::span<const std::string> words);
std::vector<std::string> hyphen_part_stems(std::string_view word);
std::vector<std::string> text_stems(std::string_view text);
// The usual query: stems of the content words of the lower forms.
std::vector<std::string> words_query(Words words);
std::vector<std::string> lower_forms(Words words);
std::string phrase_text(Words words);
std::vector<PhraseWord> drop_filler_words(Words words);
bool is_stop_word(std::string_view lower);
// A word of asking for a figure ("show", "enlarge", "plot", ...), which names no title.
bool is_figure_command_word(std::string_view lower);
bool is_pronoun(std::span<const std::string> words);
bool mentions_figures(Words words);

}  // namespace telmor
