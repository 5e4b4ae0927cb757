// Solving a relation:
//   1. inputs      each name matched to a symbol, each value read into SI (first problem ends)
//   2. target      the given one, checked; else the one unknown, else the lhs
//   3. defaults    every symbol neither given nor asked for that has one
//   4. needs       missing values give an example call in Python notation
//   5. evaluation  solved forms, then the residual check and the precision test
#include <cmath>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "velk/engine.h"
#include "engine/engine_inputs.h"
#include "engine/inline_buffer.h"
#include "engine/engine_relation.h"
#include "engine/engine_target.h"
#include "velk/num.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
namespace {

// What one symbol of the relation has received so far.
struct SymbolState {
  // Set by an input or by a default. While it is false, value and given hold nothing meaningful,
  // so readers test it or go through order_.
  bool known = false;
  double value = 0;
  std::string given;  // "3 kg", "default: ..."
  const QuantityKind* kind = nullptr;  // the symbol's kind, once an input has looked it up
};

// Gives an empty string for a kind the pack lacks, so the message builders can print a unit
// without a null test.
std::string kind_unit(const Pack& pack, std::string_view kind) {
  const QuantityKind* k = pack.kind(kind);
  return k ? k->unit : std::string();
}

// 'd (length/distance, m), v (speed, m/s), t (time, s)'
std::string symbol_list_text(const Relation& relation, const Pack& pack) {
  std::string out;
  for (const SymbolSpec& s : relation.symbols) {
    if (!out.empty()) out += ", ";
    // The role appears only when it differs from "plain", as in "length/distance"; a plain symbol
    // shows its kind words alone.
    const std::string role = s.role == "plain" ? std::string() : "/" + s.role;
    out += fmt::format("{} ({}{}, {})", s.name, kind_words(s.kind), role, kind_unit(pack, s.kind));
  }
  return out;
}

std::string situation_text(const std::vector<std::string>& tags) {
  std::string out = "the situation is: ";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i) out += ", ";
    out += kind_words(tags[i]);
  }
  return out;
}

// "3 m/s": the number with 6 digits and the unit as given, without trailing blanks (a number
// never starts or ends with one). Written over `text`.
void write_given_text(std::string& text, const QuantityReading& q) {
  text.clear();
  append_sig(text, q.number, 6);
  const std::string_view unit = trim_unicode_end(q.unit);
  if (unit.empty()) return;
  // The blank and the unit in one change of size: each append checks and copies on its own.
  const std::size_t at = text.size();
  // For "3" and "m/s" the text grows once from 1 to 5 characters: the blank goes to index 1 and
  // the unit is copied from index 2.
  text.resize(at + 1 + unit.size());
  text[at] = ' ';
  unit.copy(text.data() + at + 1, unit.size());
}

// Holds the state of a single solve. Inputs and defaults fill state_ and order_, evaluate turns
// them into si_, and full_record moves the results out, so an object serves one run only. The pack
// and relation are held by reference and must outlive it.
class RelationSolve {
 public:
  RelationSolve(const Pack& pack, const Relation& relation)
      : pack_(pack),
        relation_(relation),
        symbols_(relation.symbols),
        state_(relation.symbols.size()),
        order_(relation.symbols.size()) {}

  AnswerRecord run(const NamedInputs& inputs, const std::optional<std::string>& target_text);

 private:
  // Returns symbols_.size() when no symbol matches, so a caller must compare the result with that
  // size before using it as an index, unless the name is already known to match.
  std::size_t index_of(std::string_view name) const {
    for (std::size_t i = 0; i < symbols_.size(); ++i) {
      if (same_symbol_name(symbols_[i].name, name)) return i;
    }
    return symbols_.size();
  }
  std::optional<std::size_t> input_symbol(std::string_view name) const;
  std::optional<AnswerRecord> read_input(const std::string& name, const InputValue& value);
  void apply_defaults(std::optional<std::size_t> target);
  std::vector<std::size_t> unknowns_except(std::optional<std::size_t> target) const;
  AnswerRecord needs_input(const std::vector<std::size_t>& missing, std::string_view example_target) const;
  AnswerRecord evaluate(std::size_t target);
  AnswerRecord failed(std::string_view target, const EvaluationFailure& failure, std::string text) const;
  AnswerRecord precision_answer(std::size_t target, double value, double rel) const;
  AnswerRecord full_record(std::size_t target, std::string_view outcome, std::optional<double> value);
  // The symbol's kind: its own copy from the pack's reading, else the pack's.
  const QuantityKind* kind_of(const SymbolSpec& symbol) const {
    // The pointer refers into the relation or the pack and is not owned. It is null when the
    // symbol has no record of its own and the pack does not know the kind.
    return symbol.kind_record ? &*symbol.kind_record : pack_.kind(symbol.kind);
  }
  // Returns a reference, so the missing-kind case needs a string that outlives the call; the
  // static empty one serves. The kind stored by read_input saves a second lookup, while defaults
  // and the target go through kind_of.
  const std::string& unit_of(std::size_t i) const {
    static const std::string none;
    const QuantityKind* kind = state_[i].kind ? state_[i].kind : kind_of(symbols_[i]);
    return kind ? kind->unit : none;
  }
  SymbolTexts given_texts() const;

  const Pack& pack_;
  const Relation& relation_;
  const std::vector<SymbolSpec>& symbols_;
  // Indexed like symbols_, with one entry per symbol; the indices in order_ refer to both.
  InlineBuffer<SymbolState, 16> state_;
  InlineList<std::size_t, 16> order_;  // symbols in the order they first got a value
  std::vector<std::string> assumptions_;
  std::vector<SiValue> si_;
};

// The symbol an input name means: its own name (the first matching rule, and the common
// case) is found here without a copy.
std::optional<std::size_t> RelationSolve::input_symbol(std::string_view name) const {
  // Falling through to match_input_symbol happens only when no symbol has this name. That call
  // answers with a symbol's name, which index_of turns back into an index.
  if (const std::size_t i = index_of(name); i < symbols_.size()) return i;
  std::optional<std::string> meant = match_input_symbol(symbols_, pack_, name);
  if (!meant) return std::nullopt;
  return index_of(*meant);
}

// Returns an answer only when the input is refused; an empty result means the value is stored. Two
// names that mean the same symbol are not refused here: the later value replaces the earlier one.
std::optional<AnswerRecord> RelationSolve::read_input(const std::string& name, const InputValue& value) {
  const std::optional<std::size_t> meant = input_symbol(name);
  if (!meant) {
    return answer_new("INVALID_INPUT", fmt::format("'{}' is not an input of {}. It takes: {}.", name, relation_.key,
                                                   symbol_list_text(relation_, pack_)));
  }
  const std::size_t i = *meant;
  const SymbolSpec& symbol = symbols_[i];
  const QuantityKind* kind = kind_of(symbol);
  // A kind the pack lacks has no SI unit to convert into.
  if (!kind) return invalid_input_answer(value, QuantityKind{symbol.kind, {}, {}, false}, name);
  std::variant<QuantityReading, AnswerRecord> reading = read_quantity(value, *kind, name);
  if (auto* refusal = std::get_if<AnswerRecord>(&reading)) return std::move(*refusal);
  const QuantityReading& q = std::get<QuantityReading>(reading);
  SymbolState& s = state_[i];
  // Tested before known is set, so a symbol given twice keeps its first place in order_ and is
  // listed once in the answer.
  if (!s.known) order_.push_back(i);
  s.known = true;
  s.value = q.si;
  write_given_text(s.given, q);
  s.kind = kind;
  return std::nullopt;
}

// A default applies whenever its symbol was neither given nor asked for, whatever its unless tags.
void RelationSolve::apply_defaults(std::optional<std::size_t> target) {
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    const SymbolSpec& symbol = symbols_[i];
    // An empty target equals no index, so without a requested target every unknown symbol with a
    // default gets it, the lhs included. A requested target must stay unknown, or there would be
    // nothing left to compute.
    if (state_[i].known || target == i || !symbol.default_value) continue;
    const SymbolDefault& d = *symbol.default_value;
    Result<Unit> unit = parse_unit(d.unit);
    // A default whose unit does not parse is passed over; its symbol stays unknown and can still
    // become the target or be reported as missing.
    if (!unit) continue;
    SymbolState& s = state_[i];
    s.known = true;
    // Converts to SI by scale first, then offset: with scale 1 and offset 273.15, a default of 20
    // becomes 293.15.
    s.value = d.value * unit->scale + unit->offset;
    s.given = "default: " + d.assumption.value_or("");
    order_.push_back(i);
    assumptions_.push_back(d.assumption ? *d.assumption : "default " + symbol.name);
  }
}

// "uniform_motion needs t (elapsed time, s). Example: solve('uniform_motion', v='... m/s', t='... s')."
AnswerRecord RelationSolve::needs_input(const std::vector<std::size_t>& missing,
                                        std::string_view example_target) const {
  // The needs part names only the missing symbols, using the description where there is one and
  // the kind otherwise.
  std::string needs;
  for (std::size_t i : missing) {
    const SymbolSpec& s = symbols_[i];
    if (!needs.empty()) needs += ", ";
    needs += fmt::format("{} ({}, {})", s.name, s.desc.empty() ? s.kind : s.desc, kind_unit(pack_, s.kind));
  }
  std::string args;
  // The example call lists every symbol except the example target, including those the caller has
  // already given, so that it can be used as a complete call.
  for (const SymbolSpec& s : symbols_) {
    if (s.name == example_target) continue;
    if (!args.empty()) args += ", ";
    args += fmt::format("{}='... {}'", s.name, kind_unit(pack_, s.kind));
  }
  return answer_new("NEEDS_INPUT", fmt::format("{} needs {}. Example: solve({}, {}).", relation_.key, needs,
                                               py_repr_str(relation_.key), args));
}

// Passing no target lists every unknown symbol, since an empty optional equals no index.
std::vector<std::size_t> RelationSolve::unknowns_except(std::optional<std::size_t> target) const {
  std::vector<std::size_t> unknowns;
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    if (!state_[i].known && target != i) unknowns.push_back(i);
  }
  return unknowns;
}

// Built from order_, so it covers inputs and defaults but never the target, which has no value
// yet.
SymbolTexts RelationSolve::given_texts() const {
  SymbolTexts texts;
  for (std::size_t i : order_) texts.emplace(symbols_[i].name, state_[i].given);
  return texts;
}

AnswerRecord RelationSolve::failed(std::string_view target, const EvaluationFailure& failure,
                                   std::string text) const {
  // Sign violations and the absence of a real value keep INVALID_INPUT; only ambiguity, size and
  // reliability change the outcome.
  std::string_view outcome = "INVALID_INPUT";
  if (failure.kind == FailureKind::Ambiguous) outcome = "AMBIGUOUS";
  if (failure.kind == FailureKind::OutOfRange || failure.kind == FailureKind::Unreliable) outcome = "OUT_OF_SCOPE";
  AnswerRecord answer = answer_new(outcome, fmt::format("{}: {}", relation_.name, text));
  answer.si = si_;
  answer.solved_for = std::string(target);
  return answer;
}

// The short text of a failure, for when explain_failure has nothing to say.
std::string own_failure_text(const Relation& relation, const EvaluationFailure& failure) {
  // The sign rule, the candidate values and the symbol name all come from the failure itself or
  // the relation, so this gives a text for every kind, with the default case covering those
  // without wording of their own.
  switch (failure.kind) {
    case FailureKind::GivenSign: {
      const SymbolSpec* s = relation.symbol(failure.symbol);
      return fmt::format("{} = {} violates '{}'.", failure.symbol, format_sig(failure.value, 6),
                         s ? std::string_view(s->sign) : std::string_view());
    }
    case FailureKind::Ambiguous: {
      std::string listed;
      for (const std::string& v : admissible_values(failure.values)) {
        if (!listed.empty()) listed += ", ";
        listed += v;
      }
      return fmt::format("{} admissible values for {} ({}); the branch is not determined.", failure.values.size(),
                         failure.symbol, listed);
    }
    case FailureKind::Unreliable: return fmt::format("{} cannot be computed reliably.", failure.symbol);
    default: return fmt::format("no admissible real value for {}.", failure.symbol);
  }
}

AnswerRecord RelationSolve::precision_answer(std::size_t target, double value, double rel) const {
  const SymbolSpec& s = symbols_[target];
  // The relative uncertainty gives the count of certain digits: 3e-4 has -log10 of about 3.52, so
  // 3 digits. An uncertainty of 1 or more, even an infinite one, would give a negative count and
  // is raised to 0.
  const int digits = static_cast<int>(std::max(0.0, std::floor(-log10_parts(rel))));
  const std::string meaning = symbol_words(s);
  const std::string unit = kind_unit(pack_, s.kind);
  const std::string suffix = unit.empty() || unit == "1" ? std::string() : " " + unit;
  std::string message;
  // Below two digits the value is left out of the message altogether. From two on it is shown
  // rounded to just the digits that are certain.
  if (digits >= 2) {
    message = fmt::format(
        "{}: with these inputs only about {} significant digits of {} ({}) are certain (nearly equal quantities "
        "cancel in the formula): {} \u2248 {}{}. Give the inputs with more significant digits, or check that they "
        "are not almost equal by mistake.",
        relation_.name, digits, meaning, s.name, meaning, format_sig(value, static_cast<unsigned>(digits)), suffix);
  } else {
    message = fmt::format(
        "{}: with these inputs {} ({}) cannot be computed reliably: nearly equal quantities cancel in the formula. "
        "Give the inputs with more significant digits, or check that they are not almost equal by mistake.",
        relation_.name, meaning, s.name);
  }
  AnswerRecord answer = answer_new("OUT_OF_SCOPE", std::move(message));
  answer.si = si_;
  answer.solved_for = s.name;
  return answer;
}

// The last step of a solve: the values and assumptions move into the record.
AnswerRecord RelationSolve::full_record(std::size_t target, std::string_view outcome, std::optional<double> value) {
  // Also used for INTERNAL_ERROR, where value is empty but the unit, target, name and equation are
  // still filled. It empties si_, assumptions_ and the given texts, so nothing may read them
  // afterwards.
  const SymbolSpec& s = symbols_[target];
  AnswerRecord answer;
  answer.outcome.assign(outcome);
  answer.value = value;
  answer.unit.emplace(unit_of(target));
  answer.solved_for.emplace(s.name);
  answer.si = std::move(si_);
  answer.target.emplace(s.name);
  answer.phrase = symbol_words(s);
  answer.assumptions = std::move(assumptions_);
  if (!relation_.requires_tags.empty()) answer.assumptions.push_back(situation_text(relation_.requires_tags));
  answer.name = relation_.name;
  answer.equation = relation_.equation;
  answer.known_quantities.reserve(order_.size());
  for (std::size_t i : order_) {
    const SymbolSpec& k = symbols_[i];
    answer.known_quantities.push_back({k.name, unit_of(i), state_[i].value, std::move(state_[i].given)});
  }
  return answer;
}

AnswerRecord RelationSolve::evaluate(std::size_t target) {
  const std::string& name = symbols_[target].name;
  // si_ takes its order from order_ and must be filled before any return below, because the
  // failure, precision and full answers all carry it.
  si_.reserve(order_.size());
  for (std::size_t i : order_) si_.push_back({symbols_[i].name, state_[i].value});
  SlotBuffer known(symbols_.size());
  // Slots follow the symbol order, so the target index is valid in both. The target's own slot
  // goes in as not held.
  for (std::size_t i = 0; i < symbols_.size(); ++i) known[i] = {symbols_[i].name, state_[i].value, state_[i].known};

  // Uncertainty is needed here only for the comparison with kReportedUncertainty, so the
  // evaluation may skip the residual's slope when the rounding bound is already within that limit.
  EvaluationResult result =
      evaluate_target(relation_, known.values(), target, nullptr, UncertaintyUse::AboveReportedLimit);
  if (const auto* failure = std::get_if<EvaluationFailure>(&result)) {
    std::string text = explain_failure(symbols_, pack_, *failure, given_texts());
    if (text.empty()) text = own_failure_text(relation_, *failure);
    return failed(name, *failure, std::move(text));
  }
  const Evaluation& found = std::get<Evaluation>(result);
  // The evaluation has usually checked this very value already.
  std::optional<ResidualCheck> check;
  // The check is absent when the value was smaller than its own uncertainty and was replaced by 0;
  // the residual is then evaluated at that 0.
  if (found.check) {
    check.emplace(*found.check);
  } else {
    // check_residual reads the target like any other symbol, so the found value must be in its
    // slot and marked as held first.
    known[target] = {name, found.value, true};
    check = check_residual(relation_, SlotValues(known.values(), nullptr));
  }
  if (!check) {
    EvaluationFailure failure{FailureKind::NoRealValue, name};
    return failed(name, failure, explain_failure(symbols_, pack_, failure, given_texts()));
  }
  // A value of 0 has no relative uncertainty; using 0 avoids dividing by zero and lets an exact or
  // rounded-away zero be reported as solved.
  const double rel = found.value == 0 ? 0.0 : found.uncertainty / std::fabs(found.value);
  // The residual test comes before the precision test, so a value that does not satisfy the
  // relation ends as INTERNAL_ERROR and is never described as merely imprecise.
  if (!residual_passes(*check)) return full_record(target, "INTERNAL_ERROR", std::nullopt);
  // Without consistent dimensions no value is reported, however well it checks.
  if (!relation_.dimensions_consistent) return full_record(target, "INTERNAL_ERROR", std::nullopt);
  if (rel > kReportedUncertainty) return precision_answer(target, found.value, rel);
  return full_record(target, "SOLVED", found.value);
}

AnswerRecord RelationSolve::run(const NamedInputs& inputs, const std::optional<std::string>& target_text) {
  // Inputs are read in the order given and the first refusal ends the solve, before the target
  // text is even looked at.
  for (const auto& [name, value] : inputs) {
    if (std::optional<AnswerRecord> refusal = read_input(name, value)) return std::move(*refusal);
  }

  std::optional<std::size_t> target;
  if (target_text) {
    std::optional<std::string> meant = match_input_symbol(symbols_, pack_, *target_text);
    if (!meant) {
      return answer_new("INVALID_INPUT", fmt::format("target '{}' is not a quantity of {}. It has: {}.", *target_text,
                                                     relation_.key, symbol_list_text(relation_, pack_)));
    }
    const std::size_t i = index_of(*meant);
    // Only inputs are known at this point, as defaults come later, so a default on the requested
    // target does not trigger this refusal.
    if (state_[i].known) {
      return answer_new("INVALID_INPUT", fmt::format("{} is given as an input and asked for as the target.", *meant));
    }
    target = i;
  }

  // The relation's own assumptions are assigned first because apply_defaults appends to this list;
  // the other order would overwrite what the defaults added.
  assumptions_ = relation_.assumptions;
  apply_defaults(target);

  std::size_t unknown_count = 0;
  std::optional<std::size_t> last_unknown;
  std::optional<std::size_t> unknown_lhs;
  for (std::size_t i = 0; i < symbols_.size(); ++i) {
    if (state_[i].known) continue;
    ++unknown_count;
    last_unknown = i;
    if (same_symbol_name(symbols_[i].name, relation_.lhs)) unknown_lhs = i;
  }
  // Defaults count as known here. A requested target is always still unknown, so this case arises
  // only when none was named.
  if (unknown_count == 0) {
    return answer_new("INVALID_INPUT", fmt::format("every quantity of {} is given; leave out the one to compute "
                                                   "(or pass target=).",
                                                   relation_.key));
  }
  // For d = v * t with lhs d and no defaults: giving d and v leaves t as the one unknown, so t is
  // solved. Giving only t leaves two, so d becomes the target and v is reported missing.
  if (!target) target = unknown_count == 1 ? last_unknown : unknown_lhs;
  // Reached when several symbols are unknown but the lhs is not among them: nothing singles out a
  // target, so all unknowns are listed.
  if (!target) return needs_input(unknowns_except(std::nullopt), relation_.lhs);
  // The target is itself one of the unknowns, so a count above 1 means at least one other value is
  // missing.
  if (unknown_count > 1) return needs_input(unknowns_except(target), symbols_[*target].name);
  return evaluate(*target);
}

}  // namespace

AnswerRecord solve_relation(const Pack& pack, const Relation& relation, const NamedInputs& inputs,
                            const std::optional<std::string>& target) {
  // A new object for each call, so no values or assumptions carry over from one solve to the next.
  return RelationSolve(pack, relation).run(inputs, target);
}

}  // namespace velk
