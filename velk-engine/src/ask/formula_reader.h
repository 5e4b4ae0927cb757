// The formula reader: a question read against the relations among its best candidates. What does
// not depend on the relation is read once per question into a FormulaQuestion.
// (`read_formula_candidates` itself is declared in ask/readings.h.)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/asked_per.h"
#include "ask/asked_unit.h"
#include "ask/pulley_signs.h"
#include "ask/question_values.h"
#include "ask/sign_conventions.h"
#include "ask/readings.h"
#include "ask/tokens.h"
#include "ask/wording.h"

namespace velk {

struct Pack;
struct Relation;
struct SymbolSpec;

inline constexpr std::size_t kFormulaCandidateLimit = 40;
inline constexpr float kFormulaPlacementMargin = 1.25f;

// The label phrase that names the asked quantity.
struct AskedLabel {
  std::string kind;
  std::string role;
  std::vector<std::string> phrase_words;
  std::string symbol;  // "Q = ?", "Find ω_d for ...": the asked symbol as written, else empty
  // The kinds of the pack's symbols of that name: "W" is an energy or a force.
  std::vector<std::string> symbol_kinds;
  std::vector<std::string> other_case_kinds;  // of a letter in the other case: "P" for "p"
};

struct FormulaQuestion {
  std::vector<std::string> words;        // question_words of all tokens
  std::vector<std::string> doubts;       // about the whole question, in the order found
  std::vector<std::string> setting;      // those of the doubts that only name the setting ("hydraulic")
  std::vector<std::string> qualifying;   // those that only qualify a stated value ("a vertical component of")
  std::vector<std::string> slowing_unstated;  // those of slowing wording where no rate is stated
  WordSet context_tags;                  // situations raised by the wording and the stated units
  std::vector<StatedValue> values;       // in question order
  std::vector<std::string> asked_words;  // "how" first for a how-question, hyphenated words in pieces
  std::vector<std::string> asked_with_of;  // the same with the asked phrase's "of"-phrase, for labels
  WordSet asked_set;                     // the asked words normalised, stop words left out
  std::optional<AskedLabel> label;       // none when no label, or two of the longest disagree
  bool label_conflict = false;           // two of the longest labels disagreed
  std::vector<std::string> leftover;     // asked set minus the label's words, ascending
  WordSet subject;                       // "How far is the object ...": what is measured, normalised
  std::vector<std::string> of_words;     // "its wavelength in the glass": the asked phrase's tail, normalised
  std::optional<std::string> asked_body;  // of a collision: "first" or "second"
  bool asks_after_collision = false;     // of a collision: the asked clause speaks of after it
  bool asks_before_collision = false;    // of a collision: the asked clause speaks of before it
  std::vector<std::string> notes;        // told with every reading: a size read with its sign
  bool asks_length = false;              // "How long must the wire be?": "how long" names a length
  bool asked_verb = false;               // "How much heat warms 2 kg ...?": the last asked word is the clause's verb
  bool asks_size = false;                // "the size of the force": a magnitude, whatever the sign
  bool asks_how_much = false;            // "how far", "how much": an amount, where a formula gives both signs
  bool asks_sign = false;                // "(give the sign)": a deceleration asked as the signed acceleration
  bool asks_later = false;               // the asked clause says "later", "after", "at the end": not the initial state
  bool asks_earlier = false;             // "at the start", "initially", "at the bottom" of a climb: the initial state
  bool asks_speeding_up = false;         // "How fast do the masses accelerate?": a rate of speeding up
  // "How fast is the hoop spinning?", "How quickly does it accelerate?": the kind of rate asked
  // in place of a speed.
  std::optional<std::string_view> how_fast_kind;
  std::vector<std::pair<std::string, std::string>> implied_states;  // (kind, role) the wording fixes: "from rest"
  std::vector<std::uint32_t> implied_phrases;  // positions of the "implied" terms whose phrase occurs, ascending
  // "from 20 °C to 80 °C": the situations read without the "from" and "to" of such a pair, for a
  // relation that takes the pair as one change.
  std::optional<WordSet> change_context_tags;
  // "Vis-viva: M = ...", "damped oscillator: m = ...": the words of a heading before a colon.
  WordSet heading;
  // The names written for the values and the asked quantity that name a symbol of the pack.
  std::vector<std::string> written_names;
  std::optional<AskedUnit> asked_unit;  // "in kJ?", "(rad/s)": the unit the answer is asked in
  std::optional<AskedPer> asked_per;    // "the kinetic energy per kilogram"
  std::optional<DirectionConvention> convention;  // "taking up as positive"
  std::optional<PulleyConvention> pulley;         // of masses over a pulley: "(positive when m2 goes down)"
  std::optional<std::string> pulley_body;         // of masses over a pulley: "the acceleration of m2"
};

// The question-wide steps, without the final "asked quantity is not named" doubt.
FormulaQuestion read_formula_question(const Pack& pack, std::span<const QuestionToken> tokens);

// The reading of one relation, or none when the asked symbol or a stated value's place cannot be
// settled. The score is left at 0.
std::optional<Reading> read_formula(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                                    const FormulaQuestion& question);

// Relations the question's words rank low but that fit it otherwise: each relation not read yet
// that `admits` is read, and kept at the best score so far where `keeps` holds of its reading
// (which it may amend).
void add_low_ranked_readings(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& question,
                             std::span<const CapabilityScore> candidates, std::vector<Reading>& readings,
                             const std::function<bool(const Relation&)>& admits, const std::function<bool(Reading&)>& keeps);

// Whether the question states the situation of a relation whose other words exclude it ("dropped
// into a jar of honey"): the model leaves such a situation out.
bool situation_left_out(const Pack& pack, const FormulaQuestion& question);

// The symbol of the relation that the asked label names, or null when none or several.
const SymbolSpec* asked_target(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                               const FormulaQuestion& question);

// The reading of the relation with `asked` (one of its symbols) as the asked symbol.
std::optional<Reading> read_formula_for(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                                        const FormulaQuestion& question, const SymbolSpec& asked);

}  // namespace velk
