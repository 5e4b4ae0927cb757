/*
 * Answers a question from the ScreenContext alone, as a sentence with no action.
 * recognise_screen_question tries the readings from fixed to open: whole "where am I" phrases,
 * then an opening such as "what is" followed by a subject. The subject is compared with the words
 * for the screen, the theme and the answer before it is looked up as a quantity, first among the
 * answer values and then among outputs and inputs. Whatever fits none of these comes back as not
 * recognised.
 */
#include "intent/screen_questions.h"

#include <fmt/format.h>

#include <algorithm>

#include "front/data.h"
#include "intent/references.h"
#include "intent/word_lists.h"
#include "velk/figures.h"

namespace telmor {
namespace {

constexpr std::string_view kWhereAmI[] = {"where am i",   "what is open",       "what is on screen",
                                          "what's open",  "what am i looking at", "what is this",
                                          "what page is this", "which capability is this", "what's on screen"};
constexpr std::string_view kOpenings[] = {"what is",  "what's",   "whats",    "what are",    "how much is",
                                          "how big is", "how large is", "how high is", "tell me", "show me",
                                          "give me",  "read me",  "say",      "what does",   "what value is",
                                          "what was", "how much", "what",     "value of"};
constexpr std::string_view kScreenSubjects[] = {"open", "this", "this page", "where am i"};
constexpr std::string_view kThemeSubjects[] = {"mode", "theme", "the theme"};
constexpr std::string_view kAnswerSubjects[] = {"it",  "answer", "result", "output",
                                                "the answer", "the result", "the output"};
constexpr std::size_t kMostContentWords = 6;

std::string on_screen(const ScreenContext& context) {
  if (context.path_names.empty()) return "On screen: the home page.";
  return fmt::format("On screen: {}.", joined(context.path_names, " / "));
}

// Compares the whole phrase, with question marks left out: "where am i ?" matches, "where am i
// now" does not.
bool is_where_am_i(Words words) {
  std::string text;
  for (const PhraseWord& word : words) {
    if (word.lower == "?") continue;
    text += (text.empty() ? "" : " ") + word.lower;
  }
  return in_list(kWhereAmI, text);
}

// "the answer" and "a mass" read without their article.
std::string subject_text(Words subject) {
  std::string_view text;
  const std::string joined = clause_text(subject);
  text = joined;
  while (text.starts_with("the ")) text.remove_prefix(4);
  while (text.starts_with("a ")) text.remove_prefix(2);
  // Copied because text points into the local string, which ends with this function.
  return std::string(text);
}

// Turns down a subject with a number or "=" in it, so "what is mass = 5" is not answered as a
// question about mass. Six content words still pass, seven do not.
bool is_asked_subject(Words subject) {
  if (subject.empty()) return false;
  const bool numbers = std::any_of(subject.begin(), subject.end(), [](const PhraseWord& word) {
    return is_number_text(word.lower) || word.lower == "=";
  });
  return !numbers && content_words(word_texts(subject)).size() <= kMostContentWords;
}

RecogniserOutcome say(std::string sentence) { return recognised({}, std::move(sentence)); }

// When the answer is refused, the value is named together with the refusal message and its number
// is not read out.
RecogniserOutcome value_sentence(const ScreenAnswerValue& value, const ScreenContext& context, bool refused) {
  if (refused) return say(fmt::format("There is no {} now: {}", value.meaning, context.answer_message));
  return say(describe_value(value));
}

// No answer value is named: an output the refused answer lacks, or an input.
RecogniserOutcome output_or_input(Words subject, const std::vector<std::string>& query, const ScreenContext& context,
                                  bool refused) {
  // A refused answer may not list the quantity asked for, so the capability's declared outputs are
  // searched as well. This comes before the inputs, so an output that matches gets the reason for
  // the refusal.
  if (refused && !query.empty() && context.open_capability) {
    const std::string& open = *context.open_capability;
    const std::size_t slash = open.find('/');
    const std::string model = open.substr(0, slash);
    // "a/b" gives model "a" and capability "b". Without a slash the whole text is the model; the
    // npos case is tested because npos + 1 wraps to 0 and would make the whole text the capability
    // too.
    const std::string capability = slash == std::string::npos ? std::string() : open.substr(slash + 1);
    if (const CapData* data = capability_data(model, capability)) {
      if (const Output* output = find_output_by_words(data->outputs, query, subject)) {
        return say(fmt::format("There is no {} for these inputs: {}", output->meaning, context.answer_message));
      }
    }
  }
  const InputReference reference = match_input_reference(context.inputs, subject);
  const auto* input = std::get_if<const ScreenInput*>(&reference);
  // The reference may hold something other than an input, or a null input; both end unanswered,
  // and the pointer is used only after this check.
  if (input == nullptr || *input == nullptr) return not_recognised();
  const std::string unit = (*input)->unit.empty() ? std::string() : " " + (*input)->unit;
  return say(fmt::format("{} ({}) is set to {}{}.", (*input)->symbol, (*input)->meaning, (*input)->value, unit));
}

// Looks the subject up in two ways, by symbol and by the words of the meaning, and lets an exact
// meaning settle a tie. If "energy" fits both "energy" and "kinetic energy", the single exact one
// is taken. If several fit and no single one is exact, the reply asks which one and lists them.
RecogniserOutcome quantity_answer(Words subject, const ScreenContext& context, bool refused) {
  const ScreenAnswerValue* direct = find_value_by_symbol(context.answer_values, subject);
  const std::vector<std::string> query = words_query(subject);
  const std::vector<const ScreenAnswerValue*> candidates = values_matching_words(context.answer_values, query);
  const std::vector<const ScreenAnswerValue*> exact = values_with_exact_meaning(candidates, query);
  const ScreenAnswerValue* value = nullptr;
  if (candidates.size() == 1 || exact.size() == 1) {
    // The symbol match goes first. In the last case exact has one entry, as the condition above
    // guarantees, so front() is valid.
    value = direct != nullptr ? direct : candidates.size() == 1 ? candidates.front() : exact.front();
  } else if (candidates.size() >= 2) {
    return say(fmt::format("Which one: {}?", joined(describe_values(candidates), ", ")));
  } else {
    // No meaning fits, so the symbol decides alone; if that is null too, the search goes on to
    // outputs and inputs.
    value = direct;
  }
  if (value != nullptr) return value_sentence(*value, context, refused);
  return output_or_input(subject, query, context, refused);
}

}  // namespace

std::vector<std::string> word_texts(Words words) { return lower_forms(words); }

std::string describe_value(const ScreenAnswerValue& value) {
  // Without a meaning the symbol stands alone: "KE is 24 J."
  const std::string subject = value.meaning.empty() ? value.symbol
                                                    : velk::capitalize_first(value.meaning) + " " + value.symbol;
  // The space belongs to the unit, so a value without one reads "24." and not "24 .".
  const std::string unit = value.unit.empty() ? std::string() : " " + value.unit;
  return fmt::format("{} is {}{}.", subject, value.value, unit);
}

RecogniserOutcome recognise_screen_question(Words words, const ScreenContext& context) {
  if (is_where_am_i(words)) return say(on_screen(context));
  // The longest opening has to win because some begin with others: "what is the mass" must leave
  // "the mass", where the shorter "what" would leave "is the mass".
  const std::optional<std::size_t> opening = longest_leading_phrase(words, kOpenings);
  if (!opening) return not_recognised();
  const std::vector<PhraseWord> subject = drop_filler_words(words.subspan(*opening));
  if (!is_asked_subject(subject)) return not_recognised();
  const std::string text = subject_text(subject);
  if (in_list(kScreenSubjects, text) || clause_text(words) == "where am i") return say(on_screen(context));
  if (in_list(kThemeSubjects, text)) return say(fmt::format("The {} theme.", context.dark ? "dark" : "light"));
  // The screen and the theme can be asked about on any page; values can be asked about on a
  // capability page alone.
  if (context.view != "capability") return not_recognised();
  const bool refused = context.answer_state == "refused";
  if (in_list(kAnswerSubjects, text)) {
    // Refusal is tested before the values, so the user hears the reason even when no value is
    // listed.
    if (refused) return say(fmt::format("There is no number: {}", context.answer_message));
    if (context.answer_values.empty()) return not_recognised();
    // With several values, "the answer" means the first in the list; the check above keeps front()
    // off an empty one.
    return say(describe_value(context.answer_values.front()));
  }
  return quantity_answer(subject, context, refused);
}

}  // namespace telmor
