// Search words as they were written, on the model pack: a plural whose normal form is a short
// stem ("lens" is "len") begins only the words it spells, and a slip of it still finds its topic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/search_word.h"
#include "ask/words.h"
#include "ask_fixture.h"
#include "velk/pack.h"
#include "velk/search.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

const Pack& model() {
  static const Pack pack = ask_fixture::source_pack("corvel/src/model_pack.json");
  return pack;
}

const ReaderIndex& index() { return *reader_index(model()); }

std::vector<CapabilityHit> hits(std::string_view query) { return find_capabilities(index(), query, 100); }

float weight_of(const QueryWord& matches, std::string_view word) {
  for (const Expansion& x : matches) {
    if (x.word == word) return x.weight;
  }
  return 0.0f;
}

TEST(AskSearchWritten, APluralOrASlipOfATopicWordFindsThatTopicAndNoFlood) {
  for (const char* query : {"lens", "lens ", "lenses", "lenses ", "lense", "lense ", "lenss", "lebs "}) {
    const std::vector<CapabilityHit> found = hits(query);
    ASSERT_FALSE(found.empty()) << query;
    EXPECT_EQ(found.front().key, "thin_lens") << query;
    for (const CapabilityHit& hit : found) EXPECT_EQ(hit.topic, "optics") << query << ": " << hit.key;
  }
}

TEST(AskSearchWritten, StemsTypedAsTheyAreAndLongerStemsStillBeginWords) {
  // "len" as typed may be the start of "length": the length capabilities are found.
  EXPECT_GT(hits("len").size(), 5u);
  // "waves" is "wave", long enough to begin "wavelength" as before.
  const std::vector<CapabilityHit> waves = hits("waves ");
  EXPECT_TRUE(std::any_of(waves.begin(), waves.end(),
                          [](const CapabilityHit& hit) { return hit.key == "photon_energy_wavelength"; }));
  EXPECT_EQ(hits("pendulums").front().key, "pendulum_period");
  EXPECT_EQ(hits("sprng").front().key, "spring_energy");
}

TEST(AskSearchWritten, TheMatchesOfOneWord) {
  const ReaderIndex& ix = index();
  struct Case {
    const char* word;
    bool typing;
    const char* vocabulary_word;
    float weight;  // 0: not among the matches
  };
  const Case cases[] = {
      {"lens", false, "len", 1.0f},      {"lens", false, "length", 0.0f}, {"lens", true, "length", 0.0f},
      {"lenses", false, "length", 0.0f}, {"lense", false, "len", 0.65f},  {"lense", true, "len", 0.65f},
      {"len", true, "length", 0.85f},    {"len", false, "length", 0.7f},  {"waves", false, "wavelength", 0.7f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(weight_of(search_word_matches(ix, c.word, c.typing), c.vocabulary_word), c.weight)
        << c.word << " typing " << c.typing << " for " << c.vocabulary_word;
  }
  // A word whose normal form is no short stem keeps the matcher's own matches.
  for (const char* word : {"pendulum", "pendulums", "pendulm", "waves", "energy"}) {
    const QueryWord written = search_word_matches(ix, word, true);
    const QueryWord matched = fuzzy_matches(ix, normalize_word(word), true);
    ASSERT_EQ(written.size(), matched.size()) << word;
    for (std::size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].word, matched[i].word) << word;
      EXPECT_EQ(written[i].weight, matched[i].weight) << word;
    }
  }
}

}}  // namespace
}  // namespace velk
