// The kind record of a relation symbol.
#pragma once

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

}  // namespace velk
