// The reader index: the question reader's prepared view of one pack (capability entries with
// weighted word fields, word weights, the documented forms as patterns, lookup tables), built
// once per pack and shared read-only through a small process-wide cache.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/forms.h"
#include "ask/phrase_list.h"
#include "ask/relation_facts.h"
#include "ask/score.h"
#include "velk/expr.h"
#include "velk/pack.h"

namespace velk {

struct WeightedField {
  float weight = 0.0f;
  std::vector<std::string> words;  // distinct normalised words, ascending by bytes
  bool contains(std::string_view word) const;
};

struct CapabilityEntry {
  std::string key;
  std::string name;
  std::string topic;  // family or topic with "_" as blanks; "formulas" / "other" when empty
  std::string kind;   // "formula" or "procedure"
  std::string lower_key;   // key and name lower-cased, as the search compares them
  std::string lower_name;
  std::vector<WeightedField> fields;
  std::vector<std::string> search_texts;
  std::string snippet;
};

struct NameWords {
  std::vector<std::string> words;  // distinct words of the name, ascending by bytes
  std::vector<std::uint32_t> ids;  // their vocabulary positions, same order
  float total_weight = 0.0f;
};

// One input of a procedure signature: its type ("number" when empty) and its kind.
struct InputPhrase {
  std::string type;
  std::string kind;
  friend auto operator<=>(const InputPhrase&, const InputPhrase&) = default;
  friend bool operator==(const InputPhrase&, const InputPhrase&) = default;
};

// Where a vocabulary word occurs: the entry and the highest weight of its fields holding it.
struct WordPosting {
  std::uint32_t entry = 0;
  float field_weight = 0.0f;
};

// The typo matcher's table: for every vocabulary word, its first kEditWindow characters with
// none, one or two of them dropped, each form as (hash, word position), ascending. Words at most
// two edits apart share a form. Built from the vocabulary on first use.
class DroppedForms {
 public:
  using Form = std::pair<std::uint64_t, std::uint32_t>;
  const std::vector<Form>& of(std::span<const std::u32string> vocabulary_chars) const;

 private:
  mutable std::once_flag built_;
  mutable std::vector<Form> forms_;
};

struct ReaderIndex;

// For each entry, for each of its search texts, the vocabulary positions of the text's words
// (ascending, distinct). Only the search shows the texts, so they are read on its first use.
class SearchTextWords {
 public:
  using EntryTexts = std::vector<std::vector<std::uint32_t>>;
  // `index` must be the index that holds this table.
  const std::vector<EntryTexts>& of(const ReaderIndex& index) const;

 private:
  mutable std::once_flag built_;
  mutable std::vector<EntryTexts> entries_;
};

// The pack's documented forms as patterns, grouped by the token count of their core: a question
// can only match a form whose core has as many tokens as its own. A group is indexed on first
// use, so a process that asks one question indexes only the forms it could match.
class DocumentedForms {
 public:
  // The indexable forms whose core has `length` tokens, in the pack's order. `pack` must be the
  // pack the index was built from.
  std::span<const FormEntry> of_length(const Pack& pack, std::size_t length) const;
  // Every indexable form, in the pack's order.
  std::vector<FormEntry> all(const Pack& pack) const;

 private:
  void find_lengths(const Pack& pack) const;

  mutable std::once_flag measured_;
  mutable std::vector<std::size_t> lengths_;  // per form of the pack: its core's token count
  mutable std::mutex lock_;
  mutable std::map<std::size_t, std::unique_ptr<const std::vector<FormEntry>>> groups_;
};

// The hashes of the text with none, one or up to `drops` characters dropped, ascending, distinct.
std::vector<std::uint64_t> dropped_form_hashes(std::u32string_view chars, std::size_t drops);

struct ReaderIndex {
  std::vector<CapabilityEntry> entries;  // relations in pack order, then procedures
  std::vector<std::string> vocabulary;   // every word of any field, ascending by bytes
  std::vector<NameWords> name_words;     // one per entry
  std::vector<float> word_weights;       // word_weights[i] is the weight of vocabulary[i]
  std::set<std::string, std::less<>> symbol_names;
  std::map<std::vector<InputPhrase>, std::vector<std::string>> procedure_signatures;

  // Derived from the above for the scorer and the typo matcher.
  std::vector<std::vector<WordPosting>> postings;  // per vocabulary word, by entry
  std::vector<std::uint32_t> key_ranks;            // per entry: its key's place among the keys in byte order
  std::vector<std::u32string> vocabulary_chars;    // vocabulary words as code points
  // Each vocabulary word's position, for word_id; not used unless it holds every word.
  std::unordered_map<std::string, std::uint32_t, ShortNameHash, std::equal_to<>> vocabulary_ids;
  // Shared by copies of the index, which keep its vocabulary.
  std::shared_ptr<const DroppedForms> dropped_forms = std::make_shared<const DroppedForms>();
  std::shared_ptr<const DocumentedForms> documented_forms = std::make_shared<const DocumentedForms>();
  std::shared_ptr<const SearchTextWords> search_text_words = std::make_shared<const SearchTextWords>();
  // The phrases the formula reader looks for in every question.
  std::shared_ptr<const ReaderPhrases> phrases = std::make_shared<const ReaderPhrases>();
  // What the formula reader knows of each relation, read on its first question.
  std::shared_ptr<const RelationTable> relation_facts = std::make_shared<const RelationTable>();

  // The word's position in `vocabulary`.
  std::optional<std::uint32_t> word_id(std::string_view word) const;
  // The same for an expansion, through the position it carries when that is right.
  std::optional<std::uint32_t> word_id(const Expansion& x) const;
  // 0 for a word that is not in the vocabulary.
  float word_weight(std::string_view word) const;
};

// The shared index of this pack, built on first use. Cached by the pack's address, its serial
// and the hash of its document; the lock is never held while an index is built. Its documented
// forms are those of documented_forms(pack).
std::shared_ptr<const ReaderIndex> reader_index(const Pack& pack);
// How many packs' indexes the cache holds: only those of packs that still exist.
std::size_t cached_reader_indexes();
// The documented forms of this pack, cached as the index is: a question that a documented form
// answers needs no more of the index.
std::shared_ptr<const DocumentedForms> documented_forms(const Pack& pack);

inline constexpr std::size_t kReaderIndexCacheSize = 64;

ReaderIndex build_reader_index(const Pack& pack);

// SipHash-1-3 (zero keys) over the pack's model, version, form count, relation keys and each
// procedure's key, name, template count and input count.
std::uint64_t pack_fingerprint(const Pack& pack);

// The 64-bit SipHash-1-3 of the bytes with the two keys.
std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

// Appends a field holding the union of text_words of the texts.
void add_weighted_field(std::vector<WeightedField>& fields, float weight, std::span<const std::string> texts);

// The (type, kind) of the inputs (only required ones when asked), ascending by type, then kind.
std::vector<InputPhrase> procedure_input_phrases(std::span<const InputSpec> inputs, bool required_only);

}  // namespace velk
