/*
 * Checks the reader index built from a pack: its entries and weighted fields, vocabulary, word
 * weights, postings, procedure signatures and documented forms, along with the hash, the
 * fingerprint and the cache behind them. Most tests build a fresh index from one shared fixture
 * pack and compare it with values written by hand or recounted here by a slower route. The cache
 * tests go through reader_index instead, where the address and lifetime of a pack matter as much
 * as its contents. Tests that need a different pack change a copy, because the fixture is shared
 * by the whole run.
 */
#include "ask/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ask/score.h"
#include "ask_fixture.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// The name is joined to the packs directory as it stands, so a caller can climb out of it with
// "../".
Pack load_fixture(const char* name) {
  return ask_fixture::source_pack(std::string("velk-engine/tests/data/packs/") + name);
}

// Loaded on the first call and kept until the program ends, so its address stays the same in every
// test. The cache tests rely on that when they ask for the same pack again.
const Pack& fixture() {
  static const Pack pack = load_fixture("reader_search.json");
  return pack;
}

// The expected weight is ln(entries / df + 1): for 6 entries, a word found in 3 gives ln 3, about
// 1.10, and a word found in 1 gives ln 7, about 1.95. The division and sum are done in float and
// only the logarithm in double. The tests compare with exact equality, so a different rounding
// order here could make them fail.
float weight_for(std::size_t entries, std::size_t df) {
  return static_cast<float>(std::log(static_cast<double>(static_cast<float>(entries) / static_cast<float>(df) + 1.0f)));
}

TEST(AskIndex, EntriesHoldTheCapabilitiesInPackOrder) {
  const ReaderIndex index = build_reader_index(fixture());
  struct Row {
    const char* key;
    const char* kind;
    const char* topic;
    std::vector<float> weights;
  };
  // The weights follow field order. A procedure has one field more than a relation, the 3.0 in
  // third place, which moves the later fields along by one: weight 1.5 is field 3 of a relation
  // but field 4 of a procedure.
  const std::vector<float> relation = {4.0f, 3.5f, 2.0f, 1.5f, 1.0f, 0.7f};
  const std::vector<float> procedure = {4.0f, 3.5f, 3.0f, 2.0f, 1.5f, 1.0f, 0.7f};
  // The order of the rows is part of the check, since they are matched to entries by position. The
  // row for electric_power also shows that an entry whose family is empty still gets a topic.
  const Row rows[] = {
      {"uniform_motion", "formula", "kinematics", relation},
      {"kinetic_energy", "formula", "energy", relation},
      {"simple_pendulum_period", "formula", "oscillations", relation},
      {"electric_power", "formula", "formulas", relation},
      {"two_resistors_series_parallel", "procedure", "circuits", procedure},
      {"resistor_pair_check", "procedure", "other", procedure},
  };
  // An assertion rather than an expectation, because the loop below would read past the end of a
  // shorter entry list.
  ASSERT_EQ(index.entries.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const CapabilityEntry& e = index.entries[i];
    EXPECT_EQ(e.key, rows[i].key);
    EXPECT_EQ(e.kind, rows[i].kind);
    EXPECT_EQ(e.topic, rows[i].topic);
    std::vector<float> weights;
    for (const WeightedField& f : e.fields) weights.push_back(f.weight);
    EXPECT_EQ(weights, rows[i].weights) << e.key;
  }

  const CapabilityEntry& motion = index.entries[0];
  // A field holds its words in alphabetical order, not in the order of the text, so expected lists
  // must be written sorted.
  EXPECT_EQ(motion.fields[1].words, (std::vector<std::string>{"motion", "uniform"}));
  EXPECT_EQ(motion.fields[3].words,
            (std::vector<std::string>{"constant", "distance", "elapsed", "length", "speed", "time", "travelled"}));
  ASSERT_EQ(motion.search_texts.size(), 3u);
  EXPECT_EQ(motion.search_texts[2], "d = v*t");
  EXPECT_EQ(motion.snippet, "d = v*t");
  EXPECT_TRUE(index.entries[3].fields[2].words.empty());  // an empty family still makes its field

  const CapabilityEntry& pair = index.entries[5];
  EXPECT_EQ(pair.search_texts, std::vector<std::string>{"compares two resistances"});
  EXPECT_EQ(pair.snippet, "compares two resistances");
  EXPECT_EQ(pair.fields[4].words,
            (std::vector<std::string>{"check", "number", "one", "other", "repeat", "resistance"}));
}

TEST(AskIndex, AWordsIdIsItsVocabularyPositionWithOrWithoutTheTable) {
  const ReaderIndex index = build_reader_index(fixture());
  ReaderIndex untabled = index;
  untabled.vocabulary_ids.clear();  // a vocabulary given by hand has no table
  // Both lookups must give the same ids, because postings and word_weights are addressed by
  // vocabulary position.
  for (std::size_t i = 0; i < index.vocabulary.size(); ++i) {
    EXPECT_EQ(index.word_id(index.vocabulary[i]), std::optional<std::uint32_t>(i)) << index.vocabulary[i];
    EXPECT_EQ(untabled.word_id(index.vocabulary[i]), std::optional<std::uint32_t>(i)) << index.vocabulary[i];
  }
  // Misses of several sorts: the empty string sorts before any word, and "pendulums" is one letter
  // longer than the known word "pendulum", so a lookup that accepted a prefix would fail here.
  for (const char* word : {"the", "", "pendulums", "zzz"}) {
    EXPECT_FALSE(index.word_id(word)) << word;
    EXPECT_FALSE(untabled.word_id(word)) << word;
  }
}

TEST(AskIndex, RarerWordsWeighMore) {
  const ReaderIndex index = build_reader_index(fixture());
  // The order is asserted first because adjacent_find sees only neighbouring duplicates; in a
  // sorted list, equal words are always neighbours.
  ASSERT_TRUE(std::is_sorted(index.vocabulary.begin(), index.vocabulary.end()));
  EXPECT_EQ(std::adjacent_find(index.vocabulary.begin(), index.vocabulary.end()), index.vocabulary.end());
  ASSERT_EQ(index.word_weights.size(), index.vocabulary.size());
  // "resistance": electric_power and both procedures; "pendulum": one relation.
  EXPECT_EQ(index.word_weight("resistance"), weight_for(6, 3));
  EXPECT_EQ(index.word_weight("pendulum"), weight_for(6, 1));
  EXPECT_EQ(index.word_weight("pendulum"), static_cast<float>(std::log(7.0)));
  // Zero marks a word outside the vocabulary. A known word cannot weigh so little: even one found
  // in all 6 entries gets ln 2, about 0.69. The joined key is therefore not a word of its own.
  EXPECT_EQ(index.word_weight("uniform_motion"), 0.0f);
  EXPECT_FALSE(index.word_id("the"));
  // Recounts the document frequency of each word directly from the fields. any_of adds at most 1
  // per entry, so a word found in three fields of one entry still counts once.
  for (std::size_t i = 0; i < index.vocabulary.size(); ++i) {
    std::size_t df = 0;
    for (const CapabilityEntry& e : index.entries) {
      df += std::any_of(e.fields.begin(), e.fields.end(),
                        [&](const WeightedField& f) { return f.contains(index.vocabulary[i]); });
    }
    EXPECT_EQ(index.word_weights[i], weight_for(6, df)) << index.vocabulary[i];
  }
}

TEST(AskIndex, NameWordsCountEachWordOnce) {
  const ReaderIndex index = build_reader_index(fixture());
  const NameWords& power = index.name_words[3];  // "Power: electric power"
  EXPECT_EQ(power.words, (std::vector<std::string>{"electric", "power"}));
  // Exact equality of float sums depends on the order of addition, so the terms are added in the
  // same alphabetical order as the words.
  EXPECT_EQ(power.total_weight, index.word_weight("electric") + index.word_weight("power"));
  const NameWords& motion = index.name_words[0];
  // These words come from the name and not the key: "uniform" is part of the key uniform_motion
  // but is missing here.
  EXPECT_EQ(motion.words, (std::vector<std::string>{"constant", "motion", "velocity"}));
  EXPECT_EQ(motion.total_weight,
            index.word_weight("constant") + index.word_weight("motion") + index.word_weight("velocity"));
}

TEST(AskIndex, SymbolsSignaturesAndForms) {
  const ReaderIndex index = build_reader_index(fixture());
  // Names are matched with their case, so "K" and "T" are listed as capitals.
  for (const char* name : {"d", "K", "T", "r1", "ra", "n"}) EXPECT_TRUE(index.symbol_names.count(name)) << name;
  EXPECT_FALSE(index.symbol_names.count("rs"));  // outputs are not inputs

  using Phrases = std::vector<InputPhrase>;
  // A signature is a list and not a set, so two resistances stay as two equal phrases. The inputs
  // are sorted, while the {"*", "all"} marker comes last even though "*" sorts before letters.
  const Phrases two = {{"number", "resistance"}, {"number", "resistance"}};
  const Phrases all_two = {{"number", "resistance"}, {"number", "resistance"}, {"*", "all"}};
  const Phrases all_pair = {{"integer", ""}, {"number", "resistance"}, {"number", "resistance"}, {"*", "all"}};
  // Both procedures share the signature of two resistances, and their keys are listed in pack
  // order, not alphabetically. The signature with the marker sets them apart, because
  // resistor_pair_check then also shows its integer input.
  const std::map<Phrases, std::vector<std::string>> expected = {
      {two, {"two_resistors_series_parallel", "resistor_pair_check"}},
      {all_two, {"two_resistors_series_parallel"}},
      {all_pair, {"resistor_pair_check"}},
  };
  EXPECT_EQ(index.procedure_signatures, expected);

  // Only the keyless documented question can be indexed: the others lack a key or a "q".
  const std::vector<FormEntry> forms = index.documented_forms->all(fixture());
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].outcome, "OUT_OF_SCOPE");
  EXPECT_TRUE(forms[0].key.empty());
}

void expect_groups_by_core_length(const Pack& pack);

// A group holds exactly the indexable forms of its core length, in the pack's order, however
// the groups are first asked for.
TEST(AskIndex, DocumentedFormsGroupByCoreLength) {
  // The second path climbs four levels from the packs directory, past data, tests and velk-engine,
  // and so reaches corvel/src beside velk-engine.
  for (const char* name : {"ask_forms.json", "../../../../corvel/src/model_pack.json"}) {
    SCOPED_TRACE(name);
    expect_groups_by_core_length(load_fixture(name));
  }
}

// Takes the full list from all() as the reference, filters it by token count and compares each
// group with the result, element by element.
void expect_groups_by_core_length(const Pack& pack) {
  const ReaderIndex index = build_reader_index(pack);
  const std::vector<FormEntry> all = index.documented_forms->all(pack);
  ASSERT_FALSE(all.empty());
  std::size_t longest = 0;
  for (const FormEntry& entry : all) longest = std::max(longest, entry.tokens.size());
  std::size_t seen = 0;
  // The decrement happens inside the condition, so with a longest form of 5 tokens the body runs
  // for 5, 4, 3, 2, 1 and 0. Writing length >= 0 would never end, as the type is unsigned.
  for (std::size_t length = longest + 1; length-- > 0;) {
    std::vector<const FormEntry*> expected;
    for (const FormEntry& entry : all) {
      // Pointers are enough here because the list is const and outlives the loop, so its elements
      // do not move.
      if (entry.tokens.size() == length) expected.push_back(&entry);
    }
    const std::span<const FormEntry> group = index.documented_forms->of_length(pack, length);
    ASSERT_EQ(group.size(), expected.size()) << length;
    for (std::size_t i = 0; i < group.size(); ++i) {
      EXPECT_EQ(group[i].tokens.size(), length);
      EXPECT_EQ(group[i].key, expected[i]->key) << length << " " << i;
      EXPECT_EQ(group[i].outcome, expected[i]->outcome) << length << " " << i;
      EXPECT_EQ(group[i].inputs.size(), expected[i]->inputs.size()) << length << " " << i;
      for (std::size_t t = 0; t < length; ++t) EXPECT_EQ(group[i].tokens[t].text, expected[i]->tokens[t].text);
    }
    seen += group.size();
  }
  // The lengths visited cover 0 to the longest, so the group sizes must add up to the full list,
  // with no form lost or placed twice.
  EXPECT_EQ(seen, all.size());
  // A length that no form has gives an empty group rather than an error.
  EXPECT_TRUE(index.documented_forms->of_length(pack, longest + 1).empty());
}

TEST(AskIndex, Postings) {
  const ReaderIndex index = build_reader_index(fixture());
  const std::vector<WordPosting>& resistance = index.postings[*index.word_id("resistance")];
  // Three postings for a word found in three entries: an entry appears once even if several of its
  // fields hold the word, and field_weight then carries the strongest of them.
  ASSERT_EQ(resistance.size(), 3u);
  EXPECT_EQ(resistance[0].entry, 3u);
  EXPECT_EQ(resistance[0].field_weight, 1.5f);
  EXPECT_EQ(resistance[1].entry, 4u);
  EXPECT_EQ(resistance[1].field_weight, 3.0f);  // the keywords, above the meanings
}

// Ranks order the entries as their keys do; scores sorted by them come out as the scores sorted
// by the keys themselves, ties of equal keys in entry order.
TEST(AskIndex, KeyRanksOrderEntriesAsTheirKeys) {
  Pack pack;
  // Repeated keys, a key that is a prefix of another, and a capital letter. Byte order puts them
  // as Ohm, ohm, ohm_law, wave_speed, so the two entries named "ohm" must share a rank.
  for (const char* key : {"wave_speed", "ohm", "ohm_law", "wave_speed", "Ohm", "ohm"}) {
    Relation r;
    r.key = key;
    r.name = "wave speed of a rope";
    r.examples = {std::string("how fast a ") + key + " wave moves"};
    pack.relations.push_back(r);
  }
  const ReaderIndex index = build_reader_index(pack);
  ASSERT_EQ(index.key_ranks.size(), index.entries.size());
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    for (std::size_t j = 0; j < index.entries.size(); ++j) {
      // Each pair is tested both ways round. For equal keys both comparisons are false, which
      // forces equal ranks; the rank values themselves are left open.
      EXPECT_EQ(index.key_ranks[i] < index.key_ranks[j], index.entries[i].key < index.entries[j].key) << i << " " << j;
    }
  }
  ReaderIndex unranked = index;
  // Without ranks the scoring has to compare the keys themselves, which gives the reference order.
  // Only the copy is changed.
  unranked.key_ranks.clear();
  for (const std::vector<std::string>& query : std::vector<std::vector<std::string>>{
           {"wave", "speed"}, {"rope"}, {"ohm"}, {"how", "fast", "wave"}, {"nothing"}, {}}) {
    SCOPED_TRACE(testing::PrintToString(query));
    std::vector<QueryWord> words;
    // Each query word becomes a single expansion of full weight. The last query is empty, so
    // scoring with no words at all is covered too.
    for (const std::string& w : query) words.push_back(QueryWord{Expansion{w, 1.0f}});
    const std::vector<CapabilityScore> ranked = score_capabilities(index, words);
    const std::vector<CapabilityScore> by_keys = score_capabilities(unranked, words);
    ASSERT_EQ(ranked.size(), by_keys.size());
    for (std::size_t k = 0; k < ranked.size(); ++k) {
      EXPECT_EQ(ranked[k].position, by_keys[k].position);
      EXPECT_EQ(ranked[k].score, by_keys[k].score);
    }
  }
}

TEST(AskIndex, SipHash13) {
  // Python's hash() of bytes is SipHash-1-3; with PYTHONHASHSEED=0 both keys are zero.
  EXPECT_EQ(siphash13("abc"), 0xc03bc3a0042630f2ULL);
  // Eleven bytes: one full 8-byte block and a tail of three, whereas "abc" is all tail.
  EXPECT_EQ(siphash13("hello world"), 0xb1b1f2e707e4ac8aULL);
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  // The byte 0xff also checks that characters are read as unsigned, since sign extension would
  // spoil the neighbouring bytes of the word.
  EXPECT_EQ(siphash13("a\xff" "b"), 0x1f877177dd515d6ULL);
  EXPECT_EQ(siphash13("The speed of light in vacuum, \xff exactly 299792458 m/s\xff"), 0xa1035970901dd7d6ULL);
}

TEST(AskIndex, FingerprintIsTheHashOfItsStream) {
  // Texts and counts start at every offset within a word of the stream.
  const Pack& pack = fixture();
  std::string stream;
  // The byte 0xff never occurs in UTF-8, so as a terminator it keeps neighbouring texts apart:
  // "ab" then "c" gives a different stream from "a" then "bc".
  const auto text = [&](const std::string& t) { stream += t + '\xff'; };
  const auto count = [&](std::size_t n) {
    // Counts are written as eight bytes, lowest first, whatever the platform: 258 becomes 02 01
    // and six zero bytes.
    for (int i = 0; i < 8; ++i) stream += static_cast<char>((static_cast<std::uint64_t>(n) >> (8 * i)) & 0xFF);
  };
  text(pack.model);
  text(pack.version);
  count(pack.forms.size());
  // Only the key of a relation enters the stream, but a procedure gives its name and two counts as
  // well. The order of these calls is part of the fingerprint.
  for (const Relation& r : pack.relations) text(r.key);
  for (const Procedure& p : pack.procedures) {
    text(p.key);
    text(p.name);
    count(p.templates.size());
    count(p.inputs.size());
  }
  EXPECT_EQ(pack_fingerprint(pack), siphash13(stream));
}

TEST(AskIndex, FingerprintReadsIdentityFields) {
  const Pack& pack = fixture();
  const std::uint64_t base = pack_fingerprint(pack);
  Pack renamed = pack;
  renamed.relations[0].name = "Another name";
  // Relation names are left out of the fingerprint, so two packs with different vocabularies can
  // share one. The cache therefore cannot tell packs apart by fingerprint alone, as the later
  // tests check.
  EXPECT_EQ(pack_fingerprint(renamed), base);
  Pack other_version = pack;
  other_version.version = "2";
  EXPECT_NE(pack_fingerprint(other_version), base);
  Pack other_procedure = pack;
  other_procedure.procedures[1].name = "Another name";
  EXPECT_NE(pack_fingerprint(other_procedure), base);
  Pack fewer_forms = pack;
  fewer_forms.forms.pop_back();
  EXPECT_NE(pack_fingerprint(fewer_forms), base);
}

TEST(AskIndex, CacheSharesOneIndexPerPack) {
  const Pack& pack = fixture();
  const std::shared_ptr<const ReaderIndex> first = reader_index(pack);
  EXPECT_EQ(reader_index(pack), first);

  Pack copy = pack;  // another address
  // Equal contents are not enough to share an index; a copy gets its own.
  EXPECT_NE(reader_index(copy), first);

  // Pushed out after 64 newer entries, rebuilt on the next call; the old index stays valid.
  std::vector<std::unique_ptr<Pack>> others;
  // All these packs must be alive at once, since a destroyed pack gives up its place in the cache.
  // Holding them through unique_ptr also keeps their addresses fixed while the vector grows.
  for (std::size_t i = 0; i < kReaderIndexCacheSize; ++i) {
    others.push_back(std::make_unique<Pack>(pack));
    reader_index(*others.back());
  }
  const std::shared_ptr<const ReaderIndex> again = reader_index(pack);
  // Comparing pointers is sound because the first index is still held here, so its memory cannot
  // be reused for the new one.
  EXPECT_NE(again, first);
  EXPECT_EQ(first->vocabulary, again->vocabulary);
}

// An index lives no longer than its pack, however the pack goes: destroyed, assigned over or
// moved from.
TEST(AskIndex, CacheLetsGoOfAPackThatIsGone) {
  const Pack& pack = fixture();
  (void)reader_index(pack);
  // Taken after the fixture is cached, so later calls for it do not change the count. The steps of
  // plus one below also need the cache to be under its limit, where a new entry pushes no other
  // out.
  const std::size_t before = cached_reader_indexes();
  {
    Pack copy = pack;
    (void)reader_index(copy);
    EXPECT_EQ(cached_reader_indexes(), before + 1);
  }
  EXPECT_EQ(cached_reader_indexes(), before);

  Pack assigned = pack;
  (void)reader_index(assigned);
  // Assignment drops the cached index even though the new contents are equal, and nothing is built
  // again until the next request.
  assigned = pack;
  EXPECT_EQ(cached_reader_indexes(), before);

  Pack moved_from = pack;
  (void)reader_index(moved_from);
  // The index does not travel with the contents: the source loses its entry and the new pack
  // starts without one, so the count returns to its earlier value until moved_to is asked for.
  const Pack moved_to = std::move(moved_from);
  EXPECT_EQ(cached_reader_indexes(), before);
  (void)reader_index(moved_to);
  EXPECT_EQ(cached_reader_indexes(), before + 1);
}

TEST(AskIndex, CacheTellsApartPacksOfOtherTextsAtOneAddress) {
  std::ifstream in(std::string(CORVEL_SOURCE_DIR) + "/velk-engine/tests/data/packs/reader_search.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string first_document = text.str();
  // The same keys and counts, another name: another document with the same fingerprint.
  std::string second_document = first_document;
  const std::string name = "Translational kinetic energy";
  // Both names are 28 characters long, so even the document length is unchanged. If the name were
  // missing from the fixture, find would return npos and replace would throw.
  second_document.replace(second_document.find(name), name.size(), "Energy of motion, translated");
  // An optional keeps its value inside itself, so reset followed by emplace destroys one pack and
  // builds the next at the same address.
  std::optional<Pack> slot;
  slot.emplace(*load_pack(first_document));
  const Pack* address = &*slot;
  const std::uint64_t fingerprint = pack_fingerprint(*slot);
  const std::shared_ptr<const ReaderIndex> first = reader_index(*slot);
  slot.reset();
  slot.emplace(*load_pack(second_document));
  // These two assertions confirm the setup: address and fingerprint both match, so the cache has
  // to use something else to notice the change.
  ASSERT_EQ(&*slot, address);
  ASSERT_EQ(pack_fingerprint(*slot), fingerprint);
  const std::shared_ptr<const ReaderIndex> second = reader_index(*slot);
  EXPECT_NE(second, first);
  EXPECT_NE(second->vocabulary, first->vocabulary);
}

TEST(AskIndex, CacheTellsApartAPackAssignedInPlace) {
  // Another name only: the same fingerprint and document hash, at the same address.
  Pack pack = fixture();
  Pack renamed = pack;
  // Words made up for this test, so the vocabulary must differ once the index is rebuilt.
  renamed.relations[0].name = "Zyzzyva quokka";
  ASSERT_EQ(pack_fingerprint(renamed), pack_fingerprint(pack));
  const std::shared_ptr<const ReaderIndex> first = reader_index(pack);
  pack = renamed;
  const std::shared_ptr<const ReaderIndex> second = reader_index(pack);
  EXPECT_NE(second, first);
  EXPECT_NE(second->vocabulary, first->vocabulary);
  // After the rebuild the new index is cached as usual, and a further call returns the same one.
  EXPECT_EQ(reader_index(pack), second);
}

TEST(AskIndex, CacheIsSafeAcrossThreads) {
  // A fresh copy has no index yet, so the threads compete over the first build as well as over
  // later lookups.
  const Pack pack = fixture();
  // Sized before the threads start and never resized; each thread writes only its own slot, so the
  // vector needs no lock.
  std::vector<std::shared_ptr<const ReaderIndex>> got(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round) got[i] = reader_index(pack);
    });
  }
  for (std::thread& t : threads) t.join();
  const std::shared_ptr<const ReaderIndex> settled = reader_index(pack);
  for (const auto& index : got) {
    ASSERT_TRUE(index);
    // Compares contents and not pointers, so the test allows two threads to have each built an
    // index.
    EXPECT_EQ(index->vocabulary, settled->vocabulary);
  }
}

TEST(AskIndex, ProcedureInputPhrases) {
  // Fields left unset show the defaults: the second input has no type and is reported as "number",
  // and inputs count as required unless marked otherwise.
  std::vector<InputSpec> inputs(3);
  inputs[0].type = "vector";
  inputs[0].kind = "length";
  inputs[1].kind = "time";
  inputs[1].required = false;
  inputs[2].type = "integer";
  // With true, only required inputs are kept, so the time input drops out. The phrases are sorted
  // by type and then kind, which puts the integer first although it was declared last.
  EXPECT_EQ(procedure_input_phrases(inputs, true), (std::vector<InputPhrase>{{"integer", ""}, {"vector", "length"}}));
  EXPECT_EQ(procedure_input_phrases(inputs, false),
            (std::vector<InputPhrase>{{"integer", ""}, {"number", "time"}, {"vector", "length"}}));
}

}}  // namespace
}  // namespace velk
