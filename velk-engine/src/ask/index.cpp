// The reader index.
//
//   fields      the weighted word fields of each relation and procedure
//   build       entries, word weights, vocabulary, lookup tables and postings; the documented
//               forms by core length, each length on first use; the search texts' words on
//               the first search
//   cache       the process-wide lists of built indexes and of documented forms, keyed by pack
//               address, serial and document hash
#include "ask/index.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "ask/score.h"
#include "ask/tokens.h"
#include "ask/words.h"
#include "velk/text.h"

namespace velk {
namespace {

// ---- fields ----

constexpr float kNameWeight = 4.0f;
constexpr float kKeyWeight = 3.5f;
constexpr float kKeywordWeight = 3.0f;
constexpr float kTopicWeight = 2.0f;
constexpr float kSymbolWeight = 1.5f;
constexpr float kExampleWeight = 1.0f;
constexpr float kLowWeight = 0.7f;  // assumptions, methods

// Lets the parts of an underscored name be read as words: "kinetic_energy" becomes "kinetic
// energy".
std::string with_blanks(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

std::string topic_text(std::string_view topic, std::string_view fallback) {
  return topic.empty() ? std::string(fallback) : with_blanks(topic);
}

void add_field(std::vector<WeightedField>& fields, float weight, std::vector<std::string> texts) {
  add_weighted_field(fields, weight, texts);
}

template <class... Lists>
std::vector<std::string> joined(const Lists&... lists) {
  std::vector<std::string> out;
  (out.insert(out.end(), lists.begin(), lists.end()), ...);
  return out;
}

// The equation goes into the search texts and the snippet but into no field, so its words add
// nothing to the vocabulary or the word weights. The examples go into both.
CapabilityEntry relation_entry(const Relation& r) {
  CapabilityEntry e;
  e.key = r.key;
  e.name = r.name;
  e.topic = topic_text(r.family, "formulas");
  e.kind = "formula";
  add_field(e.fields, kNameWeight, {r.name});
  add_field(e.fields, kKeyWeight, {with_blanks(r.key)});
  add_field(e.fields, kTopicWeight, {with_blanks(r.family)});
  std::vector<std::string> symbols;
  for (const SymbolSpec& s : r.symbols) symbols.push_back(s.desc + " " + with_blanks(s.kind));
  add_field(e.fields, kSymbolWeight, std::move(symbols));
  add_field(e.fields, kExampleWeight, r.examples);
  add_field(e.fields, kLowWeight, r.assumptions);
  e.search_texts = joined(r.examples, std::vector<std::string>{r.equation});
  e.snippet = r.equation;
  return e;
}

// Unlike a relation's equation, the method is a field as well as a search text, so its words do
// enter the vocabulary, at the low weight.
CapabilityEntry procedure_entry(const Procedure& p) {
  CapabilityEntry e;
  e.key = p.key;
  e.name = p.name;
  e.topic = topic_text(p.topic, "other");
  e.kind = "procedure";
  add_field(e.fields, kNameWeight, {p.name});
  add_field(e.fields, kKeyWeight, {with_blanks(p.key)});
  add_field(e.fields, kKeywordWeight, p.keywords);
  add_field(e.fields, kTopicWeight, {with_blanks(p.topic)});
  std::vector<std::string> meanings;
  for (const InputSpec& input : p.inputs) meanings.push_back(input.meaning);
  for (const OutputSpec& output : p.outputs) meanings.push_back(output.meaning);
  add_field(e.fields, kSymbolWeight, std::move(meanings));
  add_field(e.fields, kExampleWeight, joined(p.templates, p.questions));
  add_field(e.fields, kLowWeight, {p.method});
  e.search_texts = joined(p.templates, p.questions, std::vector<std::string>{p.method});
  e.snippet = p.method;
  return e;
}

// Both properties are relied on: `WeightedField::contains` searches by halves, and the document
// counts in `build_reader_index` need each word once per entry.
std::vector<std::string> distinct_sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

// ---- build ----

// Rarer words weigh more: ln(1 + N / df), the ratio and the sum in single precision.
float word_weight_of(std::size_t entries, std::size_t df) {
  // With 100 entries, a word found in 4 of them weighs ln 26, about 3.26, and one found in all 100
  // weighs ln 2, about 0.69. `df` must not be zero; the vocabulary holds only words that some
  // entry has.
  const float ratio = static_cast<float>(entries) / static_cast<float>(df);
  return static_cast<float>(std::log(static_cast<double>(ratio + 1.0f)));
}

void add_postings(ReaderIndex& index) {
  index.postings.assign(index.vocabulary.size(), {});
  // Every field word is looked up: a hash beats the search of the sorted vocabulary here.
  std::unordered_map<std::string_view, std::uint32_t> positions;
  // The map's keys are views into the vocabulary, so the vocabulary must not change while the map
  // is in use.
  positions.reserve(index.vocabulary.size());
  for (std::size_t id = 0; id < index.vocabulary.size(); ++id) positions.emplace(index.vocabulary[id], static_cast<std::uint32_t>(id));
  for (std::size_t e = 0; e < index.entries.size(); ++e) {
    // The highest field weight per word: the scorer's products grow with it.
    std::unordered_map<std::uint32_t, float> best;
    for (const WeightedField& field : index.entries[e].fields) {
      for (const std::string& word : field.words) {
        // `at` throws for a word outside the vocabulary. The vocabulary is gathered from these
        // same fields, so it must be complete before this runs.
        const std::uint32_t id = positions.at(word);
        auto [it, inserted] = best.try_emplace(id, field.weight);
        if (!inserted) it->second = std::max(it->second, field.weight);
      }
    }
    // `best` holds a word once, so a word's list gets at most one posting per entry. A word in
    // both the name (4.0) and the examples (1.0) is posted with 4.0.
    for (const auto& [id, weight] : best) index.postings[id].push_back({static_cast<std::uint32_t>(e), weight});
  }
  for (std::vector<WordPosting>& list : index.postings) {
    std::sort(list.begin(), list.end(), [](const WordPosting& a, const WordPosting& b) { return a.entry < b.entry; });
  }
}

// Words outside the vocabulary are dropped without notice, so the result can be shorter than the
// text or empty. The ids come back ascending and distinct.
std::vector<std::uint32_t> vocabulary_ids(const ReaderIndex& index, std::string_view text) {
  std::vector<std::uint32_t> ids;
  for (const std::string& word : text_words(text)) {
    if (std::optional<std::uint32_t> id = index.word_id(word)) ids.push_back(*id);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Files the procedure under two keys: its required inputs, and all its inputs plus the marker
// {"*", "all"}. The marker keeps the two apart even when no input is optional. It is appended
// after the sorting, so a lookup by all inputs has to put it last too. One required and one
// optional input give a key of one phrase and a key of three.
void add_signatures(ReaderIndex& index, const Procedure& p) {
  index.procedure_signatures[procedure_input_phrases(p.inputs, true)].push_back(p.key);
  std::vector<InputPhrase> all = procedure_input_phrases(p.inputs, false);
  all.push_back({"*", "all"});
  index.procedure_signatures[std::move(all)].push_back(p.key);
}

// ---- fingerprint ----

class SipHash13 {
 public:
  SipHash13(std::uint64_t k0, std::uint64_t k1)
      : v0_(k0 ^ 0x736f6d6570736575ULL),
        v1_(k1 ^ 0x646f72616e646f6dULL),
        v2_(k0 ^ 0x6c7967656e657261ULL),
        v3_(k1 ^ 0x7465646279746573ULL) {}

  void write(std::string_view bytes) {
    for (char c : bytes) write_byte(static_cast<unsigned char>(c));
  }
  // The closing 0xFF, a byte that UTF-8 text never contains, marks where a text ends: "ab" then
  // "c" hashes differently from "a" then "bc".
  void write_text(std::string_view text) {
    write(text);
    write_byte(0xFF);
  }
  // Written as eight bytes, lowest first, whatever the width or byte order of the platform, so
  // that the hash is the same everywhere.
  void write_count(std::size_t n) {
    const auto value = static_cast<std::uint64_t>(n);
    for (int i = 0; i < 8; ++i) write_byte(static_cast<unsigned char>(value >> (8 * i)));
  }

  // At most seven bytes wait in the tail, so its top byte is free for the low byte of the length.
  // The call changes the state: it is made once, after the last write.
  std::uint64_t finish() {
    const std::uint64_t last = tail_ | (static_cast<std::uint64_t>(length_ & 0xFF) << 56);
    compress(last);
    v2_ ^= 0xFF;
    for (int i = 0; i < 3; ++i) round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

  void round() {
    v0_ += v1_;
    v1_ = rotl(v1_, 13);
    v1_ ^= v0_;
    v0_ = rotl(v0_, 32);
    v2_ += v3_;
    v3_ = rotl(v3_, 16);
    v3_ ^= v2_;
    v0_ += v3_;
    v3_ = rotl(v3_, 21);
    v3_ ^= v0_;
    v2_ += v1_;
    v1_ = rotl(v1_, 17);
    v1_ ^= v2_;
    v2_ = rotl(v2_, 32);
  }

  // One round for each eight-byte word, against three in `finish`: the "13" of the name. The word
  // goes into `v3_` before the round and into `v0_` after it.
  void compress(std::uint64_t m) {
    v3_ ^= m;
    round();
    v0_ ^= m;
  }

  // Bytes fill the tail from the low end: the third byte of a word is shifted by 16 bits. The
  // eighth completes the word, which is mixed in before the tail starts again from zero.
  void write_byte(unsigned char b) {
    tail_ |= static_cast<std::uint64_t>(b) << (8 * (length_ % 8));
    ++length_;
    if (length_ % 8 == 0) {
      compress(tail_);
      tail_ = 0;
    }
  }

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;
  std::uint64_t length_ = 0;
};

// ---- cache ----

template <class Built>
struct CachedFor {
  std::uintptr_t pack;  // the address only: the pack may be gone while its entry waits to be pushed out
  std::uint64_t serial;
  // Shared ownership lets a caller go on using what it was given after the entry has left the
  // cache.
  std::shared_ptr<const Built> built;
};

template <class Built>
struct PackCache {
  std::mutex lock;
  std::vector<CachedFor<Built>> list;  // oldest first
};

// Declared ahead because `forget_pack` uses the cache, while the cache's definition below
// registers `forget_pack`.
template <class Built>
PackCache<Built>& pack_cache();

// A retired pack's entry goes at once: what was built for it is never asked for again. It is
// let go outside the lock.
template <class Built>
void forget_pack(std::uint64_t serial) noexcept {
  PackCache<Built>& cache = pack_cache<Built>();
  std::vector<CachedFor<Built>> gone;
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    // The partition is stable so that the remaining entries stay oldest first, the order by which
    // `cached_for` pushes entries out. Several entries can carry the serial, and all of them go.
    const auto kept = std::stable_partition(cache.list.begin(), cache.list.end(),
                                            [&](const CachedFor<Built>& item) { return item.serial != serial; });
    gone.assign(std::make_move_iterator(kept), std::make_move_iterator(cache.list.end()));
    cache.list.erase(kept, cache.list.end());
  }
}

// Made once and never destroyed, so that a pack retired at the process's end finds it.
template <class Built>
PackCache<Built>& pack_cache() {
  // A local static is initialised once even when threads arrive together, so each kind of built
  // object registers its retirement hook a single time, on first use of its cache.
  static PackCache<Built>* const cache = [] {
    auto* made = new PackCache<Built>;
    on_pack_retired(&forget_pack<Built>);
    return made;
  }();
  return *cache;
}

// What `build` made for this pack, made on first use. The serial is never shared by two packs,
// so a hit needs no pass over the pack's texts. Built without the lock: two threads that miss
// together both build, and both are kept.
template <class Built, class Build>
std::shared_ptr<const Built> cached_for(PackCache<Built>& cache, const Pack& pack, Build build) {
  const auto identity = reinterpret_cast<std::uintptr_t>(&pack);
  const std::uint64_t serial = pack.serial.value();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    for (const CachedFor<Built>& item : cache.list) {
      // Address and serial must both match: another pack may later be placed at the same address.
      // The stored address is compared and never followed.
      if (item.pack == identity && item.serial == serial) return item.built;
    }
  }
  std::shared_ptr<const Built> built = build();
  std::lock_guard<std::mutex> guard(cache.lock);
  // The front entry is the one added first, not the one used least: a hit does not move its entry.
  if (cache.list.size() >= kReaderIndexCacheSize) cache.list.erase(cache.list.begin());
  cache.list.push_back({identity, serial, built});
  return built;
}

}  // namespace

bool WeightedField::contains(std::string_view word) const { return std::binary_search(words.begin(), words.end(), word); }

namespace {

// FNV-1a over the characters, skipping positions i and j.
std::uint64_t hash_without(std::u32string_view chars, std::size_t i, std::size_t j) {
  // Each step takes a whole character rather than a byte. A position past the end skips nothing,
  // which is how the callers ask for fewer drops.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    if (k == i || k == j) continue;
    h = (h ^ chars[k]) * 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

// Gives the hashes of the characters with up to `drops` of them left out, including none; more
// than two counts as two. Five characters with two drops give 1 + 5 + 10 = 16 hashes before
// duplicates go. Repeated letters cause duplicates: "aab" becomes "ab" whichever "a" is left out.
std::vector<std::uint64_t> dropped_form_hashes(std::u32string_view chars, std::size_t drops) {
  constexpr std::size_t kNone = ~std::size_t{0};
  std::vector<std::uint64_t> hashes = {hash_without(chars, kNone, kNone)};
  if (drops >= 1) {
    for (std::size_t i = 0; i < chars.size(); ++i) hashes.push_back(hash_without(chars, i, kNone));
  }
  if (drops >= 2) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      for (std::size_t j = i + 1; j < chars.size(); ++j) hashes.push_back(hash_without(chars, i, j));
    }
  }
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
  return hashes;
}

const std::vector<DroppedForms::Form>& DroppedForms::of(std::span<const std::u32string> vocabulary_chars) const {
  // The forms are made from the vocabulary of the first call, and later calls return them whatever
  // they pass. One object therefore belongs to one vocabulary.
  std::call_once(built_, [&] {
    for (std::size_t id = 0; id < vocabulary_chars.size(); ++id) {
      // The number of forms grows with the square of the length, so only the first `kEditWindow`
      // characters take part. Hashes to be compared with these need the same cut.
      const std::u32string_view chars = std::u32string_view(vocabulary_chars[id]).substr(0, kEditWindow);
      for (const std::uint64_t h : dropped_form_hashes(chars, 2)) forms_.emplace_back(h, static_cast<std::uint32_t>(id));
    }
    // Sorted by hash and then by word id, so the words that share a form lie side by side.
    std::sort(forms_.begin(), forms_.end());
  });
  return forms_;
}

void DocumentedForms::find_lengths(const Pack& pack) const {
  constexpr std::size_t kNoQuestion = ~std::size_t{0};
  lengths_.reserve(pack.forms.size());
  for (const Json& form : pack.forms) {
    const Json& q = form["q"];
    if (!q.is_string()) {
      // A form without a question text still takes a place, because `of_length` matches lengths to
      // forms by position. The value is one that no real core reaches.
      lengths_.push_back(kNoQuestion);
      continue;
    }
    const TokenRange core = question_core(tokenize_question(q.as_string()));
    lengths_.push_back(core.end - core.start);
  }
}

// All the lengths are measured once, on the first call; the forms of one length are indexed when
// that length is first asked for. The lock covers the group table and the building, so a second
// thread wanting the same group waits for it instead of building it again.
std::span<const FormEntry> DocumentedForms::of_length(const Pack& pack, std::size_t length) const {
  std::call_once(measured_, [&] { find_lengths(pack); });
  std::lock_guard<std::mutex> guard(lock_);
  std::unique_ptr<const std::vector<FormEntry>>& group = groups_[length];
  if (!group) {
    auto built = std::make_unique<std::vector<FormEntry>>();
    for (std::size_t i = 0; i < lengths_.size() && i < pack.forms.size(); ++i) {
      if (lengths_[i] != length) continue;
      if (std::optional<FormEntry> entry = index_documented_form(pack, pack.forms[i])) built->push_back(std::move(*entry));
    }
    // An empty group is stored as well, so a length that no form has is not searched for again. A
    // stored group is never replaced and lives on the heap, so the span returned stays valid after
    // the lock is released and while other groups are added.
    group = std::move(built);
  }
  return *group;
}

// The result runs parallel to the index: one element per entry, and in it one id list per search
// text, empty where no word is known. It is built from the index of the first call, so one object
// serves one index.
const std::vector<SearchTextWords::EntryTexts>& SearchTextWords::of(const ReaderIndex& index) const {
  std::call_once(built_, [&] {
    entries_.reserve(index.entries.size());
    for (const CapabilityEntry& e : index.entries) {
      EntryTexts& texts = entries_.emplace_back();
      for (const std::string& text : e.search_texts) texts.push_back(vocabulary_ids(index, text));
    }
  });
  return entries_;
}

// Indexes every form anew on each call, in the pack's order, without using or filling the groups
// of `of_length`. Forms that give no entry are left out.
std::vector<FormEntry> DocumentedForms::all(const Pack& pack) const {
  std::vector<FormEntry> entries;
  for (const Json& form : pack.forms) {
    if (std::optional<FormEntry> entry = index_documented_form(pack, form)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::optional<std::uint32_t> ReaderIndex::word_id(const Expansion& x) const {
  // The id carried by the expansion is only a shortcut. It counts if the vocabulary has that very
  // word at that place; otherwise the word is looked up.
  if (x.id < vocabulary.size() && vocabulary[x.id] == x.word) return x.id;
  return word_id(x.word);
}

std::optional<std::uint32_t> ReaderIndex::word_id(std::string_view word) const {
  // The hash table answers only when it is as large as the vocabulary. An index whose table is not
  // filled falls back to the binary search, which needs the vocabulary sorted.
  if (vocabulary_ids.size() == vocabulary.size()) {
    const auto found = vocabulary_ids.find(word);
    if (found == vocabulary_ids.end()) return std::nullopt;
    return found->second;
  }
  const auto it = std::lower_bound(vocabulary.begin(), vocabulary.end(), word);
  if (it == vocabulary.end() || *it != word) return std::nullopt;
  return static_cast<std::uint32_t>(it - vocabulary.begin());
}

float ReaderIndex::word_weight(std::string_view word) const {
  const std::optional<std::uint32_t> id = word_id(word);
  // Zero marks an unknown word. Known words weigh at least ln 2, since a word is counted at most
  // once per entry.
  return id ? word_weights[*id] : 0.0f;
}

// All the texts make one field, in which a word counts once however often it occurs. A field is
// added even when the texts yield no words.
void add_weighted_field(std::vector<WeightedField>& fields, float weight, std::span<const std::string> texts) {
  std::vector<std::string> words;
  for (const std::string& text : texts) {
    std::vector<std::string> more = text_words(text);
    words.insert(words.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  fields.push_back({weight, distinct_sorted(std::move(words))});
}

std::vector<InputPhrase> procedure_input_phrases(std::span<const InputSpec> inputs, bool required_only) {
  std::vector<InputPhrase> phrases;
  for (const InputSpec& input : inputs) {
    if (required_only && !input.required) continue;
    phrases.push_back({input.type.empty() ? std::string("number") : input.type, input.kind});
  }
  // Sorting makes the order of declaration irrelevant: a mass and a length match a length and a
  // mass. Repeats stay, so two lengths remain two phrases.
  std::stable_sort(phrases.begin(), phrases.end());
  return phrases;
}

namespace {

// Equal keys share a rank, so ranks order entries as their keys do.
void add_key_ranks(ReaderIndex& index) {
  std::vector<std::uint32_t> order(index.entries.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return index.entries[a].key < index.entries[b].key; });
  index.key_ranks.assign(order.size(), 0);
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // A group of equal keys takes the position of its first member, so ranks can have gaps: the
    // keys a, b, b, c get 0, 1, 1, 3.
    if (i > 0 && index.entries[order[i]].key != index.entries[order[i - 1]].key) rank = static_cast<std::uint32_t>(i);
    index.key_ranks[order[i]] = rank;
  }
}

}  // namespace

// The order of the steps matters: the fields give the vocabulary, the vocabulary gives ids and
// weights, and the name words and postings need both. `documented_forms` is not set here;
// `reader_index` adds it.
ReaderIndex build_reader_index(const Pack& pack) {
  ReaderIndex index;
  index.phrases = std::make_shared<const ReaderPhrases>(read_pack_phrases(pack));
  // Relations come first and procedures after them, each in pack order. Postings, name words and
  // key ranks all refer to entries by this position.
  for (const Relation& r : pack.relations) index.entries.push_back(relation_entry(r));
  for (const Procedure& p : pack.procedures) index.entries.push_back(procedure_entry(p));
  for (CapabilityEntry& e : index.entries) {
    e.lower_key = lower_unicode(e.key);
    e.lower_name = lower_unicode(e.name);
  }

  std::unordered_map<std::string, std::size_t> df;
  for (const CapabilityEntry& e : index.entries) {
    std::vector<std::string> words;
    for (const WeightedField& field : e.fields) words.insert(words.end(), field.words.begin(), field.words.end());
    // Counts the entries that have the word, not its occurrences: a word in three fields of one
    // entry adds one.
    for (std::string& word : distinct_sorted(std::move(words))) ++df[std::move(word)];
  }
  const std::size_t n = index.entries.empty() ? 1 : index.entries.size();
  for (const auto& item : df) index.vocabulary.push_back(item.first);
  // The hash map yields its words in no fixed order. Sorting makes a word's id its alphabetical
  // position, the same on every build, and allows the binary search in `word_id`.
  std::sort(index.vocabulary.begin(), index.vocabulary.end());
  index.vocabulary_ids.reserve(index.vocabulary.size());
  for (const std::string& word : index.vocabulary) {
    // The table's size before the insertion is the word's position, as the vocabulary has no
    // duplicates. Weights and characters are appended in step, so one id serves all of them.
    index.vocabulary_ids.emplace(word, static_cast<std::uint32_t>(index.vocabulary_ids.size()));
    index.word_weights.push_back(word_weight_of(n, df[word]));
    const std::vector<char32_t> chars = code_points(word);
    index.vocabulary_chars.emplace_back(chars.begin(), chars.end());
  }

  for (const Relation& r : pack.relations) {
    for (const SymbolSpec& s : r.symbols) index.symbol_names.insert(s.name);
  }
  for (const Procedure& p : pack.procedures) {
    for (const InputSpec& input : p.inputs) index.symbol_names.insert(input.symbol);
  }

  for (const CapabilityEntry& e : index.entries) {
    NameWords names;
    names.words = distinct_sorted(text_words(e.name));
    for (const std::string& word : names.words) {
      const std::optional<std::uint32_t> id = index.word_id(word);
      if (!id) continue;  // cannot happen: the name is one of the entry's fields
      names.ids.push_back(*id);
      names.total_weight += index.word_weights[*id];
    }
    index.name_words.push_back(std::move(names));
  }

  for (const Procedure& p : pack.procedures) add_signatures(index, p);

  add_postings(index);
  add_key_ranks(index);
  return index;
}

// Hashes the bare bytes without the closing 0xFF of `write_text`, so the result differs from that
// of the same text written as a field of a fingerprint.
std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0, std::uint64_t k1) {
  SipHash13 hash(k0, k1);
  hash.write(bytes);
  return hash.finish();
}

// Covers the model, the version, the keys, the procedure names and some counts. A changed
// equation, example or template text leaves the result as it was unless one of those changes too.
// The order of relations and procedures counts.
std::uint64_t pack_fingerprint(const Pack& pack) {
  SipHash13 hash(0, 0);
  hash.write_text(pack.model);
  hash.write_text(pack.version);
  hash.write_count(pack.forms.size());
  for (const Relation& r : pack.relations) hash.write_text(r.key);
  for (const Procedure& p : pack.procedures) {
    hash.write_text(p.key);
    hash.write_text(p.name);
    hash.write_count(p.templates.size());
    hash.write_count(p.inputs.size());
  }
  return hash.finish();
}

std::size_t cached_reader_indexes() {
  PackCache<ReaderIndex>& cache = pack_cache<ReaderIndex>();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.list.size();
}

std::shared_ptr<const DocumentedForms> documented_forms(const Pack& pack) {
  // The object starts empty and does its work when first asked for a length, so getting it costs
  // little and needs no reader index.
  return cached_for(pack_cache<DocumentedForms>(), pack, [] { return std::make_shared<const DocumentedForms>(); });
}

std::shared_ptr<const ReaderIndex> reader_index(const Pack& pack) {
  return cached_for(pack_cache<ReaderIndex>(), pack, [&] {
    ReaderIndex index = build_reader_index(pack);
    // Set before the index becomes const and shared. The forms come from their own cache with its
    // own lock, so callers of `documented_forms` can share the same groups as the index.
    index.documented_forms = documented_forms(pack);
    return std::make_shared<const ReaderIndex>(std::move(index));
  });
}

}  // namespace velk
