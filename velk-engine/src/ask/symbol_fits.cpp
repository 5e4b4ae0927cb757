// Relations chosen by the symbols a question writes.
//
//   written names   the values' names and the asked symbol that name a symbol of the pack
//   holding         a relation that names them all, each value's of its kind
//   readings        the relations that hold them read besides the candidates, and preferred
#include "ask/symbol_fits.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "ask/asked_symbol.h"
#include "ask/words.h"
#include "velk/ask.h"
#include "velk/pack.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::size_t kWrittenNamesForFit = 2;

// "g = 10": a number written without a unit takes its symbol's unit.
bool fits_named_value(const SymbolSpec& symbol, const StatedValue& value) {
  if (!symbol.kind_record) return false;
  if (same_dimension(symbol.kind_record->dim, value.dimension)) return true;
  return is_dimensionless(value.dimension) && value.text.find(' ') == std::string::npos;
}

// Whether some relation of the pack has a symbol that the written name names. A name can name a
// symbol only where one of its spellings is a symbol name of the pack, in its own case, in lower
// case, or without a last small letter; names that none is are told apart by the table alone.
struct SymbolNameTable {
  std::uint64_t serial = 0;
  std::set<std::string, std::less<>> names;        // every symbol's name
  std::set<std::string, std::less<>> lowered;      // of names of two letters or more, lower-cased
  std::set<std::string, std::less<>> but_last;     // of names that end in a small letter, without it
};

const SymbolNameTable& symbol_name_table(const Pack& pack) {
  thread_local SymbolNameTable table;
  if (table.serial == pack.serial.value()) return table;
  table = SymbolNameTable{pack.serial.value(), {}, {}, {}};
  for (const Relation& r : pack.relations) {
    for (const SymbolSpec& s : r.symbols) {
      const std::string_view name = s.name;
      table.names.emplace(name);
      if (code_point_count(name) >= 2) table.lowered.insert(lower_unicode(name));
      if (name.size() >= 2 && name.back() >= 'a' && name.back() <= 'z') table.but_last.emplace(name.substr(0, name.size() - 1));
    }
  }
  return table;
}

bool may_name_a_symbol(const SymbolNameTable& table, const WrittenSymbol& written) {
  const auto any_in = [](const std::vector<std::string>& spellings, const std::set<std::string, std::less<>>& set) {
    return std::any_of(spellings.begin(), spellings.end(), [&](const std::string& s) { return set.contains(s); });
  };
  return any_in(written.names, table.names) || any_in(written.names, table.but_last) || any_in(written.lowered, table.lowered) ||
         any_in(written.bases, table.names) || any_in(written.changed, table.names);
}

// A one-letter name in the other case: "r" for "R".
std::optional<std::string> other_case(std::string_view name) {
  if (name.size() != 1 || !is_ascii_letter(static_cast<unsigned char>(name.front()))) return std::nullopt;
  const char c = name.front();
  return std::string(1, c >= 'a' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c - 'A' + 'a'));
}

// The relations, by their place in the pack, that have a symbol the written name names, as it
// stands or, of one letter, in the other case: a relation that holds written names has one for
// each. A question asks this of its few written names, and the next questions mostly of the same
// ones ("m", "v", "g"): the names of the last questions are kept on each thread, for the pack of
// the last one.
constexpr std::size_t kNamingNameLimit = 64;

struct NamingRelations {
  std::string name;
  std::vector<bool> relations;  // as it stands or in the other case
  bool names = false;           // some relation has a symbol of the name as it stands
};

NamingRelations relations_naming(const Pack& pack, const std::string& name) {
  const std::optional<std::string> other = other_case(name);
  const WrittenSymbol written(name);
  const std::optional<WrittenSymbol> other_written = other ? std::optional<WrittenSymbol>(WrittenSymbol(*other)) : std::nullopt;
  const bool may_name = may_name_a_symbol(symbol_name_table(pack), written);
  NamingRelations out{name, std::vector<bool>(pack.relations.size(), false), false};
  for (std::size_t i = 0; i < pack.relations.size(); ++i) {
    const Relation& r = pack.relations[i];
    const bool named = may_name && symbol_named(r, written) != nullptr;
    out.names = out.names || named;
    out.relations[i] = named || (other_written && symbol_spelled(r, *other_written) != nullptr);
  }
  return out;
}

const NamingRelations& naming_relations(const Pack& pack, const std::string& name) {
  thread_local std::uint64_t serial = 0;
  thread_local std::vector<NamingRelations> known;
  if (serial != pack.serial.value()) {
    known.clear();
    serial = pack.serial.value();
  }
  for (const NamingRelations& k : known) {
    if (k.name == name) return k;
  }
  if (known.size() >= kNamingNameLimit) known.clear();
  known.reserve(kNamingNameLimit);  // no kept entry moves
  known.push_back(relations_naming(pack, name));
  return known.back();
}

bool names_any_symbol(const Pack& pack, const std::string& name) { return naming_relations(pack, name).names; }


const std::string* asked_name(const FormulaQuestion& q) {
  return q.label && !q.label->symbol.empty() ? &q.label->symbol : nullptr;
}

bool complete_enough(const Reading& r) { return r.complete() || r.complete_with_unused(); }

// "initial" and "second_initial" end as "final" and "second_final".
std::optional<std::string> later_role(std::string_view role) {
  constexpr std::string_view kInitial = "initial";
  if (!role.ends_with(kInitial)) return std::nullopt;
  return std::string(role.substr(0, role.size() - kInitial.size())) + "final";
}

// A heading is a few words only.
constexpr std::size_t kHeadingWordLimit = 4;

bool requires_tag(const Relation& relation, std::string_view tag) {
  return std::find(relation.requires_tags.begin(), relation.requires_tags.end(), tag) != relation.requires_tags.end();
}

// The relation's one symbol of those kinds that `taken` leaves, if it has exactly one.
template <class Taken>
const SymbolSpec* of_named_kind(const Relation& relation, std::span<const std::string> kinds, Taken taken) {
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& s : relation.symbols) {
    // A constant the model supplies (G, c) is not asked by another symbol's name.
    if (std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end() || s.default_value || taken(&s)) continue;
    if (found != nullptr) return nullptr;
    found = &s;
  }
  return found;
}


}  // namespace

const SymbolSpec* named_symbol_of_value(const Relation& relation, const StatedValue& value) {
  if (value.named.empty()) return nullptr;
  if (const SymbolSpec* s = symbol_named(relation, value.named)) return s;
  const std::optional<std::string> other = other_case(value.named);
  const SymbolSpec* s = other ? symbol_spelled(relation, *other) : nullptr;
  return s != nullptr && fits_named_value(*s, value) && !is_dimensionless(value.dimension) ? s : nullptr;
}

std::vector<std::string> other_case_kinds_of(const Pack& pack, std::string_view written) {
  const std::optional<std::string> other = other_case(written);
  return other ? symbol_kinds_of(pack, *other) : std::vector<std::string>{};
}

std::vector<std::string> symbol_kinds_of(const Pack& pack, std::string_view written) {
  std::vector<std::string> kinds;
  const WrittenSymbol spellings(written);
  for (const Relation& r : pack.relations) {
    const SymbolSpec* s = symbol_spelled(r, spellings);
    if (s != nullptr && std::find(kinds.begin(), kinds.end(), s->kind) == kinds.end()) kinds.push_back(s->kind);
  }
  return kinds;
}

WordSet heading_words(std::span<const QuestionToken> tokens) {
  std::string text;
  for (std::size_t i = 0; i < tokens.size() && i <= kHeadingWordLimit; ++i) {
    if (tokens[i].kind == TokenKind::Symbol && tokens[i].text == ":") {
      if (i == 0) break;
      WordSet out;
      for (std::string& w : text_words(text)) out.insert(std::move(w));
      return out;
    }
    if (tokens[i].kind != TokenKind::Word) break;
    text += " " + tokens[i].lower;
  }
  return {};
}

bool heading_names(const RelationFacts& facts, const FormulaQuestion& q) {
  return !q.heading.empty() &&
         std::all_of(q.heading.begin(), q.heading.end(), [&](const std::string& w) { return facts.name_words.contains(w); });
}

void keep_headed_readings(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q, std::vector<Reading>& readings) {
  if (q.heading.empty()) return;
  auto headed = [&](const Reading& r) {
    const Relation* relation = find_by_key(pack.relations, r.key);
    const RelationFacts* facts = relation != nullptr ? relation_table(pack, index).find(pack, *relation) : nullptr;
    return facts != nullptr && heading_names(*facts, q);
  };
  if (std::none_of(readings.begin(), readings.end(), headed)) return;
  std::erase_if(readings, [&](const Reading& r) { return !headed(r); });
}

bool situation_written(const Pack& pack, const RelationFacts& facts, const FormulaQuestion& q, std::string_view tag) {
  if (heading_names(facts, q)) return true;
  for (const StatedValue& v : q.values) {
    if (v.named.empty()) continue;
    const WrittenSymbol written(v.named);
    if (symbol_spelled(*facts.relation, written) == nullptr) continue;
    const bool only_there = std::all_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& r) {
      return symbol_spelled(r, written) == nullptr || requires_tag(r, tag);
    });
    if (only_there) return true;
  }
  return false;
}

const SymbolSpec* written_target(const Relation& relation, const FormulaQuestion& q) { return asked_symbol_of(relation, q, true); }

const SymbolSpec* asked_symbol_of(const Relation& relation, const FormulaQuestion& q, bool by_kind) {
  const std::string* asked = asked_name(q);
  if (asked == nullptr) return nullptr;
  const auto stated = [&](const SymbolSpec* symbol) {
    return std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return named_symbol_of_value(relation, v) == symbol; });
  };
  // "F = 200 N, A = 0.5 m^2. p = ?": of the symbols of the kinds "p" names, the pressure is the one
  // no stated value names.
  const SymbolSpec* named = symbol_named(relation, *asked);
  if (named == nullptr && !by_kind) return nullptr;
  if (named == nullptr) {
    // "i = ?", "p = ?" of a pressure: where the relation has no symbol of the kinds the name has,
    // the kinds of the letter in the other case.
    const std::vector<std::string>& kinds = q.label->symbol_kinds;
    const bool any = std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
      return std::find(kinds.begin(), kinds.end(), s.kind) != kinds.end();
    });
    return of_named_kind(relation, any ? kinds : q.label->other_case_kinds, stated);
  }
  if (!stated(named)) return named;
  const std::optional<std::string> later = later_role(named->role);
  if (!later) return nullptr;
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& s : relation.symbols) {
    if (s.kind != named->kind || s.role != *later) continue;
    if (found != nullptr) return nullptr;
    found = &s;
  }
  return found;
}

std::vector<std::string> written_symbol_names(const Pack& pack, const FormulaQuestion& q) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
    if (names_any_symbol(pack, name)) names.push_back(name);
  };
  for (const StatedValue& v : q.values) add(v.named);
  if (const std::string* asked = asked_name(q)) add(*asked);
  return names;
}

bool holds_written_symbols(const Relation& relation, const FormulaQuestion& q, std::span<const std::string> names) {
  const std::string* asked = asked_name(q);
  // Held by name: a symbol fixed only by its kind holds nothing.
  const SymbolSpec* target = asked != nullptr ? asked_symbol_of(relation, q, false) : nullptr;
  if (asked != nullptr && target == nullptr) return false;
  std::vector<const SymbolSpec*> named;  // two names never name one symbol ("k" and "k_c")
  for (const std::string& name : names) {
    const SymbolSpec* symbol = nullptr;
    if (asked != nullptr && name == *asked) {
      symbol = target;
    } else {
      for (const StatedValue& v : q.values) {
        if (v.named != name) continue;
        symbol = named_symbol_of_value(relation, v);
        if (symbol == nullptr || symbol == target || !fits_named_value(*symbol, v)) return false;
      }
    }
    if (symbol == nullptr || std::find(named.begin(), named.end(), symbol) != named.end()) return false;
    named.push_back(symbol);
  }
  return true;
}

void add_symbol_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q, std::span<const std::string> names,
                     std::span<const CapabilityScore> candidates, std::vector<Reading>& readings) {
  if (names.size() < kWrittenNamesForFit || q.values.empty()) return;
  std::vector<bool> may_hold(pack.relations.size(), true);
  for (const std::string& name : names) {
    const std::vector<bool>& naming = naming_relations(pack, name).relations;
    for (std::size_t i = 0; i < may_hold.size(); ++i) may_hold[i] = may_hold[i] && naming[i];
  }
  const auto place = [&](const Relation& relation) { return static_cast<std::size_t>(&relation - pack.relations.data()); };
  add_low_ranked_readings(pack, index, q, candidates, readings,
                          [&](const Relation& relation) {
                            const std::size_t i = place(relation);
                            return (i >= may_hold.size() || may_hold[i]) && holds_written_symbols(relation, q, names);
                          },
                          [](Reading& reading) { return complete_enough(reading); });
}

void keep_readings_holding_symbols(const Pack& pack, const FormulaQuestion& q, std::span<const std::string> names,
                                   std::vector<Reading>& readings) {
  if (names.size() < kWrittenNamesForFit) return;
  auto holds = [&](const Reading& r) {
    const Relation* relation = find_by_key(pack.relations, r.key);
    return relation != nullptr && holds_written_symbols(*relation, q, names);
  };
  // A reading that holds them and lacks only its situation ("ω = 4 rad/s, A = 0.2 m. v_max = ?" of
  // an oscillation) is reason enough not to answer by a relation that does not hold them.
  const auto lacks_only_situation = [](const Reading& r) {
    return r.needs.empty() && r.unread == 0 && std::all_of(r.doubts.begin(), r.doubts.end(), [](const std::string& d) {
             return d.starts_with("the situation '") && d.ends_with("' is not stated");
           });
  };
  const bool any = std::any_of(readings.begin(), readings.end(),
                               [&](const Reading& r) { return (complete_enough(r) || lacks_only_situation(r)) && holds(r); });
  if (!any) return;
  // "m = 250 g, k = 40 N/m. T = ?": where a complete reading holds every written name, a reading
  // that holds them not and lacks inputs besides is no rival to it.
  const bool complete_holds = std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return complete_enough(r) && holds(r); });
  std::erase_if(readings, [&](const Reading& r) { return (complete_enough(r) || complete_holds) && !holds(r); });
}

}  // namespace velk
