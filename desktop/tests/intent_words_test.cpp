// Single words of a phrase: stems, fixed phrases, number texts, ordinals and symbols.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "intent/words.h"
#include "intent_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using intent_test::words_of;

// Quotes have to go before the final s is looked at, or "figures" in quotes would keep it. The s
// stays after another s (mass, glass) and in words of up to three letters (gas, its, is), while
// "it's" does lose it. The cut counts characters and not bytes: six Greek letters remain, which
// are twelve bytes in UTF-8.
TEST(IntentWords, StemsTrimLowerDropOneSAndKeepSixCharacters) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Resistors", "resist"}, {"resistance", "resist"}, {"springs", "spring"}, {"voltage", "voltag"},
      {"mass", "mass"},        {"gas", "gas"},           {"is", "is"},         {"glass", "glass"},
      {"its", "its"},          {"\"figures\"", "figure"}, {"--", ""},         {"it's", "it'"},
      {"ΔΘΣΛΩΦΨ", "δθσλωφ"},  {"plots", "plot"},
  };
  for (const auto& [word, stem] : rows) EXPECT_EQ(word_stem(word), stem) << word;
}

// It is enough that one word of the list has the stem, and the word looked for is stemmed too, so
// "figures" finds "figure". "plotter" is cut to "plotte" and stays apart from "plot". An empty
// list holds nothing.
TEST(IntentWords, SameWordComparesStems) {
  const std::vector<std::string> words = {"show", "the", "Plots"};
  EXPECT_TRUE(same_word(words, "plot"));
  EXPECT_TRUE(same_word(std::vector<std::string>{"figure"}, "figures"));
  EXPECT_FALSE(same_word(words, "plotter"));
  EXPECT_FALSE(same_word({}, "plot"));
}

// The result is the index of the first word of the phrase. The text's words are lowered but the
// phrase looked for is not, so a caller must write it in lower case. A partial match is passed
// over: "down page down" is found at 1.
TEST(IntentWords, FixedPhrasesAreFoundAsConsecutiveLowerCaseWords) {
  const std::vector<std::tuple<std::string, std::string, std::optional<std::size_t>>> rows = {
      {"please page down", "page down", 1},
      {"page", "page down", std::nullopt},
      {"Page Down", "page down", 0},
      {"page down", "Page Down", std::nullopt},
      {"down page down", "page down", 1},
  };
  for (const auto& [text, phrase, at] : rows) EXPECT_EQ(phrase_in_words(words_of(text), phrase), at) << text;
}

// The accepted form is narrower than that of strtod, which also takes "5.", "0x10" and "inf".
TEST(IntentWords, NumberTextsAreDecimalsWithoutATrailingPoint) {
  for (const char* yes : {"5", "-2", "+7", "3.5", ".5", "1e3", "1E-3", "-.5", "0.0"}) {
    EXPECT_TRUE(is_number_text(yes)) << yes;
  }
  for (const char* no : {"5.", "1,000", "0x10", "++5", "+-5", "1e", "inf", "+", "-", "", ".", "1e3.5"}) {
    EXPECT_FALSE(is_number_text(no)) << no;
  }
}

// The total only gives "last" and "bottom" their number; a position is not held within it. "figure
// 0" gives 0 and "103rd" gives 103 of 4, so the caller has to check the range. Number words count
// after figure, reading, result or suggestion but not after "number", and "one half" is no
// position. A number too large for 64 bits gives nothing.
TEST(IntentWords, OrdinalsNameAPositionAmongTheTotal) {
  const std::vector<std::tuple<std::string, std::uint64_t, std::optional<std::uint64_t>>> rows = {
      {"the second figure", 4, 2}, {"figure 3", 4, 3},     {"number 2 figure", 4, 2}, {"#2", 4, 2},
      {"last figure", 4, 4},       {"bottom plot", 4, 4},  {"top chart", 4, 1},       {"figure 0", 4, 0},
      {"figure two", 4, 2},      {"figure ##5", 4, 5}, {"#+3", 4, 3},           {"##5", 4, std::nullopt},
      {"#-3", 4, std::nullopt},    {"figure +", 4, std::nullopt}, {"eleventh", 4, std::nullopt},
      {"number 99999999999999999999", 4, std::nullopt}, {"last", 0, std::nullopt},
      {"the 2nd figure", 4, 2},    {"the 21ST one", 30, 21}, {"103rd", 4, 103},   {"nd", 4, std::nullopt},
      {"result twenty one", 4, 21}, {"reading four", 4, 4}, {"suggestion one", 4, 1}, {"number two", 4, std::nullopt},
      {"figure one half", 4, std::nullopt},
      {"figure about the second harmonic", 4, 2}, {"tenth", 4, 10},
  };
  for (const auto& [text, total, position] : rows) EXPECT_EQ(ordinal_word(words_of(text), total), position) << text;
}

// The whole phrase must be a single word, so "R1 R2" fails. Without a digit, capitals alone
// decide: VCC passes, while Vcc, a lone R and the seven letters of ABCDEFG do not.
TEST(IntentWords, SymbolShapedWordsHoldADigitOrCapitals) {
  const std::vector<std::pair<std::string, bool>> rows = {
      {"R1", true}, {"VCC", true}, {"x2", true}, {"Vcc", false}, {"R", false}, {"load", false}, {"R1 R2", false},
      {"resistor", false}, {"ABCDEFG", false},
  };
  for (const auto& [text, symbol] : rows) EXPECT_EQ(is_symbol_word(words_of(text)), symbol) << text;
}

// Here mixed case such as RLoad counts as well. Units are left out even in unusual case, as KV, MA
// and KG show, so that "5 MHz" does not look like a symbol.
TEST(IntentWords, SymbolLikeWordsLeaveOutUnitsAndPlainWords) {
  EXPECT_EQ(symbol_like_words(words_of("set R1 to 5 MHz and RLoad to 2")), (std::vector<std::string>{"R1", "RLoad"}));
  EXPECT_EQ(symbol_like_words(words_of("x Vcc C_2 x2 ab_1 A1B2C3D R-1")), (std::vector<std::string>{"C_2", "x2", "ab_1"}));
  EXPECT_EQ(symbol_like_words(words_of("GHz KV MA KG v0")), (std::vector<std::string>{"v0"}));
  // The words of all clauses come back as one list, in the order spoken.
  const std::vector<std::vector<PhraseWord>> clauses = {words_of("open R1"), words_of("set VCC and x3")};
  EXPECT_EQ(clause_symbol_words(clauses), (std::vector<std::string>{"R1", "VCC", "x3"}));
}

TEST(IntentWords, SmallHelpersOfTheValueCommands) {
  // The unit is optional in the action, so a set without a unit is compared with nullopt and not
  // with an empty text.
  EXPECT_EQ(make_set_action("m", "3", "kg"), (Set{"m", "3", "kg"}));
  EXPECT_EQ(make_set_action("v", "2", std::nullopt), (Set{"v", "2", std::nullopt}));
  // Inputs are joined by their symbols, as the refusal sentences list them; an empty list gives an
  // empty text.
  const std::vector<ScreenInput> inputs = {intent_test::input("m"), intent_test::input("v")};
  EXPECT_EQ(join_texts(inputs), "m, v");
  EXPECT_EQ(join_texts({}), "");
  EXPECT_EQ(small_number_word("ninety"), 90.0);
  EXPECT_EQ(small_number_word("dozen"), std::nullopt);
  EXPECT_TRUE(is_article("an"));
  EXPECT_FALSE(is_article("the"));
}

}}  // namespace
}  // namespace telmor
