/*
 * Checks how text becomes words for lookup: a word is reduced to its normal form, stop words are
 * dropped, and a text is split into what is left, with helpers that cut and join strings at a
 * separator. The tests walk tables of inputs and expected results. The exact-list test builds its
 * probes from the stop-word list itself, so it follows the list when entries change.
 */
#include "ask/words.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

TEST(AskWords, NormalizeWord) {
  struct Case {
    const char* word;
    const char* normal;
  };
  const Case cases[] = {
      {"times", "times"},   {"lines", "line"},     {"gas", "gas"},       {"glass", "glass"},
      {"lens", "len"},      {"lenses", "len"},    {"ies", "ies"},        {"lies", "lie"},      {"flies", "fly"},
      {"batteries", "battery"}, {"series", "sery"}, {"joules", "joule"}, {"ties", "tie"},
      {"mass", "mass"},     {"radius", "radius"},  {"axis", "axis"},     {"charged", "charged"},
      {"\u03bc", "mu"},     {"\u00b5", "mu"},      {"\u03bcs", "\u03bcs"}, {"\u0394", "delta"},
      {"\u03b4", "delta"},  {"\u03c9", "omega"},   {"\u03b3", "\u03b3"}, {"", ""},
      {"\u03b1\u03b2\u03b3s", "\u03b1\u03b2\u03b3"},  // four characters, though eight bytes
      {"abs", "abs"},
  };
  // A plural "s" goes only if enough is left, counted in characters: "gas" and "μs" stay whole,
  // while "lens" becomes "len" and three Greek letters lose their "s".
  for (const Case& c : cases) EXPECT_EQ(normalize_word(c.word), c.normal) << c.word;
}

TEST(AskWords, StopWords) {
  // A set drops duplicates, so equal sizes prove that no stop word is listed twice.
  EXPECT_EQ(std::set<std::string_view>(stop_words.begin(), stop_words.end()).size(), stop_words.size());
  EXPECT_EQ(stop_words.front(), "a");
  EXPECT_EQ(stop_words.back(), "answer");
  for (const char* word : {"what's", "whats", "the", "answer", "consider", "during"}) EXPECT_TRUE(is_stop_word(word));
  for (const char* word : {"speed", "The", "", "times"}) EXPECT_FALSE(is_stop_word(word));
}

// The first-letter filter in front of the lookup keeps every stop word and lets in no other:
// each listed word, its first letter changed, a letter more or less, and in capitals.
TEST(AskWords, StopWordsAreExactlyTheListedOnes) {
  const std::set<std::string, std::less<>> listed(stop_words.begin(), stop_words.end());
  for (std::string_view word : stop_words) {
    std::string variant(word);
    std::vector<std::string> variants = {std::string(word), std::string(word) + "s", std::string(word.substr(1))};
    // Wrapping z to a keeps the changed first letter within the lowercase range.
    variant[0] = static_cast<char>(variant[0] == 'z' ? 'a' : variant[0] + 1);
    variants.push_back(variant);
    variant = std::string(word);
    variant[0] = static_cast<char>(variant[0] - 'a' + 'A');
    variants.push_back(variant);
    // A variant can itself be a listed word, so the expected answer is looked up instead of taken
    // as false.
    for (const std::string& v : variants) EXPECT_EQ(is_stop_word(v), listed.contains(v)) << v;
  }
}

TEST(AskWords, TextWords) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {"the of and", {}},
      {"x-ray", {"x-ray", "x", "ray"}},
      {"\u201cWhat\u2019s\u201d", {}},
      {"Two resistors in series", {"two", "resistor", "sery"}},
      {"a well-known law", {"well-known", "well", "known", "law"}},
      {"heat-pump pumps", {"heat-pump", "heat", "pump", "pump"}},
      {"out-of-phase", {"out-of-phase", "phase"}},
      {"Pendulums swing 3 times (1, 2)", {"pendulum", "swing", "times"}},
      {"The \u0394 of \u039c", {"delta", "mu"}},
      {"values and results", {}},
      {"don't", {"dont"}},
  };
  // A hyphenated word comes first whole, then in pieces without stop words: "out-of-phase" gives
  // itself and "phase". Repeats are kept, as the two "pump" entries show.
  for (const Case& c : cases) EXPECT_EQ(text_words(c.text), c.words) << c.text;
}

TEST(AskWords, PiecesAndJoin) {
  using Views = std::vector<std::string_view>;
  struct Case {
    const char* text;
    Views pieces;
    Views nonempty;
  };
  const Case cases[] = {
      {"x-ray", {"x", "ray"}, {"x", "ray"}},
      {"x-rays--beam", {"x", "rays", "", "beam"}, {"x", "rays", "beam"}},
      {"-a-", {"", "a", ""}, {"a"}},
      {"plain", {"plain"}, {"plain"}},
      {"", {""}, {}},
  };
  for (const Case& c : cases) {
    // text_pieces keeps empty pieces, so three hyphens in "x-rays--beam" give four pieces and an
    // empty text gives one.
    EXPECT_EQ(text_pieces(c.text, '-'), c.pieces) << c.text;
    EXPECT_EQ(nonempty_pieces(c.text, '-'), c.nonempty) << c.text;
  }
  const std::vector<std::string> items{"m", "v", ""};
  EXPECT_EQ(join(items, ", "), "m, v, ");
  EXPECT_EQ(join(std::vector<std::string>{}, ", "), "");
}

}}  // namespace
}  // namespace velk
