// The formula reader.
//
//   pack terms        the reader's lists of the pack's "terms", read leniently
//   question-wide     unread wording, situation tags, stated values, the asked words and label
//   per relation      target, situations, slots, the value table and its placement, implied
//                     values, needs and doubts
//   entry             read_formula_candidates
#include "ask/formula_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "velk/ask.h"
#include "ask/index.h"
#include "ask/question_checks.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/num.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// ---- pack terms: a missing list, or one of another JSON type, is empty; a missing or non-text
// item reads as the empty text.

const JsonArray& term_list(const Json& terms, std::string_view name) {
  static const JsonArray empty;
  const Json* list = terms.is_object() ? terms.find(name) : nullptr;
  return list != nullptr && list->is_array() ? list->as_array() : empty;
}

std::string text_of(const Json& value) { return value.is_string() ? value.as_string() : std::string(); }

std::string member_text(const Json& item, std::string_view name) {
  const Json* member = item.is_object() ? item.find(name) : nullptr;
  return member != nullptr ? text_of(*member) : std::string();
}

// ---- question-wide

constexpr std::string_view kSituationWording = "the wording sets which state a stated quantity belongs to";
constexpr std::size_t kPrefixPhraseLength = 6;

// A one-word phrase of at least six letters ("decelerat") also stands for the words it begins.
bool occurs_or_begins(std::string_view phrase, std::span<const std::string> words) {
  const std::vector<std::string> pw = phrase_words(phrase);
  if (words_occur(pw, words)) return true;
  if (pw.size() != 1 || code_point_count(pw.front()) < kPrefixPhraseLength) return false;
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return starts_with(w, pw.front()); });
}

void add_unread_wording(const Json& terms, FormulaQuestion& q) {
  auto doubt = [&](const std::string& phrase) {
    q.doubts.push_back(fmt::format("the wording '{}' is not read by this reader", phrase));
  };
  for (const Json& item : term_list(terms, "unsupported")) {
    const std::string phrase = text_of(item);
    if (phrase_occurs(phrase, q.words)) doubt(phrase);
  }
  for (std::string_view list : {"sign", "refine"}) {
    for (const Json& item : term_list(terms, list)) {
      const std::string phrase = text_of(item);
      if (occurs_or_begins(phrase, q.words)) doubt(phrase);
    }
  }
}

void add_kind_tags(const Pack& pack, const Json& terms, FormulaQuestion& q) {
  const Json* kind_tags = terms.is_object() ? terms.find("kind_tags") : nullptr;
  if (kind_tags == nullptr || !kind_tags->is_object()) return;
  for (const JsonMember& member : kind_tags->as_object()) {
    const QuantityKind* kind = pack.kind(member.key);
    if (kind == nullptr || is_dimensionless(kind->dim)) continue;
    const bool stated = std::any_of(q.values.begin(), q.values.end(),
                                    [&](const StatedValue& v) { return same_dimension(v.dimension, kind->dim); });
    if (stated) q.context_tags.insert(text_of(member.value));
  }
}

void read_asked_words(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  const TokenRange clause = question_verb(tokens);
  if (clause.start < tokens.size() && tokens[clause.start].lower == "how") q.asked_words.emplace_back("how");
  for (const std::string& word : decision_verb(tokens)) {
    for (const std::string_view piece : nonempty_pieces(word, '-')) q.asked_words.emplace_back(piece);
  }
  for (const std::string& word : q.asked_words) {
    if (!is_stop_word(word)) q.asked_set.insert(normalize_word(word));
  }
}

// The longest label phrases among the asked words decide, and they must agree on kind and role.
void read_asked_label(const Pack& pack, FormulaQuestion& q) {
  std::vector<std::pair<std::string_view, const PhraseLabel*>> labels;
  labels.reserve(pack.labels.size());
  for (const auto& [phrase, label] : pack.labels) labels.emplace_back(phrase, &label);
  std::sort(labels.begin(), labels.end());

  std::optional<AskedLabel> best;
  bool conflict = false;
  for (const auto& [phrase, label] : labels) {
    std::vector<std::string> words = phrase_words(phrase);
    const std::size_t best_n = best ? best->phrase_words.size() : 0;
    if (words.size() < best_n || !words_occur(words, q.asked_words)) continue;
    if (words.size() > best_n) {
      best = AskedLabel{label->kind, label->role, std::move(words)};
      conflict = false;
    } else if (label->kind != best->kind || label->role != best->role) {
      conflict = true;
    }
  }
  if (best && !conflict) q.label = std::move(best);
}

void read_leftover(FormulaQuestion& q) {
  WordSet left = q.asked_set;
  if (q.label) {
    for (const std::string& w : q.label->phrase_words) left.erase(normalize_word(w));
  }
  left.erase("how");
  q.leftover.assign(left.begin(), left.end());  // a std::set is already in byte order
}

// ---- per relation

WordSet word_set(std::string_view text) {
  std::vector<std::string> words = text_words(text);
  return WordSet(std::make_move_iterator(words.begin()), std::make_move_iterator(words.end()));
}

std::size_t shared_words(const WordSet& a, const WordSet& b) {
  return static_cast<std::size_t>(std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.contains(w); }));
}

// The asked symbol: the one symbol of the label's kind and role ("plain" matches every role),
// or of several the one whose description shares the most asked words.
const SymbolSpec* find_target(const Relation& relation, const FormulaQuestion& q) {
  const AskedLabel& label = *q.label;
  struct Match {
    const SymbolSpec* symbol;
    std::size_t shared;
  };
  std::vector<Match> matches;
  for (const SymbolSpec& s : relation.symbols) {
    if (s.kind == label.kind && (label.role == "plain" || s.role == label.role)) matches.push_back({&s, 0});
  }
  if (matches.empty()) return nullptr;
  if (matches.size() == 1) return matches.front().symbol;
  for (Match& m : matches) m.shared = shared_words(word_set(m.symbol->desc), q.asked_set);
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.shared > b.shared; });
  if (matches[0].shared == 0 || matches[1].shared == matches[0].shared) return nullptr;
  return matches.front().symbol;
}

std::string tag_text(std::string tag) {
  std::replace(tag.begin(), tag.end(), '_', ' ');
  return tag;
}

// The description's words and those of every label of the same kind and role.
WordSet slot_words(const Pack& pack, const SymbolSpec& symbol) {
  WordSet words = word_set(symbol.desc);
  for (const auto& [phrase, label] : pack.labels) {
    if (label.kind != symbol.kind || label.role != symbol.role) continue;
    for (std::string& w : text_words(phrase)) words.insert(std::move(w));
  }
  return words;
}

const Dimension* kind_dimension(const Pack& pack, std::string_view kind) {
  const QuantityKind* found = pack.kind(kind);
  return found != nullptr ? &found->dim : nullptr;
}

// The words that belong to the target: its description, and the pieces of its kind and role.
WordSet target_words(const SymbolSpec& target) {
  WordSet words = word_set(target.desc);
  for (const std::string& name : {target.kind, target.role}) {
    for (const std::string_view piece : text_pieces(name, '_')) words.insert(normalize_word(piece));
  }
  return words;
}

std::string implied_value(const Json& item) {
  const Json* value = item.is_object() ? item.find("value") : nullptr;
  const double x = value != nullptr && value->is_number() ? value->as_double() : std::numeric_limits<double>::quiet_NaN();
  return float_repr(x) + " " + member_text(item, "unit");
}

std::string implied_role(const Json& item) {
  const Json* role = item.is_object() ? item.find("role") : nullptr;
  return role != nullptr && role->is_string() ? role->as_string() : std::string("plain");
}

// An implied value may hold only for a signed symbol ("signed": true, an electron's charge -e) or
// only for a magnitude ("signed": false, the size e of that charge); without the member, or with
// one that is not a boolean, it holds for both.
bool implied_fits_sign(const Json& item, const SymbolSpec& slot) {
  const Json* member = item.is_object() ? item.find("signed") : nullptr;
  if (member == nullptr || !member->is_bool()) return true;
  return member->as_bool() == (slot.sign == "any");
}

}  // namespace

FormulaQuestion read_formula_question(const Pack& pack, std::span<const QuestionToken> tokens) {
  FormulaQuestion q;
  q.words = question_words(tokens);
  add_unread_wording(pack.terms, q);
  for (const Json& item : term_list(pack.terms, "context")) {
    if (phrase_occurs(member_text(item, "phrase"), q.words)) q.context_tags.insert(member_text(item, "tag"));
  }
  StatedValues stated = scan_stated_values(tokens);
  for (std::size_t i = 0; i < stated.groups; ++i) q.doubts.emplace_back("a list of values");
  q.values = std::move(stated.values);
  add_kind_tags(pack, pack.terms, q);
  for (const Json& item : term_list(pack.terms, "role_default_tags")) {
    if (q.context_tags.contains(text_of(item))) q.doubts.emplace_back(kSituationWording);
  }
  if (std::optional<std::string> misnamed = misnamed_value_doubt(pack, tokens)) q.doubts.push_back(std::move(*misnamed));
  read_asked_words(tokens, q);
  read_asked_label(pack, q);
  read_leftover(q);
  if (q.label) {
    // A relation gives one quantity: a question that asks for more is not answered by it alone.
    const std::vector<std::string> others = other_asked_phrases(pack, tokens, q.label->kind, q.label->role);
    if (!others.empty()) q.doubts.push_back(other_asked_doubt(others));
  }
  return q;
}

std::optional<Reading> read_formula(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                                    const FormulaQuestion& q) {
  if (!q.label) return std::nullopt;
  const SymbolSpec* target = find_target(relation, q);
  if (target == nullptr) return std::nullopt;

  Reading reading;
  reading.key = relation.key;
  reading.target = target->name;
  for (const std::string& tag : relation.requires_tags) {
    if (!q.context_tags.contains(tag)) reading.doubts.push_back(fmt::format("the situation '{}' is not stated", tag_text(tag)));
  }
  if (!q.context_tags.empty()) {
    for (const std::string& tag : relation.excludes) {
      if (q.context_tags.contains(tag)) return std::nullopt;
    }
  }

  std::vector<const SymbolSpec*> slots;
  for (const SymbolSpec& s : relation.symbols) {
    if (&s != target) slots.push_back(&s);
  }
  std::vector<const Dimension*> dims;
  for (const SymbolSpec* s : slots) dims.push_back(kind_dimension(pack, s->kind));

  // Values by slots: only a slot of the value's dimension can take it, and a value that only one
  // slot can take is all but placed.
  ScoreTable table(q.values.size(), std::vector<float>(slots.size(), 0.0f));
  std::vector<std::optional<WordSet>> words(slots.size());
  for (std::size_t r = 0; r < q.values.size(); ++r) {
    const StatedValue& value = q.values[r];
    std::size_t fitting = 0;
    for (const Dimension* d : dims) fitting += d != nullptr && same_dimension(*d, value.dimension) ? 1 : 0;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (dims[c] == nullptr || !same_dimension(*dims[c], value.dimension)) continue;
      if (!words[c]) words[c] = slot_words(pack, *slots[c]);
      table[r][c] = context_score(value.context, *words[c], index) + (fitting == 1 ? 1.0f : 0.0f);
    }
  }
  const ValuePlacement placement = assign_values(table, kFormulaPlacementMargin);
  if (!placement.rows_left.empty()) return std::nullopt;

  std::vector<std::optional<std::string>> placed(slots.size());
  for (const auto& [row, column] : placement.pairs) placed[column] = q.values[row].text;
  for (const Json& item : term_list(pack.terms, "implied")) {
    if (!phrase_occurs(member_text(item, "phrase"), q.words)) continue;
    const std::string kind = member_text(item, "kind");
    const std::string role = implied_role(item);
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (slots[c]->kind != kind || slots[c]->role != role || placed[c] || !implied_fits_sign(item, *slots[c])) continue;
      placed[c] = implied_value(item);
      break;
    }
  }

  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (placed[c]) continue;
    const std::optional<SymbolDefault>& fallback = slots[c]->default_value;
    const bool withheld = fallback && std::any_of(fallback->unless.begin(), fallback->unless.end(),
                                                  [&](const std::string& tag) { return q.context_tags.contains(tag); });
    if (!fallback || withheld) reading.needs.push_back(slots[c]->name);
  }
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (placed[c]) reading.inputs.emplace_back(slots[c]->name, InputValue{std::move(*placed[c])});
  }

  reading.doubts.insert(reading.doubts.end(), q.doubts.begin(), q.doubts.end());
  const WordSet own = target_words(*target);
  for (const std::string& word : q.leftover) {
    if (own.contains(word) || is_dataset_noun(word)) continue;
    reading.doubts.push_back(fmt::format("the asked '{}' is not part of {}", word, target->desc));
  }
  return reading;
}

FormulaReadings read_formula_candidates(const Pack& pack, const ReaderIndex& index, std::span<const QuestionToken> tokens,
                                        std::span<const CapabilityScore> candidates) {
  FormulaQuestion q = read_formula_question(pack, tokens);
  FormulaReadings out;
  if (q.label) {
    for (std::size_t i = 0; i < candidates.size() && i < kFormulaCandidateLimit; ++i) {
      if (candidates[i].position >= index.entries.size()) continue;
      const Relation* relation = find_by_key(pack.relations, index.entries[candidates[i].position].key);
      if (relation == nullptr) continue;
      if (std::optional<Reading> reading = read_formula(pack, index, *relation, q)) {
        reading->score = candidates[i].score;
        out.readings.push_back(std::move(*reading));
      }
    }
  } else {
    q.doubts.emplace_back("the asked quantity is not named");
  }
  out.doubts = std::move(q.doubts);
  return out;
}

}  // namespace velk
