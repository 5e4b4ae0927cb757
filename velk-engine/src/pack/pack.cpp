// load_pack: the document's kinds, relations, procedures, forms, labels and reader terms.
// Wrong types fall back to defaults except where a reader of the pack could not work without
// the member; those fail the load with the first fault met, in document order.
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "velk/decimal.h"
#include "velk/fault.h"
#include "velk/pack.h"
#include "pack/pack_read.h"
#include "velk/text.h"

namespace velk {

// Turns the text of a pack document into a Pack. load_pack parses the text, then reads the kinds
// before the relations, because each relation symbol receives a copy of its kind's record;
// procedures and labels follow, and the largest subtrees are moved out of the parsed tree last. A
// fault in a kind, relation or procedure ends the load, and no partial Pack is returned. The
// lookups return pointers into the Pack's own containers, or null for an unknown name. Apart from
// loading, the code numbers packs and announces retired numbers to listeners held in a fixed table
// of atomic slots.
std::uint64_t PackSerial::next() noexcept {
  static std::atomic<std::uint64_t> counter{0};
  // The added 1 makes the first serial 1, so 0 is not handed out at the start. Relaxed order is
  // enough: callers need distinct numbers, not a view of each other's writes.
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace {

// Plain atomics, never destroyed: a pack that outlives every other static still retires safely.
constinit std::array<std::atomic<PackRetired>, 4> retired_listeners{};

}  // namespace

void on_pack_retired(PackRetired listener) {
  for (std::atomic<PackRetired>& slot : retired_listeners) {
    // Reset for each slot, because a failed exchange overwrites it with the listener found there.
    // Without the reset the next exchange would expect that listener and could not claim a free
    // slot.
    PackRetired empty = nullptr;
    // Test and claim are one atomic step, so two threads registering at once cannot take the same
    // slot. Slots are not released, and a listener registered twice is called twice.
    if (slot.compare_exchange_strong(empty, listener)) return;
  }
  throw ProgramFault("too many listeners for retired packs");
}

void PackSerial::retire(std::uint64_t serial) noexcept {
  // Listeners run on the calling thread in slot order. The function is noexcept, so an exception
  // leaving a listener ends the program.
  for (const std::atomic<PackRetired>& slot : retired_listeners) {
    // Acquire pairs with the exchange in on_pack_retired: what a thread wrote before registering
    // is visible to the listener here.
    if (const PackRetired listener = slot.load(std::memory_order_acquire)) listener(serial);
  }
}

std::string pack_string(const Json& value, std::string_view member) { return value[member].string_or(); }

std::vector<std::string> pack_string_list(const Json& value, std::string_view member) {
  std::vector<std::string> texts;
  const Json& list = value[member];
  if (!list.is_array()) return texts;
  for (const Json& element : list.as_array()) {
    if (element.is_string()) texts.push_back(element.as_string());
  }
  return texts;
}

Result<std::vector<Expr>> pack_expr_list(const Json& value) {
  if (!value.is_array()) return fail("expected a list");
  return expr_list_from_json(value);
}

Result<double> pack_float_text(std::string_view text) {
  std::string_view trimmed = trim_unicode(text);
  if (trimmed.empty()) return fail("cannot parse float from empty string");
  if (std::optional<double> x = parse_decimal(trimmed)) return *x;
  // Words are tried once the decimal parser has refused the text. One sign at most is removed:
  // "-Infinity" becomes "infinity" and gives minus infinity, while "+-inf" still holds "-inf" and
  // fails.
  std::string_view word = trimmed;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.remove_prefix(1);
  const std::string lower = lower_ascii(word);
  if (lower == "inf" || lower == "infinity") return negative ? -HUGE_VAL : HUGE_VAL;
  if (lower == "nan") return negative ? -NAN : NAN;
  return fail("invalid float literal");
}

namespace {

Result<QuantityKind> read_kind(std::string name, const Json& value) {
  QuantityKind kind;
  int slot = 0;
  const Json& dim = value["dim"];
  if (dim.is_array()) {
    for (const Json& element : dim.as_array()) {
      // An element that is no text uses up no slot, so the next text takes the position it would
      // have had.
      if (!element.is_string()) continue;
      // Checked before the write below, so a longer list cannot run past the exponent array; its
      // surplus texts are not even parsed.
      if (slot == kDimensionSlots) break;
      std::optional<Rational> exponent = parse_rational(element.as_string());
      if (!exponent) return fail("bad dimension of " + name);
      kind.dim.exponents[slot++] = *exponent;
    }
  }
  kind.unit = pack_string(value, "unit");
  kind.difference = value["difference"].bool_or(false);
  kind.name = std::move(name);
  // Needs kind.dim filled in above. A unit that does not parse, or whose dimension differs from
  // the declared one, does not fail the load; si_unit then keeps its initial value.
  if (Result<Unit> si = parse_unit(kind.unit); si && si->dimension == kind.dim) kind.si_unit = *si;
  return kind;
}

Result<KindMap> read_kinds(const Json& document) {
  const Json& kinds = document["kinds"];
  if (!kinds.is_object()) return fail("no kinds");
  KindMap map;
  for (const JsonMember& member : kinds.as_object()) {
    VELK_TRY(kind, read_kind(member.key, member.value));
    // For a repeated key the later record replaces the earlier one.
    map.insert_or_assign(member.key, std::move(kind));
  }
  return map;
}

LabelMap read_labels(const Json& document) {
  LabelMap map;
  const Json& labels = document["labels"];
  if (!labels.is_object()) return map;
  for (const JsonMember& member : labels.as_object()) {
    const Json& pair = member.value;
    // A malformed label is skipped rather than failing the load. A two-element list with a
    // non-text element still makes a label, with the fallback text in that place.
    if (!pair.is_array() || pair.size() != 2) continue;
    map.insert_or_assign(member.key, PhraseLabel{pair[0].string_or(), pair[1].string_or()});
  }
  return map;
}

// Every relation symbol keeps its own copy of its kind: solving then finds it without a lookup.
void copy_symbol_kinds(Pack& pack) {
  for (Relation& relation : pack.relations) {
    for (SymbolSpec& symbol : relation.symbols) {
      // An unknown kind name is no fault here: kind_record just stays as read_relation left it.
      if (const QuantityKind* kind = pack.kind(symbol.kind)) symbol.kind_record = *kind;
    }
  }
}

}  // namespace

Result<Pack> load_pack(std::string_view document) {
  VELK_TRY(root, parse_json(document));

  Pack pack;
  VELK_TRY(kinds, read_kinds(root));
  pack.kinds = std::move(kinds);

  const Json& relations = root["relations"];
  if (!relations.is_array()) return fail("no relations");
  pack.relations.reserve(relations.size());
  for (const Json& element : relations.as_array()) {
    VELK_TRY(relation, read_relation(element));
    pack.relations.push_back(std::move(relation));
  }
  copy_symbol_kinds(pack);

  // Procedures are optional, unlike relations, but once the array exists a single bad element
  // fails the whole load.
  if (const Json& procedures = root["procedures"]; procedures.is_array()) {
    for (const Json& element : procedures.as_array()) {
      VELK_TRY(procedure, read_procedure(element));
      pack.procedures.push_back(std::move(procedure));
    }
  }

  pack.labels = read_labels(root);
  pack.model = pack_string(root, "model");
  pack.distribution = pack_string(root, "distribution");
  pack.version = pack_string(root, "version");
  // The document tree is not needed after this: its largest members move rather than copy.
  if (Json* terms = root.find("terms")) pack.terms = std::move(*terms);
  // Must stay after every other read of the tree, since the move empties the member. Terms are
  // taken whatever their type, forms only when they are an array.
  if (Json* forms = root.find("forms"); forms != nullptr && forms->is_array()) pack.forms = std::move(forms->as_array());
  return pack;
}

// A linear scan that returns the first match. The pointer goes stale once the symbols vector is
// changed or destroyed.
const SymbolSpec* Relation::symbol(std::string_view symbol_name) const {
  for (const SymbolSpec& spec : symbols) {
    if (spec.name == symbol_name) return &spec;
  }
  return nullptr;
}

const Relation* Pack::relation(std::string_view key) const {
  for (const Relation& r : relations) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

const Procedure* Pack::procedure(std::string_view key) const {
  for (const Procedure& p : procedures) {
    if (p.key == key) return &p;
  }
  return nullptr;
}

const QuantityKind* Pack::kind(std::string_view name) const {
  auto found = kinds.find(name);
  return found == kinds.end() ? nullptr : &found->second;
}

}  // namespace velk
