// A phrase cut into words: punctuation, thousands commas, dimensions and numbers with units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intent/tokens.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Reduces each phrase to the raw texts of its words, so one row of the table can compare a whole
// phrase with a plain list; the lower-case texts are checked separately in the second test.
std::vector<std::string> raws(const std::string& phrase) {
  std::vector<std::string> texts;
  for (const PhraseWord& word : phrase_tokens(phrase)) texts.push_back(word.raw);
  return texts;
}

// Near pairs mark the limits. The comma vanishes from "1,500" but stays a word of its own in
// "1,5000". A number parts from its unit in "3e8m/s", yet "12kg/m^3" stays whole. "2nd" is one
// word, while "2nds" is 2 and nds. A closing full stop is dropped and a question mark is kept.
TEST(IntentTokens, PhrasesBecomeTheWordsTheRecognisersRead) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> rows = {
      {"set R1 to 1,000ohm", {"set", "R1", "to", "1000", "ohm"}},
      {"resize to 1600×1000", {"resize", "to", "1600", "x", "1000"}},
      {"resize to 1600x1000", {"resize", "to", "1600", "x", "1000"}},
      {"5, 6", {"5", ",", "6"}},
      {"3e8m/s", {"3e8", "m/s"}},
      {"1,500 ohm", {"1500", "ohm"}},
      {"1,5000", {"1", ",", "5000"}},
      {",open", {",", "open"}},
      {"10%", {"10", "%"}},
      {"120ohm", {"120", "ohm"}},
      {"2x", {"2", "x"}},
      {"x2", {"x2"}},
      {"12kg/m^3", {"12kg/m^3"}},
      {"a=9.8", {"a", "=", "9.8"}},
      {"what is it?", {"what", "is", "it", "?"}},
      {"double RC, then take a screenshot", {"double", "RC", ",", "then", "take", "a", "screenshot"}},
      {"It moves at 4 m/s.", {"It", "moves", "at", "4", "m/s"}},
      {"'quoted' words . .", {"quoted", "words"}},
      {"it’s “big”", {"it's", "\"big\""}},
      {"a—b (c)", {"a", "b", "(", "c", ")"}},
      {"  \t ", {}},
      {"5 kΩ", {"5", "kΩ"}},
      {"5kΩ", {"5", "kΩ"}},
      {"20°C", {"20", "°C"}},
      {"the 2nd figure", {"the", "2nd", "figure"}},
      {"21ST 3rd 4th", {"21ST", "3rd", "4th"}},
      {"2nds 5m", {"2", "nds", "5", "m"}},
  };
  for (const auto& [phrase, words] : rows) EXPECT_EQ(raws(phrase), words) << phrase;
}

TEST(IntentTokens, EveryWordCarriesItsLowerCase) {
  const std::vector<PhraseWord> words = phrase_tokens("Set ΣΑΣ to 5 MΩ");
  // Asserted rather than expected, because the checks below index up to words[4].
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(words[0].lower, "set");
  // The last Σ of a word becomes ς and the first becomes σ, so lower-casing has to look at a
  // letter's place and not only at the letter.
  EXPECT_EQ(words[1].lower, "σας");
  EXPECT_EQ(words[4].lower, "mω");
  // The raw text has to survive beside the lower-case one: in "mω" the prefix M can no longer be
  // told from m.
  EXPECT_EQ(words[4].raw, "MΩ");
}

}}  // namespace
}  // namespace telmor
