/*
 * Checks capability search from the inside out on one small pack: the edit distance, the matches
 * of a word, the scores, then whole queries with bonuses, snippets and JSON. A query word becomes
 * a list of weighted vocabulary words, score_capabilities turns these lists into scores, and
 * find_capabilities adds bonuses for the name and key. Many expected scores are built from the
 * index's own word weights or from a second query and compared exactly, so the order of float
 * operations matters. Some tests index the pack by position and so rely on the order of its
 * entries.
 */
#include "velk/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/score.h"
#include "ask_fixture.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

const Pack& fixture() {
  static const Pack pack = ask_fixture::source_pack("velk-engine/tests/data/packs/reader_search.json");
  return pack;
}

// Keeps no owner of its own, so the reference is good only while the index behind reader_index
// stays alive. The static pack it was made from lives until the program exits.
const ReaderIndex& index() { return *reader_index(fixture()); }

std::vector<std::string> keys_of(const std::vector<CapabilityScore>& scores) {
  std::vector<std::string> keys;
  for (const CapabilityScore& s : scores) keys.push_back(index().entries[s.position].key);
  return keys;
}

std::vector<CapabilityHit> hits(std::string_view query, std::size_t limit = 100) {
  return find_capabilities(index(), query, limit);
}

// The NaN for a key that was not found equals nothing, itself included, so an EXPECT_EQ or
// EXPECT_GT on a missing hit fails instead of comparing with a plausible 0. An EXPECT_NE would
// pass.
float score_of(const std::vector<CapabilityHit>& found, std::string_view key) {
  for (const CapabilityHit& hit : found) {
    if (hit.key == key) return hit.score;
  }
  return std::nanf("");
}

// ---- scoring ----

TEST(AskScore, ExactWordsScoreWithTheNameBonus) {
  const ReaderIndex& ix = index();
  const std::vector<QueryWord> words = {{{"pendulum", 1.0f}}};
  const std::vector<CapabilityScore> scores = score_capabilities(ix, words);
  ASSERT_EQ(keys_of(scores), std::vector<std::string>{"simple_pendulum_period"});
  const float w = ix.word_weight("pendulum");
  // Summed in alphabetical order: float addition can round differently in another order, and the
  // score below is compared exactly. The name field counts 4, and the bonus is 4 times the exactly
  // matched share of the name's weight, here w / total.
  const float total = ix.word_weight("pendulum") + ix.word_weight("period") + ix.word_weight("simple");
  EXPECT_EQ(scores[0].score, 4.0f * 1.0f * w + 4.0f * w / total);

  // Below 1.0 no word is exact, so no capability gains the bonus.
  const std::vector<QueryWord> near = {{{"pendulum", 0.7f}}};
  EXPECT_EQ(score_capabilities(ix, near)[0].score, 4.0f * 0.7f * w);

  // A name whose words are all exact gains exactly 4 on top of its field score.
  const std::vector<QueryWord> whole = {{{"electric", 1.0f}}, {{"power", 1.0f}}};
  const std::vector<CapabilityScore> power = score_capabilities(ix, whole);
  ASSERT_FALSE(power.empty());
  EXPECT_EQ(keys_of(power)[0], "electric_power");
  const float field = 4.0f * ix.word_weight("electric") + 4.0f * ix.word_weight("power");
  // The share is the total divided by itself, exactly 1, so the bonus is exactly 4. Position 3 has
  // to be electric_power's entry.
  EXPECT_EQ(power[0].score, field + 4.0f * ix.name_words[3].total_weight / ix.name_words[3].total_weight);
}

TEST(AskScore, OnlyPositiveScoresInScoreThenKeyOrder) {
  const ReaderIndex& ix = index();
  // "resistance" is in a 1.5 field of electric_power and resistor_pair_check: equal scores, key order.
  const std::vector<QueryWord> words = {{{"resistance", 1.0f}}};
  EXPECT_EQ(keys_of(score_capabilities(ix, words)),
            (std::vector<std::string>{"two_resistors_series_parallel", "electric_power", "resistor_pair_check"}));

  const std::vector<QueryWord> none = {{{"unknown", 1.0f}}, {}, {{"pendulum", std::nanf("")}}};
  EXPECT_TRUE(score_capabilities(ix, none).empty());
  EXPECT_TRUE(score_capabilities(ix, {}).empty());
}

TEST(AskScore, FuzzyMatches) {
  const std::vector<std::string> vocabulary = {"kinetic", "pendulum", "power"};
  struct Case {
    const char* word;
    bool typing;
    const char* match;  // nullptr: nothing
    float weight;
  };
  // "kinetics" is longer than "kinetic" and so no prefix of it, but one extra letter is within
  // reach at 0.65. "pndlum" lacks two letters and, with six of its own, may have only one edit. A
  // lone "p" begins two of the words and still matches neither.
  const Case cases[] = {
      {"po", true, "power", 0.85f},      {"po", false, nullptr, 0},         {"pen", false, "pendulum", 0.7f},
      {"pen", true, "pendulum", 0.85f},  {"kinetc", false, "kinetic", 0.65f}, {"pendulm", false, "pendulum", 0.65f},
      {"pendlm", false, nullptr, 0},     {"pndlum", false, nullptr, 0},     {"pendxlxm", false, "pendulum", 0.5f},
      {"p", true, nullptr, 0},           {"power", true, "power", 1.0f},    {"", true, nullptr, 0},
      {"kinetics", false, "kinetic", 0.65f},
  };
  for (const Case& c : cases) {
    const QueryWord found = fuzzy_matches(vocabulary, c.word, c.typing);
    ASSERT_EQ(found.size(), c.match ? 1u : 0u) << c.word;
    if (c.match) {
      EXPECT_EQ(found[0].word, c.match) << c.word;
      EXPECT_EQ(found[0].weight, c.weight) << c.word;
    }
  }
}

TEST(AskScore, FuzzyMatchesCompareFortyCharactersAndKeepForty) {
  const std::string stem(40, 'a');
  const std::vector<std::string> long_words = {stem + "yz"};
  // Taken whole, the words are two edits apart, x for y and a missing z, which would weigh 0.5.
  // Only the first 40 letters are compared, and these are equal; distance 0 weighs 0.65 like
  // distance 1.
  const QueryWord far = fuzzy_matches(long_words, stem + "x", false);
  ASSERT_EQ(far.size(), 1u);
  EXPECT_EQ(far[0].weight, 0.65f);

  std::vector<std::string> vocabulary = {"abcd"};
  // Three-digit endings keep word order and number order the same. All 52 words match: one
  // exactly, 50 by prefix at 0.7, "abce" at one edit. The limit of 40 keeps the exact word and the
  // endings 100 to 138.
  for (int i = 0; i < 50; ++i) vocabulary.push_back("abcd" + std::to_string(100 + i));
  vocabulary.push_back("abce");
  std::sort(vocabulary.begin(), vocabulary.end());
  const QueryWord found = fuzzy_matches(vocabulary, "abcd", false);
  ASSERT_EQ(found.size(), kExpansionLimit);
  EXPECT_EQ(found[0].word, "abcd");
  EXPECT_EQ(found[0].weight, 1.0f);
  EXPECT_EQ(found[1].word, "abcd100");
  EXPECT_EQ(found[39].word, "abcd138");  // "abce" (0.65) is left out behind the prefixes
  EXPECT_EQ(found[39].weight, 0.7f);
}

TEST(AskScore, BoundedEditDistance) {
  EXPECT_EQ(bounded_edit_distance(U"kitten", U"sitting", 3), 3u);
  EXPECT_FALSE(bounded_edit_distance(U"kitten", U"sitting", 2));
  EXPECT_EQ(bounded_edit_distance(U"", U"ab", 2), 2u);
  EXPECT_EQ(bounded_edit_distance(U"\u03b8\u03b1", U"\u03b8", 1), 1u);
  const std::u32string long_a(100, 'a');
  // The function compares whole strings: the single letter after 100 equal ones counts. The cut at
  // forty characters belongs to the matcher that calls it.
  EXPECT_EQ(bounded_edit_distance(long_a, long_a + U"b", 1), 1u);
}

TEST(AskScore, EditDistanceAgreesWithTheFullTable) {
  // d[i][j] is the number of edits between the first i characters of a and the first j of b. An
  // empty side costs the other's length, and each cell takes the cheapest of a deletion, an
  // insertion and a substitution, which is free when the characters agree.
  const auto full_table = [](std::u32string_view a, std::u32string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      for (std::size_t j = 1; j <= b.size(); ++j) {
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      }
    }
    return d[a.size()][b.size()];
  };
  const char32_t alphabet[] = {U'a', U'b', U'c', U'\u03b8', U'\u00e9', U'\U0001F600'};
  std::uint64_t state = 7;
  // The seed is fixed, so each run tests the same strings. The high bits are used because the low
  // bits of such a generator repeat after short cycles.
  const auto next = [&](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  for (int round = 0; round < 4000; ++round) {
    std::u32string a, b;
    const std::size_t letters = 2 + next(5);
    for (std::size_t i = next(round % 10 == 0 ? 66 : 12); i > 0; --i) a += alphabet[next(letters)];
    for (std::size_t i = next(round % 10 == 0 ? 70 : 12); i > 0; --i) b += alphabet[next(letters)];
    const std::size_t d = full_table(a, b);
    // A limit of 1000 is beyond any distance of strings this short, so the exact value must come
    // back. Then the limit is set to d, which must still succeed, and to d - 1, which must fail; d
    // = 0 is left out there because the unsigned subtraction would wrap.
    EXPECT_EQ(bounded_edit_distance(a, b, 1000), d) << round;
    EXPECT_EQ(bounded_edit_distance(a, b, d).has_value(), true) << round;
    if (d > 0) {
      EXPECT_FALSE(bounded_edit_distance(a, b, d - 1)) << round;
    }
  }
}

// ---- search ----

TEST(AskSearch, QueriesWithoutUsableWordsGiveNoHits) {
  const Pack& pack = fixture();
  for (const char* query : {"", " ", "the ", "of the and ", "electric_power", "12 34"}) {
    EXPECT_EQ(search_capabilities(pack, query, 10), "[]") << query;
  }
  EXPECT_EQ(search_capabilities(pack, "pendulum", 0), "[]");
  // The word being typed is looked up even when it is a stop word: "the" begins "theta" (an
  // example's "θ") and "thermal" (an assumption).
  std::vector<std::string> typed;
  for (const CapabilityHit& hit : hits("the")) typed.push_back(hit.key);
  EXPECT_EQ(typed, (std::vector<std::string>{"simple_pendulum_period", "kinetic_energy"}));
}

TEST(AskSearch, HitJson) {
  const std::string text = search_capabilities(fixture(), "translational", 5);
  const float score = score_of(hits("translational"), "kinetic_energy");
  const double rounded = std::round(static_cast<double>(score) * 1000) / 1000;
  EXPECT_EQ(text, "[{\"key\":\"kinetic_energy\",\"name\":\"Translational kinetic energy\",\"kind\":\"formula\","
                  "\"topic\":\"energy\",\"score\":" +
                      write_json(Json(rounded)) + ",\"snippet\":\"K = m*v**2/2\"}]");

  struct Case {
    float score;
    const char* json;
  };
  // Scores are rounded to three decimals: 0.0005f times 1000 is just over one half and becomes
  // 0.001. A whole number keeps its ".0", and infinity and NaN, which JSON cannot write, become
  // null.
  const Case cases[] = {{7.12345f, "7.123"}, {0.0005f, "0.001"}, {2.0f, "2.0"}, {-0.0005f, "-0.001"},
                        {std::numeric_limits<float>::infinity(), "null"}, {std::nanf(""), "null"}};
  for (const Case& c : cases) {
    const CapabilityHit hit{"k", "n", "formula", "t", c.score, "s"};
    EXPECT_EQ(write_json(capability_hit_json(hit)["score"]), c.json) << c.score;
  }
}

TEST(AskSearch, SnippetsComeFromTheFirstTextHoldingAQueryWord) {
  // A matching example, cut at 160 characters (the "θ" counts as one).
  const std::vector<CapabilityHit> pendulum = hits("pendulum");
  ASSERT_EQ(pendulum.size(), 1u);
  const std::string& example = fixture().relations[2].examples[0];
  EXPECT_EQ(pendulum[0].snippet, example.substr(0, example.size() - 1) + "\u2026");
  // Exactly 160 characters: the whole text. "cyclist" is only in the second example.
  const std::vector<CapabilityHit> cyclist = hits("cyclist");
  ASSERT_EQ(cyclist.size(), 1u);
  EXPECT_EQ(cyclist[0].snippet, fixture().relations[0].examples[1]);
  // A typo still chooses the example that holds the word it stands for.
  EXPECT_EQ(hits("kinetc energy")[0].snippet, fixture().relations[1].examples[0]);
  // No search text holds the word: the equation, or a procedure's method.
  EXPECT_EQ(hits("velocity")[0].snippet, "d = v*t");
  EXPECT_EQ(hits("pair")[0].snippet, "compares two resistances");
}

TEST(AskSearch, KeyAndNameBonuses) {
  // The same words in another order score the same before the bonuses.
  const float key = score_of(hits("Uniform  Motion"), "uniform_motion");
  const float plain = score_of(hits("motion uniform"), "uniform_motion");
  EXPECT_NE(key, score_of(hits("uniform motion"), "uniform_motion"));  // two blanks are no key
  EXPECT_EQ(score_of(hits("Uniform Motion "), "uniform_motion"), plain + 10.0f);
  EXPECT_EQ(key, plain);

  const float contained = score_of(hits("constant velocity "), "uniform_motion");
  EXPECT_EQ(contained, score_of(hits("velocity constant "), "uniform_motion") + 3.0f);
}

TEST(AskSearch, NameWordShare) {
  // "pendulum" is one of three name words, matched exactly: 3 * 1.0 / 3 on top of the scoring,
  // then 3 for a query that the name contains.
  const ReaderIndex& ix = index();
  const std::vector<QueryWord> words = {fuzzy_matches(ix, "pendulum", false)};
  const float scored = score_capabilities(ix, words)[0].score;
  EXPECT_EQ(score_of(hits("pendulum "), "simple_pendulum_period"), scored + 3.0f * 1.0f / 3.0f + 3.0f);
  EXPECT_EQ(score_of(hits("xx pendulum "), "simple_pendulum_period"), scored + 3.0f * 1.0f / 3.0f);
}

TEST(AskSearch, TypingAndLimits) {
  // The unfinished last word finds prefixes at 0.85, a finished one at 0.7.
  const float typing = score_of(hits("pen"), "simple_pendulum_period");
  const float done = score_of(hits("pen "), "simple_pendulum_period");
  EXPECT_GT(typing, done);

  // Only twelve words are read; the twelfth is the one being typed when the cut query ends in a letter.
  std::string twelve;
  for (int i = 0; i < 11; ++i) twelve += "zzz ";
  twelve += "pen";
  std::string longer = twelve;
  while (longer.size() < 230) longer += " zzzz";
  // The cut after 200 characters has to fall inside a word for this case: 47 characters and then
  // blocks of five put a z at index 199.
  ASSERT_EQ(longer[199], 'z');
  // ("pen" alone is also part of the name: 3 more.)
  EXPECT_EQ(score_of(hits(longer), "simple_pendulum_period") + 3.0f, typing);

  // Only the first 200 characters are read.
  EXPECT_TRUE(hits(std::string(199, ' ') + "kinetic").empty());
  // After 199 blanks there is room for just the "k", which matches nothing. 193 blanks and the
  // seven letters of "kinetic" make exactly 200, so here the word is read whole.
  const std::vector<CapabilityHit> at_the_end = hits(std::string(193, ' ') + "kinetic");
  ASSERT_FALSE(at_the_end.empty());
  EXPECT_EQ(at_the_end[0].key, "kinetic_energy");

  EXPECT_EQ(hits("resistance", 2).size(), 2u);
  EXPECT_EQ(hits("resistance", 100).size(), 3u);
}

TEST(AskSearch, HyphenatedWordsAddTheirPieces) {
  const std::vector<CapabilityHit> found = hits("kinetic-energy ");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].key, "kinetic_energy");
  // The same words; only the unhyphenated query spells the key.
  EXPECT_EQ(score_of(found, "kinetic_energy") + 10.0f, score_of(hits("kinetic energy "), "kinetic_energy"));
}

TEST(AskSearch, RanksTheIntendedCapabilityFirst) {
  // "pwr" has three letters and so is only tried as a beginning, which it is not of "power";
  // "electric" alone has to put electric_power first.
  const std::pair<const char*, const char*> cases[] = {
      {"kinetic energy", "kinetic_energy"},       {"pendulum period", "simple_pendulum_period"},
      {"series parallel", "two_resistors_series_parallel"}, {"distance travelled", "uniform_motion"},
      {"electric pwr", "electric_power"},
  };
  for (const auto& [query, key] : cases) {
    const std::vector<CapabilityHit> found = hits(query);
    ASSERT_FALSE(found.empty()) << query;
    EXPECT_EQ(found[0].key, key) << query;
  }
}

}}  // namespace
}  // namespace velk
