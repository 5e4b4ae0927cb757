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
struct ReaderPhrases;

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
  WordSet assumption_words;          // text_words of its assumptions: "average" of "the average speed across the section"

  const SymbolFacts& of(const SymbolSpec& symbol) const {
    return symbols[static_cast<std::size_t>(&symbol - relation->symbols.data())];
  }
};

class RelationTable {
 public:
  // `index` must be the index that holds this table; the table is read from the first pack asked.
  void build_once(const Pack& pack, const ReaderIndex& index) const;

  // The facts of that relation of `pack`; null when the table was read from another pack.
  const RelationFacts* find(const Pack& pack, const Relation& relation) const;
  // The first relation of `pack` with the key of the index entry at that position, or null.
  const Relation* entry_relation(const Pack& pack, const ReaderIndex& index, std::size_t position) const;

 private:
  mutable std::once_flag built_;
  mutable const Pack* pack_ = nullptr;
  mutable std::vector<RelationFacts> relations_;  // one per relation of the pack
  mutable std::vector<const Relation*> by_entry_;  // one per index entry
};

RelationFacts relation_facts(const Pack& pack, const ReaderPhrases& phrases, const Relation& relation);

// The table of the index, built on first use.
const RelationTable& relation_table(const Pack& pack, const ReaderIndex& index);

}  // namespace velk
