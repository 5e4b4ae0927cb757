// The asked output of a procedure.
//
//   asked words     the head words of what the question asks for, hyphenated words also in pieces
//   by word         the outputs the chosen word names, ranked by how many asked words describe them
//   by name         the procedure's own name names its primary output
//   by clause       no usable asked word: the words of the question clause against each output
#include "ask/asked_output.h"

#include <algorithm>
#include <set>
#include <vector>

#include "ask/readings.h"
#include "ask/wording.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {

// Entries are compared with words that `choose_by_clause` has already normalised, so a new entry
// must be spelt as `normalize_word` leaves it. The size 26 is repeated in the header's extern
// declaration, and the two must change together.
const std::array<std::string_view, 26> data_set_nouns = {
    "set",    "data",   "list",    "item",    "value",  "given",  "score",     "point",      "these",
    "those",  "above",  "below",   "entry",   "group",  "sample", "number",    "series",     "result",
    "figure", "record", "dataset", "reading", "following", "collection", "observation", "measurement"};

bool is_data_set_noun(std::string_view word) {
  return listed(data_set_nouns, word);
}

namespace {

using SortedWords = std::vector<std::string>;  // sorted, distinct

// The sort has to come first, since `std::unique` drops only neighbouring repeats. The order is
// also what lets the callers use `std::binary_search` on the result.
SortedWords make_set(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// Keeps the order of the phrase and its repeats, because `find_asked_output` picks its word from
// the back. A hyphenated word is followed by its pieces: "half-life" alone gives three entries,
// with the one from "life" last.
std::vector<std::string> asked_words(std::span<const QuestionToken> tokens) {
  std::vector<std::string> words;
  for (const std::string& word : asked_phrase_words(tokens)) {
    words.push_back(normalize_word(word));
    if (word.find('-') == std::string::npos) continue;
    for (const std::string_view piece : nonempty_pieces(word, '-')) words.push_back(normalize_word(piece));
  }
  return words;
}

// The symbol goes in both whole and in pieces, so "v_max" adds entries for "v", "max" and "v_max",
// and a question that says only "max" can still match.
SortedWords output_words(const OutputSpec& output) {
  std::vector<std::string> words = text_words(output.meaning);
  const std::string symbol = lower_unicode(output.symbol);
  for (const std::string_view piece : nonempty_pieces(symbol, '_')) words.push_back(normalize_word(piece));
  words.push_back(normalize_word(symbol));
  return make_set(std::move(words));
}

// A sole leader in hits wins whatever its remainder. A tie goes to the one leader with remainder
// 0: hits 2, 2, 1 with remainders 0, 1, 0 choose the first, as the third is already out. Two tied
// leaders with remainder 0, or none, give no answer.
std::optional<std::string> choose_by_score(const std::vector<OutputCandidate>& scored) {
  std::size_t best = 0;
  for (const OutputCandidate& c : scored) best = std::max(best, c.hits);
  std::vector<const OutputCandidate*> top;
  for (const OutputCandidate& c : scored) {
    if (c.hits == best) top.push_back(&c);
  }
  if (top.size() == 1) return top.front()->symbol;
  const OutputCandidate* exact = nullptr;
  for (const OutputCandidate* c : top) {
    if (c->remainder != 0) continue;
    if (exact != nullptr) return std::nullopt;
    exact = c;
  }
  if (exact == nullptr) return std::nullopt;
  return exact->symbol;
}

// `word` must already be normalised, as it is compared with the normalised last head word of the
// procedure's name.
std::optional<std::string> choose_by_name(const Procedure& procedure, std::string_view word) {
  std::vector<QuestionToken> name = tokenize_question(procedure.name);
  const std::vector<std::string> head = value_phrase_words(name, 0, name.size()).head;
  if (head.empty() || normalize_word(head.back()) != word || procedure.outputs.empty()) return std::nullopt;
  for (const OutputSpec& o : procedure.outputs) {
    if (o.symbol == procedure.primary) return o.symbol;
  }
  // Reached when `primary` matches no output's symbol; a lone output is then the only one the name
  // can mean.
  if (procedure.outputs.size() == 1) return procedure.outputs.front().symbol;
  return std::nullopt;
}

std::optional<std::string> choose_by_clause(const Procedure& procedure, std::span<const QuestionToken> tokens) {
  const TokenRange clause = question_verb(tokens);
  std::vector<std::string> asked;
  // The range is checked against the token count as well, so a clause end past the tokens reads
  // nothing out of bounds.
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string word = normalize_word(without_apostrophes(tokens[i].lower));
    if (!is_stop_word(word) && !is_data_set_noun(word)) asked.push_back(std::move(word));
  }
  const SortedWords q2 = make_set(std::move(asked));
  struct Count {
    std::size_t count;
    const OutputSpec* output;
  };
  std::vector<Count> counts;
  for (const OutputSpec& o : procedure.outputs) {
    std::vector<std::string> words = text_words(o.meaning);
    words.push_back(normalize_word(lower_unicode(o.symbol)));
    const SortedWords set = make_set(std::move(words));
    std::size_t common = 0;
    // Both sides are distinct, so a word repeated in the clause or in the meaning counts once.
    for (const std::string& w : set) common += std::binary_search(q2.begin(), q2.end(), w) ? 1 : 0;
    counts.push_back({common, &o});
  }
  if (counts.empty()) return std::nullopt;
  std::stable_sort(counts.begin(), counts.end(), [](const Count& a, const Count& b) { return a.count > b.count; });
  if (counts.front().count == 0) return std::nullopt;
  // After the descending sort the first two counts settle it: 2, 1, 1 gives the first output,
  // while 2, 2, 1 is a tie and gives none.
  if (counts.size() > 1 && counts[1].count >= counts.front().count) return std::nullopt;
  return counts.front().output->symbol;
}

// "Two resistors ... in parallel. What is the equivalent resistance?": the asked words fit every
// output, and the question's other words name one of them by a word that only it has.
std::optional<std::string> choose_by_situation(const Procedure& procedure, std::span<const SortedWords> sets,
                                               std::span<const QuestionToken> tokens) {
  SortedWords said;
  for (const QuestionToken& t : tokens) {
    if (t.kind == TokenKind::Word) said.push_back(normalize_word(without_apostrophes(t.lower)));
  }
  // Until this step `said` is in question order with repeats; the binary searches below need it
  // sorted.
  said = make_set(std::move(said));
  const OutputSpec* named = nullptr;
  // `sets[o]` must hold the words of `procedure.outputs[o]`, in the same order.
  for (std::size_t o = 0; o < procedure.outputs.size() && o < sets.size(); ++o) {
    const bool own_word_said = std::any_of(sets[o].begin(), sets[o].end(), [&](const std::string& w) {
      if (is_stop_word(w) || !std::binary_search(said.begin(), said.end(), w)) return false;
      for (std::size_t other = 0; other < sets.size(); ++other) {
        // A word that another output has too tells nothing apart. With "series resistance" and
        // "parallel resistance", "resistance" is passed over and "parallel" names the second; a
        // question saying both "series" and "parallel" names two outputs and gets none.
        if (other != o && std::binary_search(sets[other].begin(), sets[other].end(), w)) return false;
      }
      return true;
    });
    if (!own_word_said) continue;
    if (named != nullptr) return std::nullopt;
    named = &procedure.outputs[o];
  }
  if (named == nullptr) return std::nullopt;
  return named->symbol;
}

}  // namespace

std::optional<std::string> find_asked_output(const Procedure& procedure, std::span<const QuestionToken> tokens) {
  const std::vector<std::string> asked = asked_words(tokens);
  std::vector<SortedWords> sets;
  sets.reserve(procedure.outputs.size());
  for (const OutputSpec& o : procedure.outputs) sets.push_back(output_words(o));

  const std::string* word = nullptr;
  // A lone asked word is taken even if it is one letter, such as "v". Among several, the last with
  // at least two code points is taken, so "speed v" asks by "speed".
  if (asked.size() == 1) {
    word = &asked.front();
  } else {
    for (auto it = asked.rbegin(); it != asked.rend() && word == nullptr; ++it) {
      if (code_point_count(*it) >= 2) word = &*it;
    }
  }
  if (word == nullptr) return choose_by_clause(procedure, tokens);

  std::vector<const OutputSpec*> named = outputs_named_by_word(procedure.outputs, *word);
  // When the word names no output, all of them stay in the running and the scoring decides.
  if (named.empty()) {
    for (const OutputSpec& o : procedure.outputs) named.push_back(&o);
  }
  // `make_set` works on a copy, so `asked` keeps its order and `word` still points into it.
  const SortedWords asked_set = make_set(asked);
  const std::vector<OutputCandidate> scored = score_output_candidates(named, sets, *word, procedure, asked_set, asked);
  if (!scored.empty()) {
    if (std::optional<std::string> chosen = choose_by_score(scored)) return chosen;
    // Only when every output fits the asked words equally.
    if (scored.size() != procedure.outputs.size()) return std::nullopt;
    return choose_by_situation(procedure, sets, tokens);
  }
  // Only an empty score list leads here; a tie among scored outputs never falls back to the
  // procedure's name.
  return choose_by_name(procedure, *word);
}

}  // namespace velk
