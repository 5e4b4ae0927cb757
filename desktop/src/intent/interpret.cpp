// The steps of one phrase: its words, courtesy stripped, the screen read, a worded question or a
// refusal caught whole, then clause by clause through the chain with the screen predicted in
// between. A phrase not read is read once more with its slips of one letter read; what is still
// not read goes to the fallback, unless the phrase began as a command, which stays on its page
// with the words not read named.
#include "intent/interpret.h"

#include <algorithm>
#include <iterator>

#include "intent/chain.h"
#include "intent/command_verbs.h"
#include "intent/help.h"
#include "intent/numbers.h"
#include "intent/politeness.h"
#include "intent/predict.h"
#include "intent/references.h"
#include "intent/slips.h"
#include "intent/tokens.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

IntentResult ask_whole(std::string_view phrase) { return IntentPlan{{Ask{std::string(phrase)}}, std::nullopt}; }

IntentResult fallback(std::string_view phrase, Words words) {
  if (looks_like_question(words)) return ask_whole(phrase);
  return PhraseError{"Not understood: \"" + std::string(phrase) + "\". " + std::string(help_text())};
}

bool asks_in_words(Words words) {
  static constexpr std::string_view kAsking[] = {"?", "what", "how", "which", "why"};
  return any_word_in(words, kAsking);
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

namespace {

using ClauseList = std::vector<std::vector<PhraseWord>>;

// The clause that nothing read, when a clause was not read or the phrase gave nothing.
struct UnreadClause {
  std::optional<std::size_t> clause;
  bool command_word_unread = false;  // the clause is a command after a word nothing reads
};
using PhraseReading = std::variant<IntentResult, UnreadClause>;

PhraseReading read_clauses(const ClauseList& clauses, const ScreenContext& screen) {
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
    if (auto* error = std::get_if<PhraseError>(&outcome)) return IntentResult{*error};
    auto* read = std::get_if<Recognised>(&outcome);
    if (read == nullptr) return UnreadClause{i, std::get<NotRecognised>(outcome).command_word_unread};
    for (Action& action : read->actions) {
      predict_action(working, action);
      plan.actions.push_back(std::move(action));
    }
    add_sentence(plan.say, read->say);
  }
  if (plan.actions.empty() && !plan.say) return UnreadClause{};
  return IntentResult{std::move(plan)};
}

// Each clause with the words that a slip reading gives in place of the typed ones: the first
// word only (a verb) or every word. The readings made are added to the list.
template <typename SlipOf>
ClauseList with_slips_read(const ClauseList& clauses, bool first_only, std::vector<SlipReading>& readings,
                           const SlipOf& slip_of) {
  ClauseList read = clauses;
  for (std::vector<PhraseWord>& clause : read) {
    const std::size_t count = first_only ? std::min<std::size_t>(clause.size(), 1) : clause.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (const std::optional<std::string> word = slip_of(clause[i])) {
        readings.push_back(SlipReading{clause[i].raw, *word});
        clause[i] = read_as(clause[i], *word);
      }
    }
  }
  return read;
}

// The plan with the slips it read said first, so that no typed word goes unmentioned.
IntentResult with_slips_said(IntentResult result, std::span<const SlipReading> readings) {
  auto* plan = std::get_if<IntentPlan>(&result);
  if (plan == nullptr || readings.empty()) return result;
  std::optional<std::string> say = slips_sentence(readings);
  add_sentence(say, plan->say);
  plan->say = std::move(say);
  return result;
}

// A phrase that began as a command stays on its page: the words nothing knows are named, or else
// the clause that was not read.
PhraseError command_not_understood(std::string_view phrase, const ClauseList& clauses, const UnreadClause& unread,
                                   const SlipVocabulary& vocabulary) {
  std::string named;
  if (unread.clause) {
    for (const PhraseWord& word : clauses[*unread.clause]) {
      if (vocabulary.knows(word)) continue;
      if (!named.empty()) named += ", ";
      named += "\"" + word.raw + "\"";
    }
    if (named.empty() && clauses.size() > 1) named = "\"" + phrase_text(clauses[*unread.clause]) + "\"";
  }
  std::string sentence = "Not understood: ";
  sentence += named.empty() ? "\"" + std::string(phrase) + "\"" : named + " in \"" + std::string(phrase) + "\"";
  sentence += ". Nothing was changed. ";
  sentence += help_text();
  return PhraseError{std::move(sentence)};
}

}  // namespace

IntentResult interpret_phrase(std::string_view phrase, const velk::Json& state) {
  const std::string_view trimmed = velk::trim_unicode(phrase);
  if (trimmed.empty()) return PhraseError{"Say what to do. " + std::string(help_text())};
  const std::vector<PhraseWord> words = strip_politeness(phrase_tokens(trimmed));
  const ScreenContext screen = read_screen_context(state);
  const SlipVocabulary vocabulary(screen);
  const auto verb_slip = [&](const PhraseWord& word) { return vocabulary.verb_slip_of(word); };
  const auto any_slip = [&](const PhraseWord& word) { return vocabulary.slip_of(word); };

  std::vector<SlipReading> unused;
  const bool command = begins_as_command(with_slips_read({words}, true, unused, verb_slip).front(), screen);
  // A worded problem is asked whole, before a word in it such as "post" or "print" can refuse it;
  // one that begins with a command verb must ask in words ("double the mass of a 2 kg ball moving
  // at 3 m/s; what is its kinetic energy?"), since "and compute" after values is a command.
  if ((!command || asks_in_words(words)) && is_early_question(words)) return ask_whole(trimmed);
  if (RecogniserOutcome refused = refuse_out_of_scope(words); auto* error = std::get_if<PhraseError>(&refused)) {
    return *error;
  }

  const ClauseList clauses = split_clauses(words);
  if (clauses.empty()) return fallback(trimmed, words);
  std::vector<SlipReading> verbs_read;
  PhraseReading reading = read_clauses(with_slips_read(clauses, true, verbs_read, verb_slip), screen);
  if (auto* result = std::get_if<IntentResult>(&reading)) return with_slips_said(std::move(*result), verbs_read);
  // Read again with every slip read, only when the phrase as typed was not read; the words are
  // read before they are cut, so that "adn" separates as "and" does.
  std::vector<SlipReading> all_read;
  const ClauseList slipped = split_clauses(with_slips_read({words}, false, all_read, any_slip).front());
  if (!all_read.empty()) {
    reading = read_clauses(slipped, screen);
    if (auto* result = std::get_if<IntentResult>(&reading)) return with_slips_said(std::move(*result), all_read);
  }
  // A command after a word nothing reads is named as not understood, unless the phrase asks.
  const UnreadClause& unread = std::get<UnreadClause>(reading);
  if (command || (unread.command_word_unread && !asks_in_words(words))) {
    return command_not_understood(trimmed, slipped, unread, vocabulary);
  }
  return fallback(trimmed, words);
}

}  // namespace telmor
