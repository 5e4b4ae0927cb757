// The shared word tests: the three tables, value phrases, distinctive words and the steps of the
// asked-output finder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/wording.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// Cuts at a comma followed by a blank, so "a, an" gives {"a", "an"}. An empty text gives an empty
// list, and a separator at the very end adds no empty entry.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const std::size_t cut = text.find(", ");
    out.emplace_back(text.substr(0, cut));
    // The last piece must leave the loop here: npos + 2 wraps round to 1, so the next line would
    // drop one character and read the rest again.
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 2);
  }
  return out;
}

// Copies the views into strings so that a table and a split() list have the same type and compare
// element by element. N is deduced, so a table may change size without a change here.
template <std::size_t N>
std::vector<std::string> listed(const std::array<std::string_view, N>& table) {
  return std::vector<std::string>(table.begin(), table.end());
}

TEST(WordTables, StoredOrderAndMembership) {
  // The comparison is by position, so moving a word within a table fails as surely as adding or
  // losing one.
  EXPECT_EQ(listed(reader_stop_words),
            split("a, an, the, of, in, on, at, to, for, and, or, is, are, was, were, be, been, by, with, from, as, that, "
                  "this, these, those, it, its, what, which, who, whom, find, compute, calculate, determine, given, give, "
                  "using, use, how, does, do, if, when, where, there, then, than, into, per, has, have, had, will, would, "
                  "can, could, should, must, we, you, your, our, i, me, my, they, their, he, she, his, her, them, so, such, "
                  "each, any, all, some, about, after, before, over, under, between, through, during, out, up, down, off, "
                  "not, no, only, also, very, just, please, evaluate, obtain, get, whats, what's, let, suppose, assume, "
                  "consider, value, result, answer"));
  EXPECT_EQ(listed(phrase_connectives),
            split("given, with, when, if, where, using, that, which, whose, assuming, for, from, of, in, at, to, by, on, "
                  "after, before, under, between, while, as, than, and, or, is, are, was, were, be, will, does, do, would, "
                  "should, can, could, must, has, have, had, about, around, over, across, among, within, per, versus, vs, "
                  "into, onto, through, until, till, did, during"));
  EXPECT_EQ(listed(dataset_nouns),
            split("set, data, list, item, value, given, score, point, these, those, above, below, entry, group, sample, "
                  "number, series, result, figure, record, dataset, reading, following, collection, observation, "
                  "measurement"));
  // Membership is by exact text: a capital, a trailing point or a plural is enough to miss.
  // Callers have to bring words to the stored form first.
  EXPECT_TRUE(is_reader_stop_word("what's"));
  EXPECT_FALSE(is_reader_stop_word("The"));
  EXPECT_TRUE(is_phrase_connective("vs"));
  EXPECT_FALSE(is_phrase_connective("vs."));
  EXPECT_TRUE(is_dataset_noun("measurement"));
  EXPECT_FALSE(is_dataset_noun("measurements"));
}

// start counts tokens, not bytes. The head is the run of words that names the quantity, and the
// tail is what follows the connective that ends it.
TEST(ValuePhraseWords, HeadAndTail) {
  struct Row {
    const char* text;
    std::size_t start;
    std::vector<std::string> head, tail;
  };
  // A leading article is passed over, but a connective standing first is kept: "2 % of the sample
  // mass" has "of" as its first head word. A group or "=" at the start leaves both lists empty. In
  // the row with "h i of j", "i" is the ninth word, so reading stops before "of" and no tail is
  // opened.
  const std::vector<Row> rows = {
      {"the total resistance of the two resistors", 0, {"resistance"}, {"two", "resistors"}},
      {"2 % of the sample mass", 0, {"of", "the", "sample", "mass"}, {}},
      {"(1, 2) speed", 0, {}, {}},
      {"= speed", 0, {}, {}},
      {"speed", 1, {}, {}},
      {"what's the car's speed", 1, {"cars", "speed"}, {}},
      // Eight head words; the ninth token only opens the tail.
      {"p b c d e f g h of the i j", 0, {"p", "b", "c", "d", "e", "f", "g", "h"}, {"i", "j"}},
      {"p b c d e f g h i of j", 0, {"p", "b", "c", "d", "e", "f", "g", "h"}, {}},
      // The tail: at most six words, skip words passed over anywhere, a connective ends it.
      {"force of each of the u v w x y z zz", 0, {"force"}, {"u", "v", "w", "x", "y", "z"}},
      {"force in this car with wheels", 0, {"force"}, {"car"}},
      {"force in the car, wheels", 0, {"force"}, {"car"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const std::vector<QuestionToken> tokens = tokenize_question(row.text);
    const ValuePhrase phrase = value_phrase_words(tokens, row.start, tokens.size());
    EXPECT_EQ(phrase.head, row.head);
    EXPECT_EQ(phrase.of_words, row.tail);
  }
  // The end bound is exclusive: with 1, "of light" lies outside and the tail is empty. An end
  // beyond the three tokens reads the same as the full length.
  const std::vector<QuestionToken> tokens = tokenize_question("speed of light");
  EXPECT_EQ(value_phrase_words(tokens, 0, 1).of_words, std::vector<std::string>{});
  EXPECT_EQ(value_phrase_words(tokens, 0, 99).of_words, std::vector<std::string>{"light"});
}

// Each pair holds a word and, for a piece of a hyphenated word, the whole it came from. Pieces are
// tested one by one, so "of-the" falls to the stop words and "x-y" to the length test. Repeated
// words stay repeated.
TEST(DistinctiveWords, PiecesStopWordsAndLength) {
  using Pairs = std::vector<WordPair>;
  EXPECT_EQ(distinctive_words("two-resistor network"),
            (Pairs{{"two", "two-resistor"}, {"resistor", "two-resistor"}, {"network", std::nullopt}}));
  EXPECT_EQ(distinctive_words("of-the x-y"), Pairs{});
  EXPECT_EQ(distinctive_words("The circuits, circuits"), (Pairs{{"circuit", std::nullopt}, {"circuit", std::nullopt}}));
  // Three characters is the least length that passes. "sample" is long enough but is refused as a
  // dataset noun.
  EXPECT_TRUE(is_distinctive_word("ohm"));
  EXPECT_TRUE(is_distinctive_word("θηλ"));  // three characters in six bytes
  EXPECT_FALSE(is_distinctive_word("kg"));
  EXPECT_FALSE(is_distinctive_word("the"));
  EXPECT_FALSE(is_distinctive_word("sample"));
}

TEST(SignificantWords, InsertAndSort) {
  WordSet set;
  // Words are made singular before the tables are asked: "values" and "samples" are not in them as
  // written, but "value" and "sample" are.
  for (std::string_view w : {"Resistors", "values", "kg", "the", "samples"}) insert_significant_word(set, w);
  EXPECT_EQ(set, (WordSet{"Resistor", "kg"}));  // no length test; normalised, not lower-cased

  // The order is by word, then a pair without a whole before one with it, then by the whole. The
  // two equal "b" pairs keep their input order, which can be seen only because the result is
  // compared by address.
  const std::vector<WordPair> pairs = {{"b", std::nullopt}, {"a", "a-z"}, {"ab", std::nullopt}, {"a", std::nullopt},
                                       {"a", "a-b"},        {"b", std::nullopt}};
  std::vector<const WordPair*> refs;
  for (const WordPair& p : pairs) refs.push_back(&p);
  sort_word_pairs(refs);
  EXPECT_EQ(refs, (std::vector<const WordPair*>{&pairs[3], &pairs[4], &pairs[1], &pairs[2], &pairs[0], &pairs[5]}));
}

TEST(MatchPhrase, NormalisedWordsThenPieces) {
  // The whole word comes before its pieces, and the pieces have no length test, so "x" stays.
  // "masses" becomes "masse": the result is a key for matching, not a correct singular.
  const std::vector<std::string> words = {"x-rays", "set", "the", "masses"};
  EXPECT_EQ(match_phrase(words), (std::vector<std::string>{"x-ray", "x", "ray", "masse"}));
}

// The tests below name these outputs by position, 0 to 3, so their order matters. The meaning of
// "n" holds nothing but stop words, which leaves its symbol as the one way to find it.
Procedure outputs_procedure() {
  Procedure p;
  p.key = "two_resistors";
  p.outputs = {{"R_s", "resistance", "the series equivalent resistance", std::nullopt},
               {"v_max", "speed", "the top speed reached", std::nullopt},
               {"P_A", "power", "power used by resistor A", std::nullopt},
               {"n", "count", "the the", std::nullopt}};
  return p;
}

TEST(WordingWindow, MeaningEndOrSymbolPiece) {
  const Procedure p = outputs_procedure();
  EXPECT_EQ(wording_window(p.outputs, "resistance"), std::vector<std::size_t>{0});
  EXPECT_EQ(wording_window(p.outputs, "max"), std::vector<std::size_t>{1});  // the symbol alone
  EXPECT_EQ(wording_window(p.outputs, "s"), std::vector<std::size_t>{0});
  // P_A also has the kind "power", yet the result is empty: the kind of an output does not count
  // as its wording.
  EXPECT_EQ(wording_window(p.outputs, "power"), std::vector<std::size_t>{});  // "used" ends its phrase
  EXPECT_EQ(wording_window(p.outputs, "n"), std::vector<std::size_t>{3});
}

TEST(DatasetWords, HitsRestAndLabels) {
  const Procedure p = outputs_procedure();
  // The entries follow the order of the procedure's outputs, so one index picks the same output in
  // both lists.
  const std::vector<OutputEntry> entries = {{{"series", "resistance", "equivalent"}, "R_s"},
                                            {{"top", "speed"}, "v_max"},
                                            {{"power", "resistor", "label A"}, "P_A"},
                                            {{}, "n"}};
  const std::vector<std::size_t> all = {0, 1, 2, 3};
  const std::vector<std::string> question = {"series", "resistance", "resistance", "power"};
  EXPECT_TRUE(dataset_words(all, entries, "nothing", p, {}, question).empty());
  // Hits count every occurrence in the question: "series" once and "resistance" twice make 3. The
  // rest leaves out the words of the given set, here "resistance" itself.
  EXPECT_EQ(dataset_words(all, entries, "resistance", p, WordSet{"resistance"}, question),
            (std::vector<DatasetWordsItem>{{3, 2, "R_s"}}));  // rest: series, equivalent
  EXPECT_EQ(dataset_words(all, entries, "power", p, WordSet{"power"}, question),
            (std::vector<DatasetWordsItem>{{1, 3, "P_A"}}));  // rest: used, resistor, label A
}

TEST(ProcedurePhraseLookup, SiblingsBySignature) {
  auto input = [](std::string symbol, std::string kind, bool required) {
    InputSpec s;
    s.symbol = std::move(symbol);
    s.kind = std::move(kind);
    s.required = required;
    return s;
  };
  // The name is set to the key, so the phrases expected below are simply the procedure keys.
  auto procedure = [](std::string key, std::vector<InputSpec> inputs) {
    Procedure p;
    p.key = key;
    p.name = key;
    p.inputs = std::move(inputs);
    return p;
  };
  // "pair" and "pair_loaded" require the same two resistances. The voltage is optional, so it does
  // not part them.
  Pack pack;
  pack.procedures = {procedure("pair", {input("r1", "resistance", true), input("r2", "resistance", true)}),
                     procedure("pair_loaded",
                               {input("r1", "resistance", true), input("r2", "resistance", true), input("v", "voltage", false)}),
                     procedure("lonely", {input("q", "charge", true)})};
  const ReaderIndex index = build_reader_index(pack);
  EXPECT_EQ(procedure_phrase_lookup(index, pack.procedures[2].inputs), std::vector<std::string>{"lonely"});
  // The procedure whose inputs are passed comes first and its sibling after it, whatever their
  // order in the pack. The last two checks differ in nothing but that order.
  EXPECT_EQ(procedure_phrase_lookup(index, pack.procedures[0].inputs), (std::vector<std::string>{"pair", "pair_loaded"}));
  EXPECT_EQ(procedure_phrase_lookup(index, pack.procedures[1].inputs), (std::vector<std::string>{"pair_loaded", "pair"}));
}

}}  // namespace
}  // namespace velk
