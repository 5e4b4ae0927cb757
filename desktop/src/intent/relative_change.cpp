// "double h", "halve it", "increase the mass a bit", "raise v by 10%", "R2 times 3", "take 2 from
// m": a new value computed from the one on screen.
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "action/arguments.h"
#include "intent/references.h"
#include "intent/value_commands.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

struct FactorWord {
  std::string_view word;
  double factor;
};

// In order of precedence: "double" wins over "triple" in one clause.
constexpr FactorWord kFactorWords[] = {{"double", 2},    {"twice", 2},     {"triple", 3},
                                       {"treble", 3},    {"quadruple", 4}, {"halve", 0.5}};
// Looked for only when no factor word is there, as in "cut it in half".
constexpr std::string_view kHalvingPhrases[] = {"in half", "by half", "half as"};
constexpr double kHalving = 0.5;

constexpr std::string_view kMultiplyWords[] = {"times", "multiply", "multiplied"};
constexpr std::string_view kDivideWords[] = {"divide", "divided"};
constexpr std::string_view kAddWords[] = {"plus", "add"};
constexpr std::string_view kSubtractWords[] = {"take", "minus", "subtract"};
constexpr std::string_view kUpWords[] = {"up",      "more",    "grow",    "lift",    "bump",    "raise",
                                         "boost",   "bigger",  "larger",  "higher",  "greater", "increase",
                                         // A comparative says the way: "make the pendulum 50 cm longer".
                                         "longer",  "taller",  "wider",   "thicker", "heavier", "faster",
                                         "hotter",  "warmer",  "stronger", "further", "farther"};
constexpr std::string_view kDownWords[] = {"cut",     "less",    "drop",     "down",     "lower",    "reduce",
                                           "shrink",  "lessen",  "smaller",  "decrease", "decrement",
                                           "shorter", "narrower", "thinner", "slower",   "colder",   "cooler",
                                           "weaker"};
// The "as big" of "twice as big" and "three times as large": the factor says it all.
constexpr std::string_view kComparisonWords[] = {"as",   "big",  "large", "long", "high", "tall",
                                                 "wide", "heavy", "fast", "strong", "great"};
// These choose the size of a step only when the clause has no number and no factor. They are
// repeated in kNoiseWords so that they are not taken for the name of an input.
constexpr std::string_view kSmallWords[] = {"slightly", "somewhat", "little", "bit"};
constexpr std::string_view kBigWords[] = {"lot", "way", "much"};
// Words that scan_clause leaves out of the part that may name an input. A new operator word above
// needs an entry here as well, or it would end up in that part and spoil the match.
constexpr std::string_view kNoiseWords[] = {
    "make",  "set",    "change", "the",    "a",      "bit",    "little", "slightly", "much",   "lot",
    "way",   "by",     "to",     "it",     "times",  "multiply", "multiplied", "divide", "divided", "add",
    "plus",  "subtract", "minus", "take",  "from",   "in",     "half",   "of",       "and",    "please",
    "value", "some",   "more",   "less",   "than",   "is",     "be",     "should",   "turn",   "go",
    "push",  "pull",   "can",    "you",    "would",  "could",  "get",    "rather",   "somewhat", "even",
    "percent", "%",    "factor", "fold",   "away",   "off",    "x"};

// Plain steps: up doubles, down halves; a big word goes ten times as far, a small one a tenth.
struct Step {
  double plain;
  double big;
  double small;
};
constexpr Step kUpStep = {2, 10, 1.1};
constexpr Step kDownStep = {0.5, 0.1, 0.9};
constexpr double kPercent = 100;

// Several flags can be true for one clause; new_value and by_number decide which of them counts.
struct ChangeWords {
  std::optional<double> factor;
  bool multiply = false, divide = false, add = false, subtract = false;
  bool up = false, down = false, small = false, big = false, to = false;
};

std::optional<double> factor_of(Words words) {
  // The order of the table decides, not that of the words in the clause.
  for (const FactorWord& entry : kFactorWords) {
    if (has_word(words, entry.word)) return entry.factor;
  }
  for (std::string_view phrase : kHalvingPhrases) {
    if (phrase_in_words(words, phrase)) return kHalving;
  }
  return std::nullopt;
}

ChangeWords change_words(Words words) {
  // The values are given by position and must follow the order of the fields in ChangeWords. Two
  // flags swapped by mistake would still compile.
  return ChangeWords{factor_of(words),           any_word_in(words, kMultiplyWords), any_word_in(words, kDivideWords),
                     any_word_in(words, kAddWords), any_word_in(words, kSubtractWords), any_word_in(words, kUpWords),
                     any_word_in(words, kDownWords), any_word_in(words, kSmallWords),  any_word_in(words, kBigWords),
                     has_word(words, "to")};
}

// Without a factor or operator the clause needs exactly one direction, so "increase h" passes and
// a clause with neither "up" nor "down" words does not. With one, as in "double h", the direction
// may be missing, but two opposite ones are still refused.
bool passes_gate(const ChangeWords& w) {
  if (!w.factor && !w.multiply && !w.divide && !w.add && !w.subtract) return w.up != w.down;
  return !(w.up && w.down);
}

bool is_factor_word(std::string_view lower) {
  for (const FactorWord& entry : kFactorWords) {
    if (entry.word == lower) return true;
  }
  return false;
}

struct Scan {
  std::optional<SpokenNumber> number;  // the last number of the clause
  std::vector<PhraseWord> rest;        // the words that may name the input
};

Scan scan_clause(Words words, const ScreenContext& context) {
  Scan scan;
  for (std::size_t i = 0; i < words.size();) {
    // Numbers are read first, so the words that make up a number and its unit never reach the part
    // that names the input.
    if (std::optional<SpokenNumber> number = words_to_number(words, i)) {
      // At least one word is passed, so the loop always moves on.
      i += std::max<std::size_t>(number->used, 1);
      // A later number replaces an earlier one.
      scan.number = std::move(number);
      continue;
    }
    const std::string& lower = words[i].lower;
    // A word that refers to a symbol on screen is kept even when it is in one of the lists;
    // otherwise an input whose symbol is "x" could not be named.
    const bool skipped = !is_symbol_reference(words, i, context) &&
                         (in_list(kUpWords, lower) || in_list(kDownWords, lower) || is_factor_word(lower) ||
                          in_list(kNoiseWords, lower) || in_list(kComparisonWords, lower));
    if (!skipped) scan.rest.push_back(words[i]);
    ++i;
  }
  return scan;
}

// The input named by the rest of the clause, an earlier clause's input for "it", a Close for
// "make it smaller" over an enlarged figure, or the sentence why none is meant.
std::variant<const ScreenInput*, RecogniserOutcome> changed_input(Words words, const ScreenContext& context,
                                                                  const Scan& scan, const ChangeWords& w) {
  // The pointer found goes into context.inputs and not into the scan, so it stays valid as long as
  // the context is unchanged.
  const InputReference reference = match_input_reference(context.inputs, scan.rest);
  if (const auto* error = std::get_if<PhraseError>(&reference)) return RecogniserOutcome(*error);
  if (const ScreenInput* input = std::get<const ScreenInput*>(reference)) return input;
  const bool pronoun = has_word(words, "it") || has_word(words, "that");
  // After a set, "it" means the input of that set. This comes before the test for an enlarged
  // figure, so in "set h to 5 and make it smaller" the input shrinks and no figure is closed.
  if (context.last_set_input && (scan.rest.empty() || pronoun)) {
    if (const ScreenInput* input = input_by_symbol(context, *context.last_set_input)) return input;
    // The input of the earlier clause is not among those of the context, so the pronoun has
    // nothing to stand for.
    return not_recognised();
  }
  // "make it smaller" has no words left after the scan and no number; with "by 2" added it would
  // be about a value, and the figure stays open.
  if (pronoun && scan.rest.empty() && !scan.number && context.enlarged_figure && w.down) {
    return recognised({Close{}});
  }
  // A clear wish for a change without a name is answered with the question which input is meant,
  // provided that there are inputs at all.
  if (scan.rest.empty() && (w.factor || pronoun)) {
    return context.inputs.empty() ? not_recognised() : which_input_sentence(context);
  }
  // The words look like a symbol that no input has, which deserves its own sentence; other words
  // may belong to a different kind of command.
  if (!scan.rest.empty() && !context.inputs.empty() && is_symbol_word(scan.rest)) {
    return no_such_input_sentence(context, scan.rest);
  }
  return not_recognised();
}

// From 5, a plain step up gives 10, a big one 50 and a small one 5.5; a plain step down gives 2.5,
// a big one 0.5 and a small one 4.5. A small word wins when both kinds occur.
double stepped(double current, const Step& step, const ChangeWords& w) {
  if (w.small) return current * step.small;
  return current * (w.big ? step.big : step.plain);
}

// A new value, an absolute Set ("increase R1 to 5 kohm"), an error, or nothing for no change word.
using NewValue = std::variant<double, RecogniserOutcome>;

NewValue by_number(Words words, const ScreenInput& input, double current, const SpokenNumber& number,
                   const ChangeWords& w) {
  // Multiplying and dividing come first and use the bare number, so "R2 times 3" turns 4 into 12.
  if (w.multiply) return current * number.value;
  if (w.divide) {
    // Tested here so that the user gets a sentence about the division itself and not the later one
    // about a value too large to write.
    if (number.value == 0) return dividing_by_zero_text();
    return current / number.value;
  }
  // An operator word wins over a direction: "take 2 from m" subtracts, and "add" adds even beside
  // a down word. With neither, only a down word makes the change negative.
  const double sign = w.add ? 1 : w.subtract ? -1 : w.down ? -1 : 1;
  const bool percent = number.unit == std::optional<std::string>("%");
  // w.to comes first because it guarantees that first_word finds the "to" that is dereferenced
  // here. The number then is the new value itself and not the amount of the change.
  if (w.to && !percent && number_after_word(words, *first_word(words, "to"))) {
    auto parsed = parse_value_with_unit(input, number);
    if (auto* error = std::get_if<PhraseError>(&parsed)) return RecogniserOutcome(std::move(*error));
    ParsedValue value = std::get<ParsedValue>(std::move(parsed));
    return recognised({make_set_action(input.symbol, std::move(value.value), std::move(value.unit))});
  }
  // "reduce v by 10%" at 20 gives 20 * (1 - 10 / 100) = 18.
  if (percent) return current * (1 + sign * number.value / kPercent);
  // The amount added is the one check_unit_for_input returns and not the number as spoken, and a
  // unit it rejects ends the clause with its sentence.
  auto converted = check_unit_for_input(input, number);
  if (auto* error = std::get_if<PhraseError>(&converted)) return RecogniserOutcome(std::move(*error));
  return current + sign * std::get<double>(converted);
}

NewValue new_value(Words words, const ScreenInput& input, double current, const Scan& scan, const ChangeWords& w) {
  // A factor wins over everything else, so a number in the same clause is not used.
  if (w.factor) return current * *w.factor;
  if (scan.number) return by_number(words, input, current, *scan.number, w);
  if (w.up) return stepped(current, kUpStep, w);
  if (w.down) return stepped(current, kDownStep, w);
  // Reached when an operator has no number to work with, as in "multiply m".
  return not_recognised();
}

// Half away from zero, saturating at the ends of 64 bits.
std::string integer_text(double value) {
  // 2.5 becomes "3" and -2.5 becomes "-3". NaN fits no comparison below and must not reach the
  // cast.
  if (std::isnan(value)) return "0";
  const double rounded = std::round(value);
  // As a double this bound is 2 to the power 63, one more than the largest 64-bit integer, so the
  // test has to include equality. Casting a value outside the range would be undefined behaviour.
  if (rounded >= 9223372036854775807.0) return std::to_string(std::numeric_limits<std::int64_t>::max());
  if (rounded <= -9223372036854775808.0) return std::to_string(std::numeric_limits<std::int64_t>::min());
  return std::to_string(static_cast<std::int64_t>(rounded));
}

// The value of an input is text, so it can be empty or a word; such text and infinities count as
// no number.
std::optional<double> current_value(const ScreenInput& input) {
  const std::optional<double> value = read_double(velk::trim_unicode(input.value));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace

// The gate works on the word lists alone and turns away other clauses before numbers and inputs
// are looked up. After that, each step either hands its result to the next or ends the clause with
// its own outcome.
RecogniserOutcome recognise_relative_change(Words words, const ScreenContext& context) {
  const ChangeWords w = change_words(words);
  if (!passes_gate(w)) return not_recognised();
  const Scan scan = scan_clause(words, context);
  auto named = changed_input(words, context, scan, w);
  if (auto* outcome = std::get_if<RecogniserOutcome>(&named)) return std::move(*outcome);
  const ScreenInput& input = *std::get<const ScreenInput*>(named);
  const std::optional<double> current = current_value(input);
  if (!current) {
    return phrase_error(fmt::format("{} is \"{}\" now: only a number can be made larger or smaller", input.symbol,
                                    input.value));
  }
  NewValue computed = new_value(words, input, *current, scan, w);
  // This can be a finished action as well as an error, since "increase R1 to 5 kohm" is settled in
  // by_number.
  if (auto* outcome = std::get_if<RecogniserOutcome>(&computed)) return std::move(*outcome);
  const double value = std::get<double>(computed);
  // Writing an overflow as "0" would set a wrong value without a word.
  if (!std::isfinite(value)) {
    return phrase_error(fmt::format("the new value of {} is too large to write", input.symbol));
  }
  // An integer input is rounded: 3 halved is 1.5 and is written as "2".
  std::string text = input.type == "integer" ? integer_text(value) : format_spoken_number(value);
  std::optional<std::string> unit;
  // The result is in the unit the input has now, so that unit goes with it; an input without one
  // gets none.
  if (input.has_unit && !input.unit.empty()) unit = input.unit;
  return recognised({make_set_action(input.symbol, std::move(text), std::move(unit))});
}

}  // namespace telmor
