// Pack phrases found among a question's words through their first word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ask/phrase_list.h"
#include "ask/verbs.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// Phrases of every shape: plain ones, ones with an apostrophe or a letter outside ASCII (which
// their first word cannot rule out), ones that share a first word, repeat a word, or have none.
const std::vector<std::string> kPhrases = {
    "round trip",   "round",        "Round TRIP",     "trip of travel", "free-fall",    "free_fall acceleration",
    "-fall",        "  trip",       "Snell's law",    "snells law",     "earth's surface", "x2",
    "x 2",          "X",            "fall_",          "__",             "",             "\u03b8 angle",
    "round\ttrip",  "a a",          "a a a",          "of the",         "the earth's",  "travel."};

const std::vector<std::vector<std::string>> kWordLists = {
    {"a", "round", "trip", "of", "travel"},
    {"free", "fall", "acceleration", "free", "fall"},
    {"snells", "law", "on", "the", "earths", "surface"},
    {"the", "earth", "s", "surface", "of", "the", "earths"},
    {"a", "a", "a", "round", "round", "trip"},
    {"\u03b8", "angle", "x", "2", "x2"},
    {},
    {"round"},
};

// The positions of the phrases that phrase_occurs finds, one phrase at a time.
std::vector<std::uint32_t> one_by_one(const std::vector<std::string>& texts, const std::vector<std::string>& words) {
  std::vector<std::uint32_t> found;
  for (std::uint32_t i = 0; i < texts.size(); ++i) {
    if (phrase_occurs(texts[i], words)) found.push_back(i);
  }
  return found;
}

TEST(PhraseList, FindsWhatEachPhraseSaysOfItself) {
  const PhraseList list(kPhrases);
  for (const std::vector<std::string>& words : kWordLists) {
    SCOPED_TRACE(testing::PrintToString(words));
    EXPECT_EQ(list.occurring(words), one_by_one(kPhrases, words));
    // Every phrase that occurs is one the first-word test lets through.
    const std::vector<std::uint32_t> may = list.may_occur(words);
    for (const std::uint32_t i : list.occurring(words)) {
      EXPECT_TRUE(std::binary_search(may.begin(), may.end(), i)) << kPhrases[i];
    }
  }
}

TEST(PhraseList, WordListsGivenAsTheyAreOccurWordForWord) {
  const std::vector<std::vector<std::string>> phrases = {
      {"round", "trip"}, {"trip"}, {}, {"a", "a"}, {"fall", "acceleration"}, {"free", "fall", "acceleration", "free"}};
  const PhraseList list = PhraseList::of_words(phrases);
  for (const std::vector<std::string>& words : kWordLists) {
    SCOPED_TRACE(testing::PrintToString(words));
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < phrases.size(); ++i) {
      if (words_occur(phrases[i], words)) expected.push_back(i);
    }
    EXPECT_EQ(list.occurring(words), expected);
  }
}

}}  // namespace
}  // namespace velk
