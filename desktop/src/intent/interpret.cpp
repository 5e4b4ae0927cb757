// The steps of one phrase: its words, courtesy stripped, the screen read, a worded question or a
// refusal caught whole, then clause by clause through the chain with the screen predicted in
// between, and the fallback for what nothing read.
#include "intent/interpret.h"

#include <algorithm>
#include <iterator>

#include "intent/chain.h"
#include "intent/help.h"
#include "intent/numbers.h"
#include "intent/politeness.h"
#include "intent/predict.h"
#include "intent/tokens.h"
#include "velk/text.h"

namespace telmor {
namespace {

IntentResult ask_whole(std::string_view phrase) { return IntentPlan{{Ask{std::string(phrase)}}, std::nullopt}; }

IntentResult fallback(std::string_view phrase, Words words) {
  if (looks_like_question(words)) return ask_whole(phrase);
  return PhraseError{"Not understood: \"" + std::string(phrase) + "\". " + std::string(help_text())};
}

bool ends_clause(std::string_view lower) { return lower == "," || lower == ";" || lower == "and" || lower == "then"; }

void add_sentence(std::optional<std::string>& say, const std::optional<std::string>& more) {
  if (!more) return;
  if (!say) {
    say = more;
  } else {
    *say += ' ';
    *say += *more;
  }
}

}  // namespace

std::vector<std::vector<PhraseWord>> split_clauses(Words words) {
  std::vector<std::vector<PhraseWord>> clauses;
  std::vector<PhraseWord> current;
  const auto close = [&] {
    if (!current.empty()) clauses.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& lower = words[i].lower;
    if (ends_clause(lower) && !joins_spoken_number(words, i)) {
      close();
    } else if (lower == "after" && i + 1 < words.size() && words[i + 1].lower == "that") {
      close();
      ++i;
    } else if (lower != "?") {
      current.push_back(words[i]);
    }
  }
  close();
  std::vector<std::vector<PhraseWord>> kept;
  for (std::vector<PhraseWord>& clause : clauses) {
    std::vector<PhraseWord> stripped = strip_politeness(std::move(clause));
    if (!stripped.empty()) kept.push_back(std::move(stripped));
  }
  return kept;
}

IntentResult interpret_phrase(std::string_view phrase, const velk::Json& state) {
  const std::string_view trimmed = velk::trim_unicode(phrase);
  if (trimmed.empty()) return PhraseError{"Say what to do. " + std::string(help_text())};
  const std::vector<PhraseWord> words = strip_politeness(phrase_tokens(trimmed));
  const ScreenContext screen = read_screen_context(state);

  // A worded problem is asked whole, before a word in it such as "post" or "print" can refuse it.
  if (is_early_question(words)) return ask_whole(trimmed);
  if (RecogniserOutcome refused = refuse_out_of_scope(words); auto* error = std::get_if<PhraseError>(&refused)) {
    return *error;
  }

  const std::vector<std::vector<PhraseWord>> clauses = split_clauses(words);
  if (clauses.empty()) return fallback(trimmed, words);
  // Every clause's symbols once, in phrase order; the later symbols of clause i begin where the
  // symbols of clause i + 1 do, so a long phrase is read in time linear in its length.
  std::vector<std::string> symbols;
  std::vector<std::size_t> symbols_after(clauses.size());
  for (std::size_t i = clauses.size(); i-- > 0;) {
    symbols_after[i] = symbols.size();
    std::vector<std::string> own = symbol_like_words(clauses[i]);
    symbols.insert(symbols.end(), std::make_move_iterator(own.rbegin()), std::make_move_iterator(own.rend()));
  }
  std::reverse(symbols.begin(), symbols.end());
  ScreenContext working = screen;
  IntentPlan plan;
  for (std::size_t i = 0; i < clauses.size(); ++i) {
    const std::span<const std::string> later = std::span<const std::string>(symbols).last(symbols_after[i]);
    RecogniserOutcome outcome = read_clause(ClauseRequest{clauses[i], working, later});
    if (auto* error = std::get_if<PhraseError>(&outcome)) return *error;
    auto* read = std::get_if<Recognised>(&outcome);
    if (read == nullptr) return fallback(trimmed, words);
    for (Action& action : read->actions) {
      predict_action(working, action);
      plan.actions.push_back(std::move(action));
    }
    add_sentence(plan.say, read->say);
  }
  if (plan.actions.empty() && !plan.say) return fallback(trimmed, words);
  return plan;
}

}  // namespace telmor
