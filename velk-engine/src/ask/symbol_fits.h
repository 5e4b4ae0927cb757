// Terse questions written in symbols: "Qh = 5.0 kJ, W = 1.8 kJ. Qc = ?". The symbols that the
// question writes (its values' names and the asked symbol) pick the relations that hold them all.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/formula_reader.h"
#include "ask/relation_facts.h"
#include "ask/score.h"

namespace velk {

struct Pack;
struct Relation;
struct ReaderIndex;

// The relation's symbol that a value's written name names, of the value's kind: a letter typed in
// the other case names the symbol of that letter whose kind the value has ("r = 4 ohm" is R).
const SymbolSpec* named_symbol_of_value(const Relation& relation, const StatedValue& value);

// The relation's symbol that the asked symbol names; where a stated value already names that
// symbol ("v2 = -3 m/s ... Find v2 after the collision"), the one of its kind for the state after
// it (v2f); where the relation holds no symbol of that name, its one symbol of a kind the name has
// elsewhere ("W?" of the energy E). None when no symbol or several fit.
const SymbolSpec* written_target(const Relation& relation, const FormulaQuestion& q);
// The same, with or without the symbol its kind fixes.
const SymbolSpec* asked_symbol_of(const Relation& relation, const FormulaQuestion& q, bool by_kind);

// The words before a colon that opens the question ("Vis-viva:", "damped oscillator:"); empty
// without such a heading.
WordSet heading_words(std::span<const QuestionToken> tokens);

// The relation's required situation is written though no phrase of it stands in the question: its
// heading names the relation ("Vis-viva:"), or a value is written as a symbol that only relations
// of that situation hold ("k_c = 250 N/m" of coupled oscillators, "v1 = 5 m/s" of a collision).
bool situation_written(const Pack& pack, const RelationFacts& facts, const FormulaQuestion& q, std::string_view tag);

// The kinds of the pack's symbols that the written name spells, each once.
std::vector<std::string> symbol_kinds_of(const Pack& pack, std::string_view written);
// The same of a one-letter name in the other case ("P" for "p"); empty for any other name.
std::vector<std::string> other_case_kinds_of(const Pack& pack, std::string_view written);

// The heading names the relation: each of its words is a word of the relation's name.
bool heading_names(const RelationFacts& facts, const FormulaQuestion& q);

// "Vis-viva: M = ..., r = ...": where a reading is of a relation the heading names, the readings of
// relations it does not name are no readings of the question.
void keep_headed_readings(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q, std::vector<Reading>& readings);

// The names the question writes for its values ("Qh = 5.0 kJ") and for the asked quantity, each
// once, that name a symbol of some relation of the pack.
std::vector<std::string> written_symbol_names(const Pack& pack, const FormulaQuestion& q);

// Every written name is one of the relation's symbols, of the kind of the value it names.
bool holds_written_symbols(const Relation& relation, const FormulaQuestion& q, std::span<const std::string> names);

// With two written names or more, the relations that hold them all and that the candidates did
// not read are read too, at the best score; a complete reading of them is kept.
void add_symbol_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q, std::span<const std::string> names,
                     std::span<const CapabilityScore> candidates, std::vector<Reading>& readings);

// With two written names or more, where a reading that is complete, or lacks only its situation,
// holds every one, the complete readings of relations that do
// not are no readings of the question.
void keep_readings_holding_symbols(const Pack& pack, const FormulaQuestion& q, std::span<const std::string> names,
                                   std::vector<Reading>& readings);

}  // namespace velk
