// Readings of a question: one candidate capability with the inputs placed from the question, and
// the services that read, rank and solve them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/score.h"
#include "ask/tokens.h"
#include "velk/input_value.h"
#include "velk/json.h"

namespace velk {

struct Pack;
struct Procedure;
struct Relation;
struct OutputSpec;
struct ReaderIndex;

struct Reading {
  std::string key;
  NamedInputs inputs;                // placed from the question, in the order placed
  std::vector<std::string> needs;    // inputs still needed
  std::vector<std::string> doubts;   // why the reading is uncertain
  std::optional<std::string> target;
  std::vector<std::string> notes;    // told with the answer: stated constants, values left unused
  std::vector<std::string> unused;   // stated values that no symbol of the relation takes: "2 kg"
  std::vector<std::string> unfit;    // those of them of a unit that no symbol of the relation has
  std::vector<std::string> setting;  // the doubts that only name the setting ("hydraulic"), also in doubts
  // The word that says the answer is negative ("virtual") or a size ("deceleration"). An answer
  // of the other sign contradicts the stated values where the word states a fact of the
  // situation; otherwise the reading is left incomplete.
  std::optional<std::string> negative_answer;
  std::optional<std::string> positive_answer;
  bool sign_states_fact = false;
  bool above_launch = false;  // thrown up with upward positive: the body must not be below where it left
  std::vector<std::string> asked_outputs;  // of a procedure: the outputs asked in several parts
  std::size_t unread = 0;            // stated values left unplaced
  std::size_t implied_nonzero = 0;   // inputs the wording implies that are not zero states ("falls freely": g)
  float score = 0.0f;
  float bonus = 0.0f;                // added to a procedure candidate's score
  bool asks_size = false;            // "the size of", "the magnitude of": the answer is the value's size
  std::optional<std::string> angle_range;  // "acute" or "obtuse": which of two angles is asked
  bool asks_how_much = false;         // "how far", "by how much": of a value and its negative, the positive one

  bool complete() const { return needs.empty() && doubts.empty() && unread == 0 && unused.empty(); }
  // Complete but for stated values it leaves aside.
  bool complete_with_unused() const { return needs.empty() && doubts.empty() && unread == 0 && !unused.empty(); }
  // Complete but for words that only name the setting.
  bool complete_in_setting() const;
};

// The reply for a reading, labelled "reader" or "form": NEEDS_INPUT with its reasons when the
// reading is incomplete, else the solved answer. Never fails.
Json solve_reading(const Pack& pack, const Reading& reading, std::string_view label, const JsonArray& alternatives);

// Same names and, by their JSON forms, the same values, position by position.
bool same_inputs(const NamedInputs& a, const NamedInputs& b);

Json json_text_value(std::string_view text);

// [{"capability": key, "name": name}, ...]; a key of no capability gets the empty name.
JsonArray alternatives_list(const Pack& pack, std::span<const std::string> keys);

// Views of the pack's own name, for as long as the pack lives.
struct CapabilityNameKind {
  std::string_view name;
  std::string_view kind;  // "formula", "procedure", or empty for a key of no capability
};
CapabilityNameKind capability_name_kind(const Pack& pack, std::string_view key);

// The distinct normalised content words of the core, at most `limit`, each its own expansion.
std::vector<QueryWord> content_words(std::span<const QuestionToken> core, std::size_t limit);

struct FormulaReadings {
  std::vector<Reading> readings;
  std::vector<std::string> doubts;  // about the whole question; "the wording ..." for stated values
  std::vector<std::string> setting;  // those of the doubts that only name the setting
};

// How many of the candidates are read.
enum class CandidateReach {
  all,
  // Once a reading is complete, a candidate scored below half of it is not read: no reading of
  // it could rival the best complete one. Only for a caller that adds no doubt to the readings
  // (no negation in the question) and lists none of them.
  rivals_of_complete,
};

// The question read against the relations among the candidates.
FormulaReadings read_formula_candidates(const Pack& pack, const ReaderIndex& index, std::span<const QuestionToken> tokens,
                                        std::span<const CapabilityScore> candidates,
                                        CandidateReach reach = CandidateReach::all);

// The question read against one procedure; the caller sets the score.
Reading read_procedure(const Pack& pack, const ReaderIndex& index, const Procedure& procedure,
                       std::span<const QuestionToken> tokens);

// Each word token lower-cased, split at "-", apostrophes removed.
std::vector<std::string> question_words(std::span<const QuestionToken> tokens);

// Keeps, in order, the readings of relations.
void keep_formula_readings(std::vector<Reading>& readings, const std::vector<Relation>& relations);

// r rivals the best complete reading: a close score, or a fairly close one asking for the same.
bool reading_rivals(const Pack& pack, const Reading& r, const Reading& best);
// From `cursor` on, the next reading that rivals `best`; `cursor` moves past it. Null at the end.
const Reading* next_rival_reading(std::span<const Reading* const> complete, std::size_t& cursor, const Reading& best,
                                  const Pack& pack);

std::vector<std::string> top_candidate_keys(std::span<const CapabilityScore> candidates, std::size_t n,
                                            const ReaderIndex& index);

// Takes a reply's "answer" member out: the last member moves into its place (so the order stays
// when "answer" is last, as in a solved reply). None when the reply has no such member.
std::optional<Json> remove_answer(Json& reply);

// The best complete reading (a procedure) and the top reading read the same inputs and ask for
// the same output.
bool top_reading_rivals(const Pack& pack, const Reading& best, const ReaderIndex& index, const Reading& top);

// The normalised head words of the meaning of the output that a procedure reading targets.
std::optional<std::vector<std::string>> asked_output_words(const Pack& pack, const Reading& reading);

struct ValuePhrase {
  std::vector<std::string> head;
  std::vector<std::string> of_words;  // of a following "of"-phrase
  std::string of_opener;              // the word that opens it ("of", "in", ...)
};
// The value phrase that starts at `from`; `to` is cut to the token count.
ValuePhrase value_phrase_words(std::span<const QuestionToken> tokens, std::size_t from, std::size_t to);

// From the last question word ("what", "find", ...) to the first ".", "?", "!" or ";" after it.
TokenRange question_verb(std::span<const QuestionToken> tokens);

// While one lives on a thread, question_verb of exactly these tokens is found once, and each
// value phrase of them read once: the reader asks them from several of its steps. The tokens
// must stay unchanged.
class QuestionVerbMemo {
 public:
  explicit QuestionVerbMemo(std::span<const QuestionToken> tokens);
  ~QuestionVerbMemo();
  QuestionVerbMemo(const QuestionVerbMemo&) = delete;
  QuestionVerbMemo& operator=(const QuestionVerbMemo&) = delete;

 private:
  friend TokenRange question_verb(std::span<const QuestionToken> tokens);
  friend ValuePhrase value_phrase_words(std::span<const QuestionToken> tokens, std::size_t from, std::size_t to);
  struct PhraseAt {
    std::size_t from;
    std::size_t to;
    ValuePhrase phrase;
  };
  std::span<const QuestionToken> tokens_;
  std::optional<TokenRange> verb_;
  std::vector<PhraseAt> phrases_;  // the value phrases read from these tokens, as asked
  QuestionVerbMemo* outer_;
};

// Whether the word at `i` asks as a question verb does: one of the question verbs, or the "out"
// of a clause that opens "work out".
bool asks_at(std::span<const QuestionToken> tokens, std::size_t i);

// The whole asked phrase: the head, then the word that opens its "of"-phrase and that phrase's
// words ("change in length", "coefficient of performance"); the head alone without one.
std::vector<std::string> asked_phrase_with_of_words(std::span<const QuestionToken> tokens);

// The words of a label phrase without the words that an "of"-phrase passes over ("the", "its").
std::vector<std::string> without_of_fillers(std::span<const std::string> words);

// "What is the size of its acceleration?", "the magnitude of the force", "How large is the
// friction force?": the asked clause asks for a size, which has no sign.
bool asks_for_size(std::span<const QuestionToken> tokens);

// The head words of what the question asks for; empty when it asks for nothing in particular.
std::vector<std::string> asked_phrase_words(std::span<const QuestionToken> tokens);

// Outputs whose meaning ends in the word, or whose symbol has a piece that normalises to it.
std::vector<const OutputSpec*> outputs_named_by_word(std::span<const OutputSpec> outputs, std::string_view word);

struct OutputCandidate {
  std::size_t hits = 0;       // asked words (repeats counted) that describe the output
  std::size_t remainder = 0;  // words of its meaning that the question does not ask for
  std::string symbol;
};
// `word_sets[i]` is the word set of `procedure.outputs[i]`; `asked_set` the set of `asked`.
std::vector<OutputCandidate> score_output_candidates(std::span<const OutputSpec* const> candidates,
                                                     std::span<const std::vector<std::string>> word_sets,
                                                     std::string_view word, const Procedure& procedure,
                                                     std::span<const std::string> asked_set,
                                                     std::span<const std::string> asked);

}  // namespace velk
