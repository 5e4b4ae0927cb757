/*
 * Checks how a question's text is cut into tokens and how later passes rewrite them. The table
 * tests run a text through tokenize_question, flatten the tokens to one line with describe and
 * compare that line with the expected one. The tests of fields, limits and equal routes read the
 * token members directly, because the flattened line shows only kind and text. Two tests send the
 * same words down two routes and require equal tokens. Repairs of scanned numbers and of numbers
 * in words are separate passes over the finished list, and question_core picks a range out of such
 * a list.
 */
#include "ask/tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/number_words.h"
#include "ask/scanned_numbers.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// Tokens written compactly: "w:" word, "n:" number, "g:" group, "s:" symbol, then the text.
std::string describe(const std::vector<QuestionToken>& tokens) {
  // Indexed by the numeric value of TokenKind, so the order here must follow the order of the
  // enumerators. A further kind needs its own prefix, or the lookup below reads past the end of
  // the array.
  static const char* const kPrefix[] = {"w:", "n:", "g:", "s:"};
  std::string out;
  for (const QuestionToken& t : tokens) {
    if (!out.empty()) out += " | ";
    // Only kind and text reach the output. A change in value, lower or after_space goes unseen by
    // a test that compares descriptions alone.
    out += kPrefix[static_cast<int>(t.kind)] + t.text;
  }
  return out;
}

// One row of a table: the question as typed, and the exact line describe must give for its tokens.
struct TokenCase {
  const char* text;
  const char* tokens;
};

// The rows come in near pairs that differ in one condition. A minus joins the number after "=" or
// "," but stands alone after a word or a number, so "x = -5" gives -5 and "x-5" gives 5. An
// exponent is taken only if no letter follows its digits: "1.5e3 m" is one number, "2e3kg" is 2
// and "e3kg". A round bracket becomes a group only with two or more plain numbers, so "(5)" and
// "(1, 2e)" fall apart into single tokens.
TEST(AskTokens, CutsTextsIntoWordsNumbersGroupsAndSymbols) {
  // A group's text is rewritten, not copied: "(1,2)" and "( 1 ,\t2.5e1 )" both come out with one
  // blank after the comma and none inside the brackets. Typographic signs are likewise replaced by
  // ASCII ones where a row shows it, and one sign may give two symbols.
  const TokenCase cases[] = {
      {"A 3 kg object moves at 4 m/s. What is its kinetic energy?",
       "w:A | n:3 | w:kg | w:object | w:moves | w:at | n:4 | w:m | s:/ | w:s | s:. | w:What | w:is | w:its | "
       "w:kinetic | w:energy | s:?"},
      {"x = -5", "w:x | s:= | n:-5"},
      {"x-5", "w:x | s:- | n:5"},
      {"2-3", "n:2 | s:- | n:3"},
      {"(-2, 3)", "g:(-2, 3)"},
      {"f(x,-2)", "w:f | s:( | w:x | s:, | n:-2 | s:)"},
      {"\u22123 m", "n:-3 | w:m"},
      {"3 \u00d7 4", "n:3 | s:* | n:4"},
      {"v \u2264 5", "w:v | s:< | s:= | n:5"},
      {"\u201cit\u2019s\u201d", "s:\" | w:it's | s:\""},
      {"a\u2015b", "w:a | s:\u2015 | w:b"},
      {"1.5e3 m", "n:1.5e3 | w:m"},
      {"2e3kg", "n:2 | w:e3kg"},
      {"3e", "n:3 | w:e"},
      {"3.", "n:3 | s:."},
      {".5", "n:.5"},
      {"3.1.4", "n:3.1 | n:.4"},
      {"(1, 2, 3)", "g:(1, 2, 3)"},
      {"(1,2)", "g:(1, 2)"},
      {"( 1 ,\t2.5e1 )", "g:(1, 2.5e1)"},
      {"(5)", "s:( | n:5 | s:)"},
      {"(a, b)", "s:( | w:a | s:, | w:b | s:)"},
      {"(1, (2))", "s:( | n:1 | s:, | s:( | n:2 | s:) | s:)"},
      {"(1, 2e)", "s:( | n:1 | s:, | n:2 | w:e | s:)"},
      {"(1, )", "s:( | n:1 | s:, | s:)"},
      {"[[1, 2], [3, 4]]", "g:[[1, 2], [3, 4]]"},
      {"[1, 2; 3, 4] m", "g:[1, 2; 3, 4] | w:m"},
      {"[1, 2", "s:[ | n:1 | s:, | n:2"},
      {"don't kg-m x_1 m\u00b2", "w:don't | w:kg-m | w:x_1 | w:m\u00b2"},
      {"well- x-2 'a", "w:well | s:- | w:x | s:- | n:2 | s:' | w:a"},
      {"\u00b2 _a \u03b8", "s:\u00b2 | w:_a | w:\u03b8"},
  };
  // describe returns a std::string, so the comparison with the const char* is by content and not
  // by address. The text is streamed so that a failure names its row.
  for (const TokenCase& c : cases) EXPECT_EQ(describe(tokenize_question(c.text)), c.tokens) << c.text;
}

TEST(AskTokens, NumbersAsTextbooksPrintThem) {
  const TokenCase cases[] = {
      {"3 x 10^8 m/s", "n:3e8 | w:m | s:/ | w:s"},
      {"2 \u00d7 10^-6 C", "n:2e-6 | w:C"},
      {"4.5\u00b710^11 m", "n:4.5e11 | w:m"},
      {"6.0 X 10^23", "n:6.0e23"},
      {"3x10^8", "n:3e8"},
      {"-1.6 * 10 ^ -19 C", "n:-1.6e-19 | w:C"},
      {"10^-3 s", "n:1e-3 | w:s"},
      {"10**6", "n:1e6"},
      {"10\u00b9\u2074 Hz", "n:1e14 | w:Hz"},
      {"9.11 \u00d7 10\u207b\u00b3\u00b9 kg", "n:9.11e-31 | w:kg"},
      {"13,600 kg", "n:13600 | w:kg"},
      {"1,250,000 J", "n:1250000 | w:J"},
      {"12 000 kg m/s", "n:12000 | w:kg | w:m | s:/ | w:s"},
      {"1 500 000 J", "n:1500000 | w:J"},
      {"(13\u2009600 kg/m^3)", "s:( | n:13600 | w:kg | s:/ | w:m | s:^ | n:3 | s:)"},
      {"at 2\u00a0500 m/s.", "w:at | n:2500 | w:m | s:/ | w:s | s:."},
      // Not a power of ten, or not digit groups: read as before.
      {"3 x 4", "n:3 | w:x | n:4"},
      {"3 x 10 m", "n:3 | w:x | n:10 | w:m"},
      {"2^10", "n:2 | s:^ | n:10"},
      {"m/s^10", "w:m | s:/ | w:s | s:^ | n:10"},
      {"12,5 and 1,2345", "n:12 | s:, | n:5 | w:and | n:1 | s:, | n:2345"},
      {"m1 = 4 kg, v1 = 5", "w:m1 | s:= | n:4 | w:kg | s:, | w:v1 | s:= | n:5"},
      // Blank-set groups only of three digits, starting apart, not before a hyphen or a decimal part.
      {"5 100-g masses", "n:5 | n:100 | s:- | w:g | w:masses"},
      {"2 1000 kg", "n:2 | n:1000 | w:kg"},
      {"0.2 500 kg", "n:0.2 | n:500 | w:kg"},
      {"3 500.5 m", "n:3 | n:500.5 | w:m"},
      // A lone zero starts no digit groups: "0,125" is a decimal comma, read by the scanned forms.
      {"0,125 kg", "n:0 | s:, | n:125 | w:kg"},
      // Subscript digits and printed fractions.
      {"m\u2081 = 4 kg, v\u2080 = 2", "w:m1 | s:= | n:4 | w:kg | s:, | w:v0 | s:= | n:2"},
      {"33\u2153 rpm and \u00bd kg", "n:33.333333333333 | w:rpm | w:and | n:0.5 | w:kg"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(describe(tokenize_question(c.text)), c.tokens) << c.text;
  // Exact equality is meant. The value must be the double nearest to 6.63e-34, which multiplying
  // 6.63 by a rounded power of ten need not give.
  EXPECT_EQ(tokenize_question("6.63 x 10^-34")[0].value, 6.63e-34);
}

// Superscripts are exponents; markup pasted from a page's maths reads as the text it shows.
TEST(AskTokens, PastedSuperscriptsAndMarkup) {
  const TokenCase cases[] = {
      {"m s\u207b\u00b9", "w:m | w:s | s:^ | s:- | n:1"},
      {"0.5 m\u00b2 and 2 cm\u00b3", "n:0.5 | w:m\u00b2 | w:and | n:2 | w:cm\u00b3"},
      {"kg m\u207b\u00b3", "w:kg | w:m | s:^ | s:- | n:3"},
      {"2 m^{2}", "n:2 | w:m | s:^ | n:2"},
      {"6.63 \u00d7 10^{-34} J s", "n:6.63e-34 | w:J | w:s"},
      {"$$4$$ C in $$2.5$$ s", "n:4 | w:C | w:in | n:2.5 | w:s"},
      {"20\\text{ N}", "n:20 | w:N"},
      {"R = 10\\,\\Omega", "w:R | s:= | n:10 | w:\u03a9"},
      {"4.7 \\mu F", "n:4.7 | w:\u00b5F"},
      {"30^\\circ", "n:30 | s:\u00b0"},
      {"15\\sin(100\\pi t)", "n:15 | w:sin | s:( | n:100 | w:\u03c0 | w:t | s:)"},
      {"50\\%", "n:50 | s:%"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(describe(tokenize_question(c.text)), c.tokens) << c.text;
}

// An ASCII text is scanned from its own bytes; one typographic character sends the same text
// through the normalised characters.
TEST(AskTokens, AsciiTextsScanAsTheirNormalisedCharacters) {
  // Between them the texts hold signs, exponents, nested and unclosed brackets, tabs and stray
  // symbols, the places where two scanning routes could drift apart.
  const char* const texts[] = {
      "A 3 kg object moves at 4 m/s. What is its kinetic energy?",
      "x = -5, y=+2.5e-3; z:(-1) <2 [1, [2, 3]] (1, 2e3) (1,) f(x,-2) 3.1.4 .5e",
      "don't kg-m x_1 well- 'a 2e3kg 3e 1E+5\tTAB\n\"quoted\" _under #$%&",
      "(  1 ,\t2.5e1 ) [1, 2 (5) (a, b) end.",
  };
  for (const std::string text : texts) {
    const std::vector<QuestionToken> ascii = tokenize_question(text);
    // The multiplication sign is not ASCII, so it forces the other route. The blank before it
    // keeps it from touching the last token, and it adds exactly one token, "*", which is removed
    // before the lists are compared.
    std::vector<QuestionToken> normalised = tokenize_question(text + " \u00d7");
    // This has to stop the test on failure, since the code below calls back and pop_back and
    // indexes both lists by the size of the first.
    ASSERT_EQ(normalised.size(), ascii.size() + 1) << text;
    EXPECT_EQ(normalised.back().text, "*");
    normalised.pop_back();
    EXPECT_EQ(describe(ascii), describe(normalised)) << text;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
      EXPECT_EQ(ascii[i].lower, normalised[i].lower) << text;
      EXPECT_EQ(ascii[i].after_space, normalised[i].after_space) << text;
      // NaN marks a token without a value and never equals itself, so the two sides are first
      // compared for being NaN, and the values only where there is a number.
      EXPECT_EQ(std::isnan(ascii[i].value), std::isnan(normalised[i].value)) << text;
      if (!std::isnan(ascii[i].value)) {
        EXPECT_EQ(ascii[i].value, normalised[i].value) << text;
      }
    }
  }
}

TEST(AskTokens, FieldsOfATokenList) {
  const std::vector<QuestionToken> tokens = tokenize_question("A 3 kg ball at 4 m/s");
  // One flag for each of the nine tokens. The first token counts as standing after a blank
  // although nothing precedes it; only "/" and the "s" after it touch the token before them.
  const std::vector<bool> after_space = {true, true, true, true, true, true, true, false, false};
  ASSERT_EQ(tokens.size(), after_space.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(tokens[i].after_space, after_space[i]) << i;
  EXPECT_EQ(tokens[0].lower, "a");
  EXPECT_EQ(tokens[1].value, 3.0);
  EXPECT_TRUE(std::isnan(tokens[2].value));

  // Four tokens: two Greek words and two groups. A square bracket may hold letters and still be a
  // group, while round brackets with letters are cut apart, as the first table shows.
  const std::vector<QuestionToken> greek = tokenize_question("\u03a3\u039f\u03a3 \u0394x [A, B] (1, 2)");
  ASSERT_EQ(greek.size(), 4u);
  EXPECT_EQ(greek[0].lower, "\u03c3\u03bf\u03c2");  // final sigma
  EXPECT_EQ(greek[1].lower, "\u03b4x");
  EXPECT_EQ(greek[2].lower, "[a, b]");
  EXPECT_EQ(greek[3].kind, TokenKind::Group);
  EXPECT_TRUE(std::isnan(greek[3].value));

  // A number too large for a double stays a number token with an infinite value, so a test for NaN
  // alone does not catch it.
  EXPECT_EQ(tokenize_question("1e400")[0].value, INFINITY);
  // The no-break space and the ideographic space count as blanks too, and a text of blanks gives
  // an empty list.
  EXPECT_TRUE(tokenize_question(" \t\n\u00a0\u3000").empty());
}

// Texts of letters and blanks are cut without the full scan; a trailing "." sends the same
// words through the scan.
TEST(AskTokens, PlainWordsCutAsTheScanCutsThem) {
  std::string many;
  // 450 words in 1350 characters stay below the 2000 characters that end a text, so only the token
  // limit can shorten this list.
  for (int i = 0; i < 450; ++i) many += "Ab ";
  // c_str() keeps the list's elements one type, const char*, as the loop needs to deduce it.
  for (const std::string text : {"Kinetic Energy", "  x-ray  beam's  ", "a-b-c don't", "", "   ", "ALL CAPS", many.c_str()}) {
    const std::vector<QuestionToken> plain = tokenize_question(text);
    std::vector<QuestionToken> scanned = tokenize_question(text + ".");
    // The "." normally adds one token. If the token limit cuts the list before it, both lists
    // already have equal length and nothing may be removed.
    if (scanned.size() > plain.size()) scanned.pop_back();
    ASSERT_EQ(plain.size(), scanned.size()) << text;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].text, scanned[i].text) << text;
      EXPECT_EQ(plain[i].lower, scanned[i].lower) << text;
      EXPECT_EQ(plain[i].after_space, scanned[i].after_space) << text;
      EXPECT_EQ(plain[i].kind, scanned[i].kind) << text;
      EXPECT_TRUE(std::isnan(plain[i].value)) << text;
    }
  }
}

TEST(AskTokens, LimitsOfCharactersAndTokens) {
  // The 2000th character ends the text: "ab" cut after its "a".
  const std::string long_text = std::string(1998, ' ') + "xab";
  const std::vector<QuestionToken> cut = tokenize_question(long_text);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].text, "xa");
  // Characters are counted, not bytes.
  const std::string greek = std::string(1998, ' ') + "\u03b1\u03b2\u03b3";
  // Each of these letters takes two bytes in UTF-8. Counted in bytes, the text would end after the
  // first letter; counted in characters, the second is number 2000 and is kept.
  EXPECT_EQ(tokenize_question(greek)[0].text, "\u03b1\u03b2");

  std::string many;
  // Only 1000 characters, so the token limit acts here and not the character limit.
  for (int i = 0; i < 500; ++i) many += "a ";
  EXPECT_EQ(tokenize_question(many).size(), kQuestionTokenLimit);
  // Each "\u2264" becomes two symbols, so the normalised text may be longer than the text.
  std::string symbols;
  // 300 signs would give 600 symbols. The limit must hold even if it falls between the two symbols
  // of one sign.
  for (int i = 0; i < 300; ++i) symbols += "\u2264";
  EXPECT_EQ(tokenize_question(symbols).size(), kQuestionTokenLimit);
}

// The replacement goes by whole words and changes the token's text itself, losing a capital:
// "Thru" becomes "through". "thrust", "truth" and "accent" check that a word merely resembling a
// short form is left alone.
TEST(AskTokens, ShortSpellingsReadAsTheirFullWords) {
  const TokenCase cases[] = {
      {"flows thru a wire", "w:flows | w:through | w:a | w:wire"},
      {"Thru 2 m", "w:through | n:2 | w:m"},
      {"thro it", "w:through | w:it"},
      {"thrust of 5 N", "w:thrust | w:of | n:5 | w:N"},
      {"the truth", "w:the | w:truth"},
      {"the accel is", "w:the | w:acceleration | w:is"},
      {"freq of 5 Hz", "w:frequency | w:of | n:5 | w:Hz"},
      {"room temp", "w:room | w:temperature"},
      {"an accent", "w:an | w:accent"},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(describe(tokenize_question(c.text)), c.tokens) << c.text;
}

// Numbers as scans and hurried typing leave them, and values written in words, read as typed.
TEST(AskTokens, ScannedAndWordedNumbersReadAsTyped) {
  const TokenCase cases[] = {
      {"2 .5 A", "n:2.5 | w:A"},
      {"n = 1,52", "w:n | s:= | n:1.52"},
      {"0,5 H and 0,125 kg", "n:0.5 | w:H | w:and | n:0.125 | w:kg"},
      {"6.0 x 10-4 C", "n:6.0e-4 | w:C"},
      {"70 m s -1", "n:70 | w:m | w:s | s:- | n:1"},
      {"4200 J kg -1 K -1", "n:4200 | w:J | w:kg | s:- | n:1 | w:K | s:- | n:1"},
      {"3.0x10-6 C and 3.0 x 10 -6 C", "n:3.0e-6 | w:C | w:and | n:3.0e-6 | w:C"},
      {"1,6 x 10-19 C and 1,602 x 10^-19 C", "n:1.6e-19 | w:C | w:and | n:1.602e-19 | w:C"},
      {"fifty hertz", "n:50 | w:hertz"},
      {"four hundred and forty hertz", "n:440 | w:hertz"},
      {"twelve hundred revolutions per minute", "n:1200 | w:revolutions | w:per | w:minute"},
      {"two and a half minutes", "n:2.5 | w:minutes"},
      {"3 and a half hours", "n:3.5 | w:hours"},
      {"one point five metres", "n:1.5 | w:metres"},
      {"twenty-five kg", "n:25 | w:kg"},
      {"a thousand kilograms", "n:1000 | w:kilograms"},
      {"half a second", "n:0.5 | w:second"},
      {"a quarter of an hour", "n:0.25 | w:hour"},
      {"a two-metre rod", "w:a | n:2 | s:- | w:metre | w:rod"},
      {"three quarters of an hour", "n:0.75 | w:hour"},
      {"a hundred and twenty milliamps", "n:120 | w:milliamps"},
      {"three point two times ten to the minus six coulombs", "n:3.2e-6 | w:coulombs"},
      {"4 times ten to the power of five pascals", "n:4e5 | w:pascals"},
      {"from minus forty degrees to minus 5 \u00b0C", "w:from | n:-40 | w:degrees | w:to | n:-5 | s:\u00b0 | w:C"},
      // Lists, thousands, spaced signs and counted things stay as they are.
      {"2 .5 3", "n:2 | n:.5 | n:3"},
      {"1,2,3 and 2,3 or 4", "n:1 | s:, | n:2 | s:, | n:3 | w:and | n:2 | s:, | n:3 | w:or | n:4"},
      {"42,164 km", "n:42164 | w:km"},
      {"3 x 10 - 4 m", "n:3 | w:x | n:10 | s:- | n:4 | w:m"},
      {"two resistors and two 5 kohm ones", "w:two | w:resistors | w:and | w:two | n:5 | w:kohm | w:ones"},
      {"one end, one metre", "w:one | w:end | s:, | w:one | w:metre"},
      {"four feet and two bar magnets", "w:four | w:feet | w:and | w:two | w:bar | w:magnets"},
      {"20 K minus 5 K, two times ten metres", "n:20 | w:K | w:minus | n:5 | w:K | s:, | w:two | w:times | n:10 | w:metres"},
  };
  for (const TokenCase& c : cases) {
    // The scanned forms are repaired first, and the words are read over the result, where digits
    // and words may mix, as in "3 and a half hours".
    EXPECT_EQ(describe(with_number_words(with_scanned_numbers(tokenize_question(c.text)))), c.tokens) << c.text;
  }
}

TEST(AskTokens, QuestionCore) {
  struct Case {
    const char* text;
    // Token indexes, the first one and one past the last. In "What's the speed of light" the core
    // {2, 5} is "speed of light".
    TokenRange core;
  };
  // Leading request words, articles and closing symbols are stripped, but a text of such words
  // alone keeps its last one: "find" gives {0, 1} and "the the" gives {1, 2}. The range may be
  // empty, as {2, 2} for "What is ?", so a caller must not assume that a token is there.
  const Case cases[] = {
      {"Please can you tell me the speed?", {6, 7}},
      {"find", {0, 1}},
      {"What is ?", {2, 2}},
      {"What's the speed of light", {2, 5}},
      {"what are the values", {3, 4}},
      {"Work out the mass!", {3, 4}},
      {"the the", {1, 2}},
      {"speed . ? !", {0, 1}},
      {"How fast", {0, 2}},
      {"", {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(question_core(tokenize_question(c.text)), c.core) << c.text;
}

}}  // namespace
}  // namespace velk
