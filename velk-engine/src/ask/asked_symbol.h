// The asked quantity written as a symbol: "Q = ?", "Find ω_d for ...", "g at the surface?".
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>
#include <string_view>

#include "ask/tokens.h"

namespace velk {

struct Relation;
struct SymbolSpec;

// The symbol the question asks for, as written; none when it asks by words. `known` holds the
// model's symbol names, which are read as symbols as they stand ("eff = ?", "find emf for").
std::optional<std::string> asked_symbol(std::span<const QuestionToken> tokens, const std::set<std::string, std::less<>>& known);
std::optional<std::string> asked_symbol(std::span<const QuestionToken> tokens);

// The relation's symbol that a written symbol names, letter case kept: its name, with a Greek
// letter typed or spelt as symbol names spell it ("omega_d" and "ω_d" are wd), a subscript joined or
// kept, a name of two letters or more in any case ("qh" is Qh); else the one
// symbol whose name is the written one without its subscript ("X_C" is X), or the written one and
// one lower-case letter ("I" is Ir). None when no symbol or several fit.
const SymbolSpec* symbol_named(const Relation& relation, std::string_view written);
// The same by the name alone, with no subscript dropped or added.
const SymbolSpec* symbol_spelled(const Relation& relation, std::string_view written);

// A written symbol's spellings, read once for all the relations it is looked up in.
struct WrittenSymbol {
  explicit WrittenSymbol(std::string_view written);
  std::vector<std::string> names;    // as symbol names spell it
  std::vector<std::string> lowered;  // the same in lower case
  std::vector<std::string> bases;    // of the name before its subscript mark, if any
  std::vector<std::string> changed;  // "ΔV", "delta_T": of the name after its Δ, if any
};
const SymbolSpec* symbol_named(const Relation& relation, const WrittenSymbol& written);
const SymbolSpec* symbol_spelled(const Relation& relation, const WrittenSymbol& written);

}  // namespace velk
