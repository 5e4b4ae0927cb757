// What the formula reader knows of each relation before any question: the word sets of its
// symbols, their dimensions, and the relation each capability entry stands for. Read from the
// pack once, on the first question that reaches the formula reader, and shared read-only.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "ask/wording.h"
#include "velk/pack.h"

namespace velk {

struct ReaderIndex;

struct SymbolFacts {
  WordSet desc_words;                     // text_words of the description
  std::vector<std::string> desc_phrase;   // phrase_words of the description
  WordSet slot_words;                     // the description's words and those of its kind and role's labels
  WordSet target_words;                   // the description's words and the pieces of its kind and role
  const Dimension* dimension = nullptr;   // of its kind in the pack; none for a kind the pack lacks
};

struct RelationFacts {
  const Relation* relation = nullptr;
  std::vector<SymbolFacts> symbols;  // in the relation's symbol order
  WordSet name_words;                // text_words of the relation's name
  WordSet assumption_words;          // text_words of its assumptions

  const SymbolFacts& of(const SymbolSpec& symbol) const {
    return symbols[static_cast<std::size_t>(&symbol - relation->symbols.data())];
  }
};

class RelationTable {
 public:
  // `pack` and `index` must be the pack and the index that holds this table.
  void build_once(const Pack& pack, const ReaderIndex& index) const;

  // The facts of the pack's relation at that position.
  const RelationFacts& of(const Pack& pack, const Relation& relation) const {
    return relations_[static_cast<std::size_t>(&relation - pack.relations.data())];
  }
  // The first relation with the key of the entry at that position, or null.
  const RelationFacts* of_entry(std::size_t position) const {
    return position < by_entry_.size() ? by_entry_[position] : nullptr;
  }

 private:
  mutable std::once_flag built_;
  mutable std::vector<RelationFacts> relations_;           // one per relation of the pack
  mutable std::vector<const RelationFacts*> by_entry_;     // one per index entry
};

// The table of the index, built on first use.
const RelationTable& relation_table(const Pack& pack, const ReaderIndex& index);

}  // namespace velk
