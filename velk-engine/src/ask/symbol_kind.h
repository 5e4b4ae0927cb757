// The kind record of a relation symbol, and of a kind the reader names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velk/pack.h"

namespace velk {

// The symbol's own copy of its kind, made when the pack was read, else the pack's record; null
// when the pack lacks the kind.
inline const QuantityKind* symbol_kind(const Pack& pack, const SymbolSpec& symbol) {
  return symbol.kind_record ? &*symbol.kind_record : pack.kind(symbol.kind);
}

inline const Dimension* symbol_dimension(const Pack& pack, const SymbolSpec& symbol) {
  const QuantityKind* kind = symbol_kind(pack, symbol);
  return kind != nullptr ? &kind->dim : nullptr;
}

// The pack's kind of a name the reader itself writes ("length", "area"): looked up once per pack
// on each thread, for the few such names, where the reader asks for them for every relation it
// reads. Null when the pack lacks the kind.
inline const QuantityKind* kind_named(const Pack& pack, std::string_view name) {
  struct Known {
    std::string name;
    const QuantityKind* kind;
  };
  thread_local std::uint64_t serial = 0;
  thread_local std::vector<Known> known;
  if (serial != pack.serial.value()) {
    known.clear();
    serial = pack.serial.value();
  }
  for (const Known& k : known) {
    if (k.name == name) return k.kind;
  }
  const QuantityKind* kind = pack.kind(name);
  known.push_back(Known{std::string(name), kind});
  return kind;
}

}  // namespace velk
