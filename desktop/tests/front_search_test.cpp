// The search front end: catalogue names, ranking and the one-entry cache.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "front/search.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// For this model the catalogue's name and topic replace what the engine sent, while the score
// passes through unchanged.
TEST(FrontSearch, LookupHitPrefersTheCatalogue) {
  const SearchHit listed = lookup_hit(kModelId, "kinetic_energy", "engine name", "engine topic", 1.5f);
  EXPECT_EQ(listed.name, "Translational kinetic energy");
  EXPECT_EQ(listed.topic, "Energy");
  EXPECT_EQ(listed.model_display, "Corvel");
  EXPECT_EQ(listed.model, "corvel");
  EXPECT_EQ(listed.score, 1.5f);

  // A key the catalogue does not list keeps the engine's topic, and an empty engine name falls
  // back to the key.
  const SearchHit unlisted = lookup_hit(kModelId, "not_listed", "", "Given", 0.0f);
  EXPECT_EQ(unlisted.name, "not_listed");
  EXPECT_EQ(unlisted.topic, "Given");
  // The same key under another model does not take the catalogue's entry, and the model id serves
  // as the display name.
  const SearchHit other = lookup_hit("other", "kinetic_energy", "n", "t", 0.0f);
  EXPECT_EQ(other.name, "n");
  EXPECT_EQ(other.model_display, "other");

  // Despite its name, hit_keys returns the names of the hits; the key shows up just where it
  // already stands in for a name.
  EXPECT_EQ(hit_keys({listed, unlisted}), (std::vector<std::string>{"Translational kinetic energy", "not_listed"}));
}

TEST(FrontSearch, EngineHitsAreRankedAndMalformedOnesSkippedOrZeroed) {
  // A key that is not a string drops the hit, but a score that is null or text keeps it with 0.
  // The limit of 100 is above the number of entries, so it cuts nothing here.
  const std::vector<SearchHit> hits = hits_from_engine_text(
      R"([{"key": "b", "score": 0.5}, {"key": 7, "score": 9}, {"key": "ab", "score": 0.5},
          {"key": "a", "score": 0.5}, {"key": "B", "score": 0.5}, {"key": "z", "score": null},
          {"key": "y", "score": "2"}, {"key": "top", "score": 1e400}, {"key": "x", "score": 0.75, "name": "X"}])",
      100);
  std::vector<std::string> keys;
  for (const SearchHit& hit : hits) keys.push_back(hit.key);
  // 1e400 is not finite: 0. Equal scores by key in byte order.
  EXPECT_EQ(keys, (std::vector<std::string>{"x", "B", "a", "ab", "b", "top", "y", "z"}));
  EXPECT_EQ(hits[0].name, "X");
  EXPECT_EQ(hits.back().score, 0.0f);
  EXPECT_EQ(hits_from_engine_text("not json", 10).size(), 0u);
  EXPECT_EQ(hits_from_engine_text(R"([{"key": "a"}, {"key": "b"}])", 1).size(), 1u);
}

// The engine holds a pointer to this object, so the object must outlive the front end that calls
// it. The query list has no lock, so use it from one thread.
struct CountingEngine {
  std::atomic<int> calls{0};
  std::vector<std::string> queries;
  EngineSearch engine() {
    return [this](std::string_view query, std::size_t) {
      ++calls;
      queries.emplace_back(query);
      return std::string(R"([{"key": "kinetic_energy", "score": 1.0}])");
    };
  }
};

TEST(FrontSearch, OneEntryCache) {
  CountingEngine counter;
  SearchFrontEnd front(counter.engine());
  // Tabs and the ideographic space U+3000 count as blanks too, and a query of blanks alone returns
  // before the engine is asked.
  EXPECT_TRUE(front.search(" \t\u3000", 60).empty());
  EXPECT_EQ(counter.calls, 0);

  EXPECT_EQ(front.search("energy", 60).size(), 1u);
  EXPECT_EQ(front.search("  energy", 60)[0].name, "Translational kinetic energy");  // leading blanks: same entry
  EXPECT_EQ(counter.calls, 1);
  (void)front.search("energy ", 60);  // a trailing blank is another query
  EXPECT_EQ(counter.calls, 2);
  (void)front.search("energy ", 6);  // so is another limit
  EXPECT_EQ(counter.calls, 3);
  (void)front.search("energy ", 6);
  EXPECT_EQ(counter.calls, 3);
  (void)front.search("   ", 6);  // blanks leave the cache as it was
  (void)front.search("energy ", 6);
  EXPECT_EQ(counter.calls, 3);
  // The engine receives the query with leading blanks removed and trailing ones kept. The last two
  // entries look alike because the limit, which differed, is not recorded.
  EXPECT_EQ(counter.queries, (std::vector<std::string>{"energy", "energy ", "energy "}));
}

TEST(FrontSearch, ConcurrentSearchesAgree) {
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  const std::vector<SearchHit> reference = search("kinetic energy", 60);
  ASSERT_FALSE(reference.empty());
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        // Neighbouring threads start on different queries and each thread alternates, so a single
        // cached entry would keep being replaced while others read. A hit list handed to the wrong
        // query shows up as a mismatch.
        const char* query = (i + t) % 2 == 0 ? "kinetic energy" : "spring";
        const std::vector<SearchHit> hits = search(query, 60);
        if (query[0] == 'k' && hits != reference) ++mismatches;
      }
    });
  }
  // The threads only count mismatches; the check waits until all have joined.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(reference[0].key, "kinetic_energy");
}

TEST(FrontSearch, APluralOrASlipOfATopicWordListsThatTopicFirstAndNothingUnrelated) {
  // The forms with a trailing blank are queries of their own, as when a word has just been
  // finished, and must find the same topic.
  for (const char* query : {"lens", "lenses", "lenses ", "lense", "lense "}) {
    const std::vector<SearchHit> hits = search(query, 60);
    ASSERT_FALSE(hits.empty()) << query;
    EXPECT_EQ(hits[0].key, "thin_lens") << query;
    for (const SearchHit& hit : hits) EXPECT_EQ(hit.topic, hits[0].topic) << query << ": " << hit.key;
  }
}

}}  // namespace
}  // namespace telmor
