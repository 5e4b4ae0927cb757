// "set R1 to 120 ohm", "put 3 kg for m", "R1 = 4.7k", "set it to 5", "make the mode ray diagram",
// "set the flag to yes": an absolute value for one input, in three forms (value for input,
// input then value, input and words).
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "intent/references.h"
#include "intent/value_commands.h"
#include "intent/word_lists.h"

namespace telmor {
namespace {

// A phrase opening with one of these is turned down before any form is tried, unless that first
// word refers to an input on screen: with an input "a", "a = 5" still goes on.
constexpr std::string_view kQuestionStarts[] = {"a",    "an",      "how",       "why",      "what",
                                                "find", "which",   "compute",   "calculate", "determine"};
// Skipped at the front of a phrase by leading_count. The articles are here so that "set the mode"
// starts at "mode", but is_set_verb leaves them out, since an article alone does not ask for a
// change.
constexpr std::string_view kLeadingWords[] = {"a",     "an",     "set",    "put",    "use",  "let",
                                              "try",   "the",    "make",   "type",   "give", "fill",
                                              "enter", "change", "assign", "update", "switch"};
// input_and_words splits the phrase at the first of these words. None of them may also stand in
// kLeadingWords, or that split could fall inside the skipped words.
constexpr std::string_view kConnectors[] = {"to", "=",      "at", "as",     "be",      "is",   "equal",
                                            "equals", "of", "should", "becomes", "into", "with", "on"};
// The connectors and some fillers, removed between the leading words and the number: "set the
// value of R1 to 5" leaves just "R1".
constexpr std::string_view kDroppedFromInput[] = {"to",     "=",       "at",   "as",   "be", "is",  "equal", "equals",
                                                  "of",     "should",  "becomes", "into", "with", "on", "a",   "an",
                                                  "the",    "its",     "now",  "value"};
constexpr std::string_view kTrailingFillers[] = {".", "!", "now", "please", "thanks", "instead"};
constexpr std::string_view kPronouns[] = {"it", "this", "that"};

bool is_set_verb(std::string_view lower) {
  return in_list(kLeadingWords, lower) && lower != "a" && lower != "an" && lower != "the";
}

// Stops at a word that refers to an input even if it is in the list, so "set a to 5" with an input
// "a" gives 1 and leaves "a" to be matched as the name.
std::size_t leading_count(Words words, const ScreenContext& context) {
  std::size_t k = 0;
  while (k < words.size() && in_list(kLeadingWords, words[k].lower) && !is_symbol_reference(words, k, context)) ++k;
  return k;
}

// The words from..to that may name the input.
std::vector<PhraseWord> input_part(Words words, std::size_t from, std::size_t to, const ScreenContext& context) {
  std::vector<PhraseWord> kept;
  for (std::size_t i = from; i < to; ++i) {
    // A listed word stays when it refers to an input here; without this test an input with such a
    // symbol could not be set by name.
    if (!in_list(kDroppedFromInput, words[i].lower) || is_symbol_reference(words, i, context)) kept.push_back(words[i]);
  }
  return kept;
}

RecogniserOutcome set_from_number(const ScreenInput& input, const SpokenNumber& number) {
  auto parsed = parse_value_with_unit(input, number);
  // A value that cannot be parsed for this input answers with its own error, not with "not
  // recognised".
  if (auto* error = std::get_if<PhraseError>(&parsed)) return std::move(*error);
  ParsedValue value = std::get<ParsedValue>(std::move(parsed));
  return recognised({make_set_action(input.symbol, std::move(value.value), std::move(value.unit))});
}

// "put 3 kg for m": the first number between the leading words and "for" must end at "for".
std::optional<RecogniserOutcome> value_for_input(Words words, const ScreenContext& context, std::size_t k, bool verb) {
  // nullopt means that this form does not apply and recognise_set tries the next one; a
  // not_recognised() from here ends the search instead.
  const std::optional<std::size_t> at = first_word(words, "for");
  if (!at || k >= *at) return std::nullopt;
  const std::size_t i = *at;
  for (std::size_t j = k; j < i; ++j) {
    // The reading sees only the words before "for", so neither a number nor its unit can run past
    // it.
    const std::optional<SpokenNumber> number = words_to_number(words.first(i), j);
    if (!number) continue;
    // For "put 3 kg for m", k is 1 and "for" is word 3; the number starts at 1 and uses 2 words,
    // and 1 + 2 = 3 fits. With a word left between them the form is given up, and later numbers
    // are not tried.
    if (j + number->used != i) return std::nullopt;
    const Words named = words.subspan(i + 1);
    const InputReference reference = match_input_reference(context.inputs, named);
    if (const auto* error = std::get_if<PhraseError>(&reference)) return *error;
    const ScreenInput* input = std::get<const ScreenInput*>(reference);
    if (input == nullptr) {
      // Without a set verb an unknown name is no clear request, so the phrase is just not
      // recognised.
      if (verb && !context.inputs.empty()) return no_such_input_sentence(context, named);
      return not_recognised();
    }
    return set_from_number(*input, *number);
  }
  return std::nullopt;
}

// "set R1 to 5 kohm", "R1 = 5", "set it to 5".
RecogniserOutcome input_then_value(Words words, const ScreenContext& context, std::size_t k, bool verb,
                                   std::size_t j, const SpokenNumber& number) {
  const std::vector<PhraseWord> named = input_part(words, k, j, context);
  // After the number and its unit only fillers may follow: "set R1 to 5 now" passes, while "set R1
  // to 5 and R2 to 6" is refused as a whole, not half carried out.
  const bool trailing_ok = std::all_of(words.begin() + static_cast<std::ptrdiff_t>(j + number.used), words.end(),
                                       [](const PhraseWord& word) { return in_list(kTrailingFillers, word.lower); });
  if (!trailing_ok) return not_recognised();
  const bool pronoun = any_word_in(named, kPronouns);
  // "set to 5" names nothing and "set it to 5" only a pronoun; both mean the input set last. A
  // pronoun beside another word goes on to the name matching below.
  if (named.empty() || (named.size() == 1 && pronoun)) {
    const ScreenInput* earlier = context.last_set_input ? input_by_symbol(context, *context.last_set_input) : nullptr;
    // A bare "5" or "= 5" has neither verb nor pronoun and must not change the earlier input.
    if (earlier != nullptr) return pronoun || verb ? set_from_number(*earlier, number) : not_recognised();
    return pronoun && !context.inputs.empty() ? which_input_sentence(context) : not_recognised();
  }
  const InputReference reference = match_input_reference(context.inputs, named);
  if (const auto* error = std::get_if<PhraseError>(&reference)) return *error;
  const ScreenInput* input = std::get<const ScreenInput*>(reference);
  if (input == nullptr) {
    const bool equals = j > 0 && words[j - 1].lower == "=";
    // An unknown name gets an error sentence only if the phrase clearly sets something, by a verb
    // or by "=" right before the number, and the name looks like a symbol.
    if (!(verb || equals) || !is_symbol_word(named)) return not_recognised();
    if (context.inputs.empty()) {
      return phrase_error(
          fmt::format("no capability is open, so there is no input \"{}\" (open one first)", phrase_text(named)));
    }
    return no_such_input_sentence(context, named);
  }
  // A number cannot be the value of these types, so the answer gives the choices.
  if (input->type == "choice" || input->type == "boolean") return choices_sentence(*input);
  return set_from_number(*input, number);
}

// "set the mode to ray diagram", "set the flag to on", "set the label to left side".
RecogniserOutcome input_and_words(Words words, const ScreenContext& context, std::size_t k, bool verb) {
  const auto connector = std::find_if(words.begin(), words.end(),
                                      [](const PhraseWord& word) { return in_list(kConnectors, word.lower); });
  if (connector == words.end()) return match_choice_value(verb, context, words, k);
  // In "set the mode to ray diagram" k is 2 and the connector is word 3, so "mode" is the name and
  // "ray diagram" the value.
  const auto i = static_cast<std::size_t>(connector - words.begin());
  // In "switch to ray diagram" the connector comes right after the leading words, and the name is
  // empty.
  const Words named = i > k ? words.subspan(k, i - k) : Words();
  const InputReference reference = match_input_reference(context.inputs, named);
  if (const auto* error = std::get_if<PhraseError>(&reference)) return *error;
  const ScreenInput* input = std::get<const ScreenInput*>(reference);
  if (input == nullptr) return match_choice_value(verb, context, words, k);
  const Words said = words.subspan(i + 1);
  if (input->type == "choice" || input->type == "boolean") {
    if (std::optional<std::string> value = choice_from_words(*input, said)) {
      return recognised({make_set_action(input->symbol, std::move(*value), std::nullopt)});
    }
    return choices_sentence(*input);
  }
  // recognise_set comes here only when it found no number from word k on, so a numeric input has
  // nothing to take.
  if (input->type == "number" || input->type == "integer" || said.empty()) return not_recognised();
  return recognised({make_set_action(input->symbol, phrase_text(said), std::nullopt)});
}

}  // namespace

// The position is that of the word before the number; at the last word, or past the end, the
// answer is false.
bool number_after_word(Words words, std::size_t position) {
  return position + 1 < words.size() && words_to_number(words, position + 1).has_value();
}

// Sets a choice with no input named: the words after the leading ones must fit a choice of exactly
// one input. Inputs of type "boolean" are passed over and need their name.
RecogniserOutcome match_choice_value(bool has_verb, const ScreenContext& context, Words words, std::size_t leading) {
  if (!has_verb) return not_recognised();
  const Words said = words.subspan(std::min(leading, words.size()));
  const ScreenInput* taker = nullptr;
  std::optional<std::string> taken;
  for (const ScreenInput& input : context.inputs) {
    if (input.type != "choice") continue;
    std::optional<std::string> value = choice_from_words(input, said);
    if (!value) continue;
    // A second input that takes the same words makes the phrase ambiguous, so neither is set.
    if (taker != nullptr) return not_recognised();
    taker = &input;
    taken = std::move(value);
  }
  if (taker == nullptr) return not_recognised();
  return recognised({make_set_action(taker->symbol, std::move(*taken), std::nullopt)});
}

RecogniserOutcome recognise_set(Words words, const ScreenContext& context) {
  if (words.empty()) return not_recognised();
  if (in_list(kQuestionStarts, words[0].lower) && !is_symbol_reference(words, 0, context)) return not_recognised();
  const std::size_t k = leading_count(words, context);
  const bool verb = k > 0 && is_set_verb(words[0].lower);
  // This form must come first: input_then_value would take the 3 of "put 3 kg for m" and then
  // refuse the phrase for the words "for m" after it.
  if (std::optional<RecogniserOutcome> outcome = value_for_input(words, context, k, verb)) return std::move(*outcome);
  // The first number decides, and whatever input_then_value answers is final. Starting at k keeps
  // the leading words from being read as numbers.
  for (std::size_t j = k; j < words.size(); ++j) {
    if (const std::optional<SpokenNumber> number = words_to_number(words, j)) {
      return input_then_value(words, context, k, verb, j, *number);
    }
  }
  return input_and_words(words, context, k, verb);
}

}  // namespace telmor
