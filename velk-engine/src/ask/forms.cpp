// Documented-form patterns.
//
//   candidates      every number (or list) of the core that states an input's value
//   unique slots    a candidate that nothing else claims, on a token the question does not repeat
//   checks          a rephrasing that changes one number confirms (or refutes) the slots there
//   the entry       slots, fixed values, and the unit tokens that must be matched exactly
#include "ask/forms.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "velk/ask.h"
#include "ask/match.h"
#include "ask/values.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// The slack is relative: 1000 and 1000.0000005 agree (5e-7 against 1e-6), while 0 and 1e-12 do
// not. Infinite or NaN numbers agree with nothing.
bool same_number(double a, double b) {
  return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

bool written_as_integer(const Json& number) { return number.as_int64().has_value(); }

ValueSlot slot_at(SlotKind kind, std::size_t position) {
  ValueSlot slot;
  slot.kind = kind;
  slot.position = position;
  return slot;
}

ValueSlot quantity_slot(std::size_t position, std::string unit, bool negated) {
  ValueSlot slot = slot_at(SlotKind::Quantity, position);
  slot.unit = std::move(unit);
  slot.negated = negated;
  return slot;
}

// A slot while one form is indexed: `element` is set for a list element only.
struct SlotCandidate {
  std::string name;
  std::optional<std::size_t> element;
  ValueSlot slot;
};

// Holds references and a span, no copies: the pack, the inputs and the tokens behind `core` must
// outlive it and stay in place.
struct Indexing {
  const Pack& pack;
  const Json& inputs;
  const Relation* relation = nullptr;  // set for a relation form
  std::span<const QuestionToken> core;
};

// Tests whether the number at `p` states a relation's input, by converting it to SI with the unit
// after it and comparing with the input's "si". A match keeps the unit's text, so that a later
// question's number is read in the same unit.
std::optional<ValueSlot> relation_candidate(const Indexing& ix, std::size_t p, std::string_view name, const Json& input) {
  const SymbolSpec* symbol = ix.relation->symbol(name);
  if (symbol == nullptr) return std::nullopt;
  const QuantityKind* kind = ix.pack.kind(symbol->kind);
  const Json* si = input.find("si");
  if (kind == nullptr || si == nullptr || !si->is_number()) return std::nullopt;
  const double value = ix.core[p].value;
  double x = 0;
  std::string unit;
  std::optional<StatedUnit> u = unit_words(ix.core, p);
  if (u && same_dimension(u->unit.dimension, kind->dim)) {
    // "25 °C" becomes 298.15 for a temperature but stays 25 for a temperature difference, which
    // has no zero point to shift.
    x = value * u->unit.scale + (kind->difference ? 0.0 : u->unit.offset);
    unit = u->text;
  } else if (is_dimensionless(kind->dim)) {
    x = value;
  } else {
    return std::nullopt;
  }
  const double target = si->as_double();
  if (!std::isfinite(x) || !std::isfinite(target)) return std::nullopt;
  if (same_number(x, target)) return quantity_slot(p, unit, false);
  // The question may write 5 where the input is -5. The plain match is tried first, so zero is
  // never marked negated.
  if (same_number(-x, target)) return quantity_slot(p, unit, true);
  return std::nullopt;
}

// The same test for a form that is not a relation's, whose inputs are bare numbers or texts. The
// readings are tried from the most literal on: 50 for "50 %" is a plain number, 0.5 a percentage,
// and 5000 for "5 km" a scaled number.
std::optional<ValueSlot> number_candidate(const Indexing& ix, std::size_t p, const Json& input) {
  const QuestionToken& token = ix.core[p];
  if (input.is_number()) {
    const double n = input.as_double();
    if (same_number(token.value, n)) {
      ValueSlot slot = slot_at(SlotKind::PlainNumber, p);
      slot.integer = written_as_integer(input);
      return slot;
    }
    if (p + 1 < ix.core.size() && ix.core[p + 1].text == "%" && same_number(token.value / 100.0, n)) {
      return slot_at(SlotKind::Percent, p);
    }
    std::optional<StatedUnit> u = unit_words(ix.core, p);
    if (u && same_number(token.value * u->unit.scale + u->unit.offset, n)) {
      ValueSlot slot = slot_at(SlotKind::ScaledNumber, p);
      slot.unit = u->text;
      return slot;
    }
    return std::nullopt;
  }
  if (!input.is_string()) return std::nullopt;
  // A quantity written as text, "6 ohm": its number and its unit as the question writes them.
  const std::string& s = input.as_string();
  std::vector<QuestionToken> t = tokenize_question(s);
  if (t.empty() || t.front().kind != TokenKind::Number || !same_number(t.front().value, token.value)) return std::nullopt;
  // The number's text keeps its character count through normalisation, so cut that many.
  std::string_view trimmed = trim_unicode(s);
  std::size_t pos = 0;
  for (std::size_t n = code_point_count(t.front().text); n > 0 && pos < trimmed.size(); --n) next_code_point(trimmed, pos);
  std::string_view rest = trim_unicode(trimmed.substr(pos));
  if (rest.empty()) return std::nullopt;
  std::optional<StatedUnit> u = unit_words(ix.core, p);
  // The unit must be spelled alike in both places: an input of equal size in another unit gives no
  // slot.
  if (!u || u->text != rest) return std::nullopt;
  return quantity_slot(p, std::string(rest), false);
}

// Matches a list token against an input in three ways: as a text of the list, as an array, or as a
// single number among its elements.
void group_candidates(const Indexing& ix, std::size_t p, const std::string& name, const Json& input,
                      std::vector<SlotCandidate>& out) {
  std::optional<Json> list = place_value(ix.core[p].text);
  if (!list) return;
  if (input.is_string()) {
    const std::string& s = input.as_string();
    const bool bracketed = starts_with(s, "[");
    // A text such as "1, 2, 3" is wrapped in brackets before it is parsed; the slot remembers
    // whether they were there.
    std::optional<Json> written = place_value(bracketed ? s : "[" + s + "]");
    if (written && values_close(*list, *written)) {
      ValueSlot slot = slot_at(SlotKind::ListText, p);
      slot.bracketed = bracketed;
      out.push_back({name, std::nullopt, slot});
    }
    return;
  }
  if (input.is_array()) {
    if (values_close(*list, input)) out.push_back({name, std::nullopt, slot_at(SlotKind::ListValue, p)});
    return;
  }
  if (!input.is_number()) return;
  const double n = input.as_double();
  const JsonArray& items = list->as_array();
  // No stop at the first hit: an input of 2 against the list 2, 5, 2 yields two candidates, and
  // unique_slots then rejects both as ambiguous.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].is_number() && same_number(items[i].as_double(), n)) {
      ValueSlot slot = slot_at(SlotKind::ListElement, p);
      slot.element = i;
      slot.integer = written_as_integer(input);
      out.push_back({name, i, slot});
    }
  }
}

// The 3 of "10^3" is an exponent, part of how a number or unit is written and no value of its own.
bool after_caret(std::span<const QuestionToken> core, std::size_t p) { return p > 0 && core[p - 1].text == "^"; }

std::vector<SlotCandidate> find_candidates(const Indexing& ix) {
  std::vector<SlotCandidate> out;
  for (std::size_t p = 0; p < ix.core.size(); ++p) {
    const QuestionToken& token = ix.core[p];
    if (after_caret(ix.core, p)) continue;
    if (token.kind != TokenKind::Number && token.kind != TokenKind::Group) continue;
    for (const JsonMember& input : ix.inputs.as_object()) {
      if (ix.relation != nullptr) {
        // Relation inputs are single quantities here, so list tokens give them no candidates.
        if (token.kind != TokenKind::Number) continue;
        if (auto slot = relation_candidate(ix, p, input.key, input.value)) out.push_back({input.key, std::nullopt, *slot});
      } else if (token.kind == TokenKind::Number) {
        if (auto slot = number_candidate(ix, p, input.value)) out.push_back({input.key, std::nullopt, *slot});
      } else {
        group_candidates(ix, p, input.key, input.value, out);
      }
    }
  }
  return out;
}

// A token the documented question writes twice cannot tell which occurrence is the slot.
bool token_repeated(std::span<const QuestionToken> core, std::size_t p) {
  for (std::size_t i = 0; i < core.size(); ++i) {
    if (i == p || core[i].kind == TokenKind::Symbol || after_caret(core, i)) continue;
    if (core[i].kind == core[p].kind && core[i].lower == core[p].lower) return true;
  }
  return false;
}

// Keeps a candidate that shares neither its token nor its input name with another one. Two equal
// inputs of 5 would both claim the same "5", and neither becomes a slot; they stay fixed values of
// the form.
std::vector<SlotCandidate> unique_slots(const std::vector<SlotCandidate>& candidates, std::span<const QuestionToken> core) {
  std::vector<SlotCandidate> slots;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const SlotCandidate& c = candidates[i];
    bool alone = true;
    for (std::size_t j = 0; j < candidates.size() && alone; ++j) {
      if (j == i) continue;
      const SlotCandidate& o = candidates[j];
      // Different elements of one list do not clash, so two inputs may each take their own
      // element. A candidate for the whole list has no element and clashes with any other on that
      // token.
      const bool same_token = o.slot.position == c.slot.position && (!o.element || !c.element || *o.element == *c.element);
      if (same_token || o.name == c.name) alone = false;
    }
    if (alone && !token_repeated(core, c.slot.position)) slots.push_back(c);
  }
  return slots;
}

// Compares the written text, so a change of case counts as a difference. The caller passes cores
// of equal length; a longer tail would go unnoticed.
std::vector<std::size_t> differing_positions(std::span<const QuestionToken> a, std::span<const QuestionToken> b) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].text != b[i].text) out.push_back(i);
  }
  return out;
}

// Covers both directions: an input counts as differing when its value changed, when the check
// lacks it, or when only the check has it.
std::set<std::string> differing_inputs(const Json& form_inputs, const Json& check_inputs, bool relation) {
  std::set<std::string> names;
  for (const JsonMember& m : form_inputs.as_object()) {
    const Json* other = check_inputs.find(m.key);
    if (other == nullptr || !check_values_agree(m.value, *other, relation)) names.insert(m.key);
  }
  for (const JsonMember& m : check_inputs.as_object()) {
    if (form_inputs.find(m.key) == nullptr) names.insert(m.key);
  }
  return names;
}

// The value a slot reads from a check's question, in the form the check states it.
std::optional<Json> reread_value(const Indexing& ix, const SlotCandidate& slot, std::string_view key,
                                 std::span<const QuestionToken> check_core) {
  // A throwaway form built from the check's own tokens: its words match themselves, so the matcher
  // reads just this one slot, by the same path that a real question takes.
  FormEntry single;
  single.tokens.assign(check_core.begin(), check_core.end());
  single.unit_mask.assign(check_core.size(), false);
  single.outcome = "SOLVED";
  single.key = std::string(key);
  single.inputs.push_back(FormInput{slot.name, slot.slot});
  std::optional<NamedInputs> read = match_documented_form(single, check_core);
  if (!read || read->empty()) return std::nullopt;
  const InputValue& value = read->front().second;
  if (ix.relation == nullptr) return input_value_json(value);
  if (!value.is_str()) return std::nullopt;
  const SymbolSpec* symbol = ix.relation->symbol(slot.name);
  const QuantityKind* kind = symbol ? ix.pack.kind(symbol->kind) : nullptr;
  if (kind == nullptr) return std::nullopt;
  std::vector<QuestionToken> t = tokenize_question(value.str());
  if (t.empty() || t.front().kind != TokenKind::Number) return std::nullopt;
  double x = t.front().value;
  // A relation's value comes back as text with its unit, so it is brought to SI under the same
  // offset rule as in relation_candidate before it is compared.
  if (std::optional<StatedUnit> u = unit_words(t, 0)) x = x * u->unit.scale + (kind->difference ? 0.0 : u->unit.offset);
  Json si = Json::object();
  si.set("si", Json(x));
  return si;
}

// Each slot at the changed token must belong to an input that the check changed, and must read the
// value the check states for it.
bool recheck_slots(const Indexing& ix, const std::vector<const SlotCandidate*>& at, const std::set<std::string>& names,
                   std::string_view key, const Json& check, std::span<const QuestionToken> check_core) {
  const bool relation = ix.relation != nullptr;
  for (const SlotCandidate* slot : at) {
    if (names.count(slot->name) == 0) return false;
    std::optional<Json> value = reread_value(ix, *slot, key, check_core);
    const Json* stated = check["inputs"].find(slot->name);
    if (!value || stated == nullptr || !check_values_agree(*value, *stated, relation)) return false;
  }
  return true;
}

// Uses rephrasings to prove slots. If the form says "2 kg" and a check says "3 kg" with the mass
// input changed to 3, the slot on that token is confirmed. If the input did not follow, the number
// was not what set it, and the slot is refuted.
void keep_confirmed_slots(const Indexing& ix, std::string_view key, const Json& checks, std::vector<SlotCandidate>& slots) {
  std::set<std::string> confirmed;
  std::set<std::string> refuted;
  for (const Json& check : checks.as_array()) {
    if (!check["q"].is_string() || !check["inputs"].is_object()) continue;
    std::vector<QuestionToken> tokens = tokenize_question(check["q"].as_string());
    const TokenRange range = question_core(tokens);
    std::span<const QuestionToken> core(tokens.data() + range.start, range.end - range.start);
    // Positions can be compared one to one only between cores of equal length, and a single
    // differing token leaves no doubt about what caused the change in the inputs.
    if (core.size() != ix.core.size()) continue;
    const std::vector<std::size_t> differ = differing_positions(ix.core, core);
    if (differ.size() != 1) continue;
    // These pointers into `slots` stay valid because nothing is erased until the checks are done.
    std::vector<const SlotCandidate*> at;
    for (const SlotCandidate& slot : slots) {
      if (slot.slot.position == differ.front()) at.push_back(&slot);
    }
    if (at.empty()) continue;
    const std::set<std::string> names = differing_inputs(ix.inputs, check["inputs"], ix.relation != nullptr);
    // Slot names are distinct after unique_slots, so equal counts plus the recheck mean the two
    // sets of names are the same. A check that also changes an input without a slot here therefore
    // refutes the slots.
    const bool holds = at.size() == names.size() && recheck_slots(ix, at, names, key, check, core);
    for (const SlotCandidate* slot : at) (holds ? confirmed : refuted).insert(slot->name);
  }
  // One refutation outweighs any number of confirmations, and a slot that no check touched is
  // dropped too; its input then becomes a fixed value.
  std::erase_if(slots, [&](const SlotCandidate& s) { return confirmed.count(s.name) == 0 || refuted.count(s.name) > 0; });
}

// Marks the unit's tokens behind a slot: for a number at position 4 with a unit of two tokens,
// positions 5 and 6.
void mark_units(std::span<const QuestionToken> core, const std::vector<SlotCandidate>& slots, std::vector<bool>& mask) {
  for (const SlotCandidate& s : slots) {
    if ((s.slot.kind != SlotKind::Quantity && s.slot.kind != SlotKind::ScaledNumber) || s.slot.unit.empty()) continue;
    std::optional<StatedUnit> u = unit_words(core, s.slot.position);
    if (!u) continue;
    for (std::size_t i = s.slot.position + 1; i <= s.slot.position + u->token_count && i < mask.size(); ++i) mask[i] = true;
  }
}

}  // namespace

// Cuts the question to its core, finds the numbers that state inputs, thins them out by uniqueness
// and then by the checks, and stores each input as a slot or a fixed value.
std::optional<FormEntry> index_documented_form(const Pack& pack, const Json& form) {
  const Json& q = form["q"];
  if (!q.is_string()) return std::nullopt;
  std::vector<QuestionToken> tokens = tokenize_question(q.as_string());
  const TokenRange range = question_core(tokens);
  FormEntry entry;
  entry.tokens.assign(tokens.begin() + static_cast<std::ptrdiff_t>(range.start),
                      tokens.begin() + static_cast<std::ptrdiff_t>(range.end));
  entry.unit_mask.assign(entry.tokens.size(), false);
  entry.outcome = form["outcome"].string_or();
  // A form without a solution has no inputs to read, so it keeps its words alone, with an empty
  // key.
  if (entry.outcome != "SOLVED") {
    hash_fixed_words(entry);
    return entry;
  }

  entry.key = form["key"].string_or();
  const Json& inputs = form["inputs"];
  if (entry.key.empty() || !inputs.is_object()) return std::nullopt;

  // `core` views entry.tokens, which must not be resized from here on. An unknown key leaves the
  // relation null, and the inputs are then treated as plain values.
  Indexing ix{pack, inputs, find_by_key(pack.relations, entry.key), entry.tokens};
  std::vector<SlotCandidate> slots = unique_slots(find_candidates(ix), ix.core);
  // Without a "checks" array the unique slots stand unproved; an empty array confirms none and so
  // removes them all.
  if (const Json& checks = form["checks"]; checks.is_array()) keep_confirmed_slots(ix, entry.key, checks, slots);
  mark_units(ix.core, slots, entry.unit_mask);

  for (const JsonMember& input : inputs.as_object()) {
    // At most one slot can bear the name, as unique_slots rejects names that occur twice.
    auto slot = std::find_if(slots.begin(), slots.end(), [&](const SlotCandidate& s) { return s.name == input.key; });
    if (slot != slots.end()) {
      entry.inputs.push_back(FormInput{input.key, slot->slot});
    } else if (ix.relation != nullptr) {
      const Json* si = input.value.find("si");
      // A relation's fixed input must have its SI number; without one the whole form is given up,
      // not just this input.
      if (si == nullptr || !si->is_number()) return std::nullopt;
      entry.inputs.push_back(FormInput{input.key, *si});
    } else {
      entry.inputs.push_back(FormInput{input.key, input.value});
    }
  }
  if (form["target"].is_string()) entry.target = form["target"].as_string();
  // Comes after the inputs are filled in, because the slots' positions are among those left out of
  // the hash.
  hash_fixed_words(entry);
  return entry;
}

}  // namespace velk
