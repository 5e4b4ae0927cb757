/*
 * Precomputes the word sets and dimensions of a pack's relations, so that they are not derived
 * again for each question. relation_table is the way in: it fills the table held by the reader
 * index on first use, and the lookups then work by position. The facts point into the pack, so its
 * relations must stay in place while the table is used.
 */
#include "ask/relation_facts.h"

#include <iterator>

#include "ask/index.h"
#include "ask/phrase_list.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/ask.h"

namespace velk {
namespace {

WordSet words_of(std::string_view text) {
  std::vector<std::string> words = text_words(text);
  return WordSet(std::make_move_iterator(words.begin()), std::make_move_iterator(words.end()));
}

SymbolFacts symbol_facts(const Pack& pack, const ReaderPhrases& phrases, const SymbolSpec& symbol) {
  SymbolFacts facts;
  facts.desc_words = words_of(symbol.desc);
  facts.desc_phrase = phrase_words(symbol.desc);
  facts.slot_words = facts.desc_words;
  if (const WordSet* labelled = phrases.label_words_of(symbol.kind, symbol.role)) {
    facts.slot_words.insert(labelled->begin(), labelled->end());
  }
  // Starts again from the description, not from slot_words, so the label words added above stay
  // out of the target words.
  facts.target_words = facts.desc_words;
  for (const std::string& name : {symbol.kind, symbol.role}) {
    for (const std::string_view piece : text_pieces(name, '_')) facts.target_words.insert(normalize_word(piece));
  }
  const QuantityKind* kind = pack.kind(symbol.kind);
  // Null when the pack has no kind of that name, so a user of the facts must check it.
  facts.dimension = kind != nullptr ? &kind->dim : nullptr;
  return facts;
}

}  // namespace

RelationFacts relation_facts(const Pack& pack, const ReaderPhrases& phrases, const Relation& relation) {
  RelationFacts facts;
  facts.relation = &relation;
  for (const SymbolSpec& s : relation.symbols) facts.symbols.push_back(symbol_facts(pack, phrases, s));
  facts.name_words = words_of(relation.name);
  for (const std::string& a : relation.assumptions) {
    for (std::string& w : text_words(a)) facts.assumption_words.insert(std::move(w));
  }
  return facts;
}

// The first call decides which pack the table describes; later calls, even with another pack,
// change nothing. Both vectors follow the order of their sources, which the lookups by position
// rely on.
void RelationTable::build_once(const Pack& pack, const ReaderIndex& index) const {
  std::call_once(built_, [&] {
    pack_ = &pack;
    relations_.reserve(pack.relations.size());
    for (const Relation& r : pack.relations) relations_.push_back(relation_facts(pack, *index.phrases, r));
    by_entry_.reserve(index.entries.size());
    for (const CapabilityEntry& e : index.entries) by_entry_.push_back(find_by_key(pack.relations, e.key));
  });
}

const RelationFacts* RelationTable::find(const Pack& pack, const Relation& relation) const {
  if (&pack != pack_ || pack.relations.empty()) return nullptr;
  // The relation's offset in the pack's array is also its index in relations_. The stored address
  // must match too, so a copy of a relation held elsewhere gets null.
  const auto position = static_cast<std::size_t>(&relation - pack.relations.data());
  if (position >= relations_.size() || relations_[position].relation != &relation) return nullptr;
  return &relations_[position];
}

const Relation* RelationTable::entry_relation(const Pack& pack, const ReaderIndex& index, std::size_t position) const {
  if (position >= index.entries.size()) return nullptr;
  // For a pack other than the one the table was built from, the stored pointers do not apply, and
  // the key is searched in the given pack instead.
  if (&pack == pack_ && position < by_entry_.size()) return by_entry_[position];
  return find_by_key(pack.relations, index.entries[position].key);
}

const RelationTable& relation_table(const Pack& pack, const ReaderIndex& index) {
  index.relation_facts->build_once(pack, index);
  return *index.relation_facts;
}

}  // namespace velk
