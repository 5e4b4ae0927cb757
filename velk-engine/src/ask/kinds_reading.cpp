// The reading by kinds.
//
//   asked kinds     the label's kind, and the kinds its question word may name besides
//   one relation    the one open symbol that the stated values leave when they fill the rest
//   entry           add_kind_readings
#include "ask/kinds_reading.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/index.h"
#include "ask/relation_facts.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// The best few candidates are read by kinds, those scored within a share of the best.
constexpr std::size_t kKindCandidateLimit = 8;
constexpr float kKindCandidateShare = 0.5f;

constexpr std::array<std::string_view, 12> kKindTurningWords = {"spin",   "spins",   "spinning", "rotate", "rotates", "rotating",
                                                               "turn",   "turns",   "turning",  "revolve", "revolves", "revolving"};
// "How long does it take": a time, whatever the relation.
constexpr std::array<std::string_view, 4> kKindTakingWords = {"take", "takes", "took", "taken"};

// "How long is each arm?", "How long must the string be?": a verb, a determiner and a thing that
// has a length ask that length. "How long is one swing?" stays a time.
constexpr std::array<std::string_view, 6> kLengthAskingVerbs = {"is", "are", "must", "should", "would", "will"};
constexpr std::array<std::string_view, 5> kLengthDeterminers = {"the", "each", "its", "every", "both"};
constexpr std::array<std::string_view, 22> kLongThings = {"arm",  "arms",  "string", "strings", "rod",  "rods",  "wire",  "wires",
                                                          "pendulum", "cord", "rope", "spring", "bar", "pipe", "tube", "beam",
                                                          "rail", "track", "ramp", "solenoid", "thread", "chain"};

// "How long is the piece of wire?", "the section of track": a part of a long thing is one too.
constexpr std::array<std::string_view, 6> kPartWords = {"piece", "length", "section", "bit", "stretch", "segment"};

// The long thing a determiner opens, with at most one word before it ("the barrier arm") or as
// a part of it ("the piece of wire").
bool opens_long_thing(std::span<const std::string> words) {
  if (words.empty()) return false;
  if (listed(kLongThings, words[0])) return true;
  if (words.size() >= 3 && listed(kPartWords, words[0]) && words[1] == "of") return listed(kLongThings, words[2]);
  return words.size() >= 2 && listed(kLongThings, words[1]) && !listed(kLengthDeterminers, words[0]);
}

bool names_a_long_thing(std::span<const std::string> after) {
  return after.size() >= 3 && listed(kLengthAskingVerbs, after[0]) && listed(kLengthDeterminers, after[1]) &&
         opens_long_thing(after.subspan(2));
}

bool label_is(const AskedLabel& label, std::string_view first, std::string_view second) {
  return label.phrase_words.size() == 2 && label.phrase_words[0] == first && label.phrase_words[1] == second;
}

// The words after "how fast" that say how the body moves: "How fast must the hoop of radius
// 0.3 m spin", "How fast do the masses accelerate".
constexpr std::size_t kHowVerbWindow = 8;

std::vector<std::string> words_after(const FormulaQuestion& q, std::string_view first, std::string_view second) {
  for (std::size_t i = 0; i + 1 < q.words.size(); ++i) {
    if (q.words[i] != first || q.words[i + 1] != second) continue;
    const std::size_t end = std::min(q.words.size(), i + 2 + kHowVerbWindow);
    return {q.words.begin() + static_cast<std::ptrdiff_t>(i + 2), q.words.begin() + static_cast<std::ptrdiff_t>(end)};
  }
  return {};
}

// The kinds the asked words name: the label's, and those its question word may name besides.
// "How fast must the hoop spin?" asks a rate of turning, "How fast do the masses accelerate?" an
// acceleration, "How long a piece of wire ...?" a length ("How long does it take" stays a time).
std::vector<std::string> asked_kinds(const FormulaQuestion& q) {
  const AskedLabel& label = *q.label;
  std::vector<std::string> kinds = {label.kind};
  if (label_is(label, "how", "fast")) {
    const std::vector<std::string> after = words_after(q, "how", "fast");
    if (std::any_of(after.begin(), after.end(), [](const std::string& w) { return listed(kKindTurningWords, w); })) {
      kinds.emplace_back("angular_frequency");
    }
    if (std::any_of(after.begin(), after.end(), [](const std::string& w) { return starts_with(w, "accelerat"); })) {
      kinds.emplace_back("acceleration");
    }
  }
  if (label_is(label, "how", "long")) {
    const std::vector<std::string> after = words_after(q, "how", "long");
    const bool article = !after.empty() && (after.front() == "a" || after.front() == "an");
    const bool taking = std::any_of(after.begin(), after.end(), [](const std::string& w) { return listed(kKindTakingWords, w); });
    if ((article || names_a_long_thing(after)) && !taking) kinds.emplace_back("length");
  }
  return kinds;
}

// The symbols that may be asked: without a default (g, c are given, not asked), not written with
// a stated value, of an asked kind
// and, for the label's own kind, of its role. Any such symbol where the asked kind is unknown.
std::vector<const SymbolSpec*> open_symbols(const Relation& relation, const FormulaQuestion& q, std::span<const std::string> kinds) {
  std::vector<const SymbolSpec*> open;
  for (const SymbolSpec& s : relation.symbols) {
    if (s.default_value) continue;
    // "f = +20 cm": a symbol written with a stated value is given, not asked.
    if (std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return v.named == s.name; })) continue;
    if (q.label) {
      if (std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end()) continue;
      if (s.kind == q.label->kind && q.label->role != "plain" && s.role != q.label->role) continue;
    }
    open.push_back(&s);
  }
  return open;
}

// A question that names no asked quantity is read by kinds only against the relation its words
// name: the best candidate, sharing a word of its name.
bool names_relation(const RelationFacts& facts, const FormulaQuestion& q) {
  return std::any_of(q.words.begin(), q.words.end(), [&](const std::string& w) {
    return !is_stop_word(w) && facts.name_words.contains(normalize_word(w));
  });
}

// Without an asked label, the asked words must name the open symbol by its own words ("the
// moment of inertia", "the component of her weight"), and not as several ("the angular
// frequencies" of two modes). A symbol alone ("W?") is no name here: several relations share it.
bool asked_words_name(const SymbolFacts& facts, const FormulaQuestion& q) {
  bool named = false;
  for (const std::string& word : q.asked_words) {
    if (is_stop_word(word)) continue;
    const std::string normal = normalize_word(word);
    if (!facts.target_words.contains(normal)) continue;
    if (normal != word) return false;
    named = true;
  }
  return named;
}

// The reading of the one open symbol that the stated values leave, placing every one of them
// (or leaving one aside by the reader's own rule); none when no symbol or several are left so.
std::optional<Reading> open_symbol_reading(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                                           const FormulaQuestion& q, std::span<const std::string> kinds) {
  std::optional<Reading> found;
  const RelationFacts* facts = relation_table(pack, index).find(pack, relation);
  for (const SymbolSpec* symbol : open_symbols(relation, q, kinds)) {
    if (!q.label && (facts == nullptr || !asked_words_name(facts->of(*symbol), q))) continue;
    std::optional<Reading> reading = read_formula_for(pack, index, relation, q, *symbol);
    if (!reading || reading->inputs.empty() || !(reading->complete() || reading->complete_with_unused())) continue;
    if (found) return std::nullopt;
    found = std::move(reading);
    found->notes.push_back(fmt::format("The asked quantity is taken as the {}, the one quantity that the stated values leave open.",
                                       symbol->desc));
  }
  return found;
}

}  // namespace

void add_kind_readings(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q,
                       std::span<const CapabilityScore> candidates, std::vector<Reading>& readings) {
  if (q.values.empty() || candidates.empty()) return;
  if (std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete() || r.complete_with_unused(); })) return;
  // A symbol written as asked ("Q = ?") or a role of any quantity ("its rms value") is read by its own rules.
  if (q.label && (!q.label->symbol.empty() || q.label->kind.empty())) return;
  // Without a label, only a question that names no quantity at all, and does not ask "how many"
  // or "how often", may be read by the kinds of its values.
  if (!q.label && (q.label_conflict || q.asked_words.empty() || q.asked_words.front() == "how")) return;
  const std::vector<std::string> kinds = q.label ? asked_kinds(q) : std::vector<std::string>{};
  const float top = candidates.front().score;
  std::vector<Reading> found;
  for (std::size_t i = 0; i < candidates.size() && i < kKindCandidateLimit; ++i) {
    if (candidates[i].score < kKindCandidateShare * top) break;
    const Relation* relation = relation_table(pack, index).entry_relation(pack, index, candidates[i].position);
    if (relation == nullptr) continue;
    if (std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == relation->key; })) continue;
    // Where the words name the asked symbol, the relation is read by them alone.
    if (q.label && asked_target(pack, index, *relation, q) != nullptr) continue;
    if (!q.label) {
      const RelationFacts* facts = relation_table(pack, index).find(pack, *relation);
      if (facts == nullptr || !names_relation(*facts, q)) continue;
    }
    std::optional<Reading> reading = open_symbol_reading(pack, index, *relation, q, kinds);
    if (!reading) continue;
    reading->score = candidates[i].score;
    found.push_back(std::move(*reading));
  }
  if (found.empty()) return;
  // Without an asked kind, only the best candidate may be read so; another read so besides is
  // a rival.
  const Relation* best = relation_table(pack, index).entry_relation(pack, index, candidates.front().position);
  if (!q.label && (best == nullptr || found.front().key != best->key)) return;
  // Readings by kinds of several relations are rivals alike, answered only when they agree.
  for (Reading& r : found) r.score = found.front().score;
  readings.insert(readings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

}  // namespace velk
