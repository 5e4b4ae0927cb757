// The formula reader on a small pack built here: the asked label and target, the placement of
// stated values, implied values, needs, situations and the doubts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ask/formula_reader.h"
#include "ask/index.h"
#include "ask/readings.h"
#include "ask/relation_facts.h"
#include "velk/ask.h"
#include "velk/json.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// The unit is parsed before its text is moved into the result. A unit that does not parse fails
// the test but still gives a kind, with a default dimension.
QuantityKind kind(std::string name, std::string unit) {
  Result<Unit> parsed = parse_unit(unit);
  EXPECT_TRUE(parsed) << unit;
  return QuantityKind{std::move(name), std::move(unit), parsed ? parsed->dimension : Dimension{}, false};
}

// Sign rule and default value are left unset. The few symbols that need one get it after the
// relation is built.
SymbolSpec symbol(std::string name, std::string kind, std::string role, std::string desc) {
  SymbolSpec s;
  s.name = std::move(name);
  s.kind = std::move(kind);
  s.role = std::move(role);
  s.desc = std::move(desc);
  return s;
}

// The key serves as the name as well, so it is copied first and not moved.
Relation relation(std::string key, std::vector<SymbolSpec> symbols) {
  Relation r;
  r.key = key;
  r.name = key;
  r.symbols = std::move(symbols);
  return r;
}

// Each relation is there for a different rule: kinetic_energy for the plain case, velocity_time
// for two symbols of one kind, free_fall for a default value and an excluded situation, and work
// for required situations. Changing one shifts what the tests below expect.
Pack make_pack() {
  Pack p;
  p.model = "reader-test";
  // No relation here uses a temperature. The kind exists so that a stated 300 K can be recognised
  // and still find no symbol to go to.
  for (QuantityKind k : {kind("mass", "kg"), kind("speed", "m/s"), kind("energy", "J"), kind("length", "m"),
                         kind("time", "s"), kind("acceleration", "m/s^2"), kind("temperature", "K"),
                         kind("angle", "rad"), kind("force", "N")}) {
    p.kinds.emplace(k.name, k);
  }
  // A phrase stands for a kind and a role. "starting speed" has a label of its own but "final
  // speed" has none, so "final" can only be matched through a symbol's description.
  const std::vector<std::pair<std::string, PhraseLabel>> labels = {
      {"kinetic energy", {"energy", "kinetic"}}, {"speed", {"speed", "plain"}},  {"how far", {"length", "plain"}},
      {"mass", {"mass", "plain"}},               {"time", {"time", "plain"}},    {"acceleration", {"acceleration", "plain"}},
      {"starting speed", {"speed", "initial"}},  {"work", {"energy", "work"}},   {"height", {"length", "plain"}}};
  for (const auto& [phrase, label] : labels) p.labels.emplace(phrase, label);

  p.relations.push_back(relation("kinetic_energy", {symbol("K", "energy", "kinetic", "kinetic energy"),
                                                    symbol("m", "mass", "plain", "mass"),
                                                    symbol("v", "speed", "plain", "speed")}));
  // Both v and v0 are speeds, so the dimension alone cannot place a value or pick a target. Role
  // and description have to do it.
  p.relations.push_back(relation("velocity_time", {symbol("v", "speed", "final", "final speed"),
                                                   symbol("v0", "speed", "initial", "initial speed"),
                                                   symbol("a", "acceleration", "plain", "acceleration"),
                                                   symbol("t", "time", "plain", "elapsed time")}));
  Relation fall = relation("free_fall", {symbol("h", "length", "plain", "height fallen"),
                                         symbol("g", "acceleration", "gravity", "gravitational acceleration"),
                                         symbol("t", "time", "plain", "time of fall")});
  // The default is given up when the tag "non_earth" is raised, which the context phrase "moon"
  // does in the terms below.
  fall.symbols[1].default_value = SymbolDefault{9.80665, "m/s^2", std::nullopt, {"non_earth"}};
  fall.excludes = {"inclined"};
  p.relations.push_back(fall);
  Relation work = relation("work", {symbol("W", "energy", "work", "work done"), symbol("F", "force", "plain", "force"),
                                    symbol("d", "length", "plain", "displacement"),
                                    symbol("theta", "angle", "plain", "angle between force and displacement")});
  // The first tag is raised by a stated angle, through "kind_tags" below. Nothing in the terms
  // raises the second, so every reading of this relation keeps at least one doubt.
  work.requires_tags = {"oblique_force", "thrown_up"};
  p.relations.push_back(work);

  // Some entries are odd on purpose: the number 7 among the phrases and a kind the pack does not
  // have must not keep the rest from being read. The two "from rest" objects differ only in their
  // value, which shows which of them is used.
  Result<Json> terms = parse_json(R"({
    "unsupported": ["round trip", 7],
    "sign": ["decelerat", "slow"],
    "refine": ["travel"],
    "context": [{"phrase": "moon", "tag": "non_earth"}, {"phrase": "incline", "tag": "inclined"}],
    "kind_tags": {"angle": "oblique_force", "unknown_kind": "nothing"},
    "role_default_tags": ["inclined"],
    "implied": [{"phrase": "from rest", "kind": "speed", "role": "initial", "unit": "m/s", "value": 0},
                {"phrase": "from rest", "kind": "speed", "role": "initial", "unit": "m/s", "value": 5}]
  })");
  EXPECT_TRUE(terms) << terms.error();
  p.terms = terms ? std::move(terms).value() : Json();
  return p;
}

// One pack is built on first use and stays at one address. That matters because the relation table
// finds its facts by the pack it was read from, and a copy is not found there.
const Pack& test_pack() {
  static const Pack pack = make_pack();
  return pack;
}

// It is built from the same shared pack that the read helper passes along, so index and pack
// belong together.
const ReaderIndex& test_index() {
  static const ReaderIndex index = build_reader_index(test_pack());
  return index;
}

// Every entry of the index as a candidate, scored 10, 9, ...
std::vector<CapabilityScore> all_candidates(const ReaderIndex& index) {
  // Handing over all entries leaves the candidate search out of these tests. A relation without a
  // reading was therefore turned down by the reader, not missed earlier.
  std::vector<CapabilityScore> out;
  for (std::size_t i = 0; i < index.entries.size(); ++i) out.push_back({i, 10.0f - static_cast<float>(i)});
  return out;
}

FormulaReadings read(std::string_view question) {
  const std::vector<QuestionToken> tokens = tokenize_question(question);
  return read_formula_candidates(test_pack(), test_index(), tokens, all_candidates(test_index()));
}

// A copy, so that the readings of a temporary can be looked at.
std::optional<Reading> reading_of(const FormulaReadings& r, std::string_view key) {
  // An empty result means that the relation gave no reading at all, which is not the same as an
  // incomplete reading with needs or doubts.
  for (const Reading& reading : r.readings) {
    if (reading.key == key) return reading;
  }
  return std::nullopt;
}

// The order of the pairs matters when inputs are compared. The expected lists below follow the
// order of the relation's symbols, not the order in which the question states the values.
NamedInputs texts(std::vector<std::pair<std::string, std::string>> pairs) {
  NamedInputs out;
  for (auto& [name, value] : pairs) out.emplace_back(name, InputValue{value});
  return out;
}

TEST(FormulaReader, WorkedExampleIsComplete) {
  const FormulaReadings r = read("A 3 kg object moves at 4 m/s. What is its kinetic energy?");
  // All four relations were candidates, but only this one has the asked kinetic energy, so the
  // others must leave nothing behind.
  ASSERT_EQ(r.readings.size(), 1u);
  const Reading& k = r.readings.front();
  EXPECT_EQ(k.key, "kinetic_energy");
  EXPECT_EQ(k.target, "K");
  EXPECT_EQ(k.inputs, texts({{"m", "3 kg"}, {"v", "4 m/s"}}));
  EXPECT_TRUE(k.complete());
  // The first candidate has score 10, and the reading carries it on unchanged, with no bonus
  // added.
  EXPECT_EQ(k.score, 10.0f);
  EXPECT_EQ(k.bonus, 0.0f);
  EXPECT_TRUE(r.doubts.empty());
}

TEST(FormulaReader, AskedQuantityMustBeNamedByOneMeaning) {
  struct Row {
    const char* question;
    std::vector<std::string> asked_words;
    // Says whether the asked words lead to one label. "mass speed" holds two labels of different
    // kinds and so leads to none.
    bool labelled;
  };
  // The last row joins its words with a hyphen, and they must still be found as the two-word
  // phrase.
  const std::vector<Row> rows = {
      {"A 3 kg object moves at 4 m/s. What is it?", {"it"}, false},
      // "mass" and "speed": two one-word labels of different kinds.
      {"What is the mass speed?", {"mass", "speed"}, false},
      {"How far does it go?", {"how", "far"}, true},
      {"Find the starting-speed.", {"starting", "speed"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const std::vector<QuestionToken> tokens = tokenize_question(row.question);
    const FormulaQuestion q = read_formula_question(test_pack(), tokens);
    EXPECT_EQ(q.asked_words, row.asked_words);
    EXPECT_EQ(q.label.has_value(), row.labelled);
    const FormulaReadings r = read(row.question);
    if (!row.labelled) {
      // Without a label no relation is tried, so the doubt stands with the question as a whole and
      // not with a reading.
      EXPECT_TRUE(r.readings.empty());
      EXPECT_EQ(r.doubts, std::vector<std::string>{"the asked quantity is not named"});
    }
  }
  // The longer phrase wins over the shorter one it contains.
  const std::vector<QuestionToken> tokens = tokenize_question("What is the starting speed?");
  const FormulaQuestion q = read_formula_question(test_pack(), tokens);
  ASSERT_TRUE(q.label);
  EXPECT_EQ(q.label->role, "initial");
  // Both asked words belong to the phrase that was found, so no word is left over that could raise
  // a doubt.
  EXPECT_TRUE(q.leftover.empty());
}

TEST(FormulaReader, PlainLabelPicksTheSymbolItsWordsDescribe) {
  // "speed" matches both v and v0; only "final" tells them apart.
  EXPECT_EQ(reading_of(read("A cart accelerates at 2 m/s^2 for 3 s. What is the speed?"), "velocity_time"), std::nullopt);
  // The added "final" occurs in the description of v and not in that of v0, which settles the
  // target. The 1 m/s then goes to v0, and v itself is not among the inputs because it is asked
  // for.
  const FormulaReadings r = read("A cart starts at 1 m/s and accelerates at 2 m/s^2 for 3 s. What is the final speed?");
  const std::optional<Reading> v = reading_of(r, "velocity_time");
  ASSERT_NE(v, std::nullopt);
  EXPECT_EQ(v->target, "v");
  EXPECT_EQ(v->inputs, texts({{"v0", "1 m/s"}, {"a", "2 m/s^2"}, {"t", "3 s"}}));
  EXPECT_TRUE(v->complete()) << ::testing::PrintToString(v->doubts);
}

TEST(FormulaReader, StatedValuesArePlacedOnlyWithoutRivals) {
  // A temperature fits no symbol of the relation.
  EXPECT_EQ(reading_of(read("A 3 kg ball at 300 K moves at 4 m/s. What is its kinetic energy?"), "kinetic_energy"), std::nullopt);
  // Two speeds and nothing around them that names either symbol.
  EXPECT_EQ(reading_of(read("In 2 s a cart goes 3 m/s, 5 m/s. What is its acceleration?"), "velocity_time"), std::nullopt);
  const FormulaReadings r =
      read("A cart changes from an initial speed of 3 m/s to a final speed of 5 m/s in 2 s. What is its acceleration?");
  const std::optional<Reading> a = reading_of(r, "velocity_time");
  ASSERT_NE(a, std::nullopt);
  // The question states 3 m/s first, yet v comes first here with 5 m/s. Each value went to the
  // symbol its nearby words name, and the list follows the relation.
  EXPECT_EQ(a->inputs, texts({{"v", "5 m/s"}, {"v0", "3 m/s"}, {"t", "2 s"}}));
}

TEST(FormulaReader, ImpliedValuesDefaultsAndNeeds) {
  // The first implied object wins; a stated value wins over an implied one.
  const std::optional<Reading> v = reading_of(read("A cart accelerates from rest at 2 m/s^2 for 3 s. What is the final speed?"), "velocity_time");
  ASSERT_NE(v, std::nullopt);
  // The implied value becomes text with its unit, like a stated one, and the number 0 is written
  // "0.0".
  EXPECT_EQ(v->inputs, texts({{"v0", "0.0 m/s"}, {"a", "2 m/s^2"}, {"t", "3 s"}}));

  const std::optional<Reading> earth = reading_of(read("A stone falls for 2 s. How far does it fall?"), "free_fall");
  ASSERT_NE(earth, std::nullopt);
  EXPECT_EQ(earth->target, "h");
  // The default covers g, so the reading needs nothing although the question never mentions
  // gravity.
  EXPECT_TRUE(earth->needs.empty());
  const std::optional<Reading> moon = reading_of(read("A stone falls for 2 s on the Moon. How far does it fall?"), "free_fall");
  ASSERT_NE(moon, std::nullopt);
  // "Moon" raises the tag that cancels the default. Now g has neither a stated nor a usable
  // default value, so it has to be asked for.
  EXPECT_EQ(moon->needs, std::vector<std::string>{"g"});

  const std::optional<Reading> k = reading_of(read("What is the kinetic energy of a 3 kg ball?"), "kinetic_energy");
  ASSERT_NE(k, std::nullopt);
  // Unlike a value that cannot be placed, a missing value keeps the reading. It is returned as
  // incomplete and names the symbol it lacks.
  EXPECT_EQ(k->needs, std::vector<std::string>{"v"});
  EXPECT_FALSE(k->complete());
}

// A particle's implied charge holds with its sign for a signed symbol and as its size for a
// magnitude; an implied object without "signed" holds for both.
TEST(FormulaReader, ImpliedChargeFollowsTheSymbolsSignRule) {
  // The shared pack has no charges, so this test builds its own and keeps it local. Changes made
  // here do not reach the other tests.
  Pack pack;
  for (QuantityKind k : {kind("charge", "C"), kind("force", "N"), kind("electric_field", "N/C"), kind("length", "m"),
                         kind("magnetic_field", "T")}) {
    pack.kinds.emplace(k.name, k);
  }
  pack.labels.emplace("electric force", PhraseLabel{"force", "electric"});
  pack.labels.emplace("radius", PhraseLabel{"length", "radius"});
  Relation force = relation("force_in_field", {symbol("F", "force", "electric", "electric force"),
                                               symbol("q", "charge", "plain", "charge in the field"),
                                               symbol("E", "electric_field", "plain", "field strength")});
  Relation circle = relation("circle_in_field", {symbol("r", "length", "radius", "radius of the circle"),
                                                 symbol("q", "charge", "plain", "size of the charge"),
                                                 symbol("B", "magnetic_field", "plain", "field strength")});
  // This marks q of the circle relation as a magnitude, while q of the force relation stays
  // signed. The index picks out the symbol by position, so q has to remain second in the list
  // above.
  circle.symbols[1].sign = "positive";
  pack.relations = {force, circle};
  // The electron has one object for each sign rule, so the right one depends on the symbol. The
  // proton has a single object without "signed" and serves both relations.
  Result<Json> terms = parse_json(R"({"implied": [
    {"phrase": "electron", "kind": "charge", "role": "plain", "unit": "C", "value": -1.602176634e-19, "signed": true},
    {"phrase": "electron", "kind": "charge", "role": "plain", "unit": "C", "value": 1.602176634e-19, "signed": false},
    {"phrase": "proton", "kind": "charge", "role": "plain", "unit": "C", "value": 1.602176634e-19},
    {"phrase": "muon", "kind": "charge", "role": "plain", "unit": "C", "value": -1.883e-28, "signed": "yes"}]})");
  ASSERT_TRUE(terms) << terms.error();
  pack.terms = std::move(terms).value();
  // The index is built last because it is made from the pack, whose relations, labels and terms
  // have to be in place by then.
  const ReaderIndex index = build_reader_index(pack);

  struct Row {
    const char* question;
    const char* key;
    const char* charge;  // the value placed on q
  };
  const Row rows[] = {
      {"What is the electric force on an electron in a field of 2000 N/C?", "force_in_field", "-1.602176634e-19 C"},
      {"An electron moves in a field of 0.5 T. What is the radius?", "circle_in_field", "1.602176634e-19 C"},
      {"What is the electric force on a proton in a field of 2000 N/C?", "force_in_field", "1.602176634e-19 C"},
      {"A proton moves in a field of 0.5 T. What is the radius?", "circle_in_field", "1.602176634e-19 C"},
      // A "signed" member that is not a boolean does not restrict the object.
      {"A muon moves in a field of 0.5 T. What is the radius?", "circle_in_field", "-1.883e-28 C"},
      // A stated charge wins over the implied one.
      {"What is the electric force on an electron of charge -1.6e-19 C in a field of 2000 N/C?", "force_in_field",
       "-1.6e-19 C"},
  };
  for (const Row& row : rows) {
    const std::vector<QuestionToken> tokens = tokenize_question(row.question);
    const std::optional<Reading> r = reading_of(read_formula_candidates(pack, index, tokens, all_candidates(index)), row.key);
    ASSERT_NE(r, std::nullopt) << row.question;
    // The charge is looked up by name, as the test is about its value and not its place among the
    // inputs.
    const auto q = std::find_if(r->inputs.begin(), r->inputs.end(), [](const auto& input) { return input.first == "q"; });
    ASSERT_NE(q, r->inputs.end()) << row.question;
    // The text is compared exactly, so an implied number has to be written with all its digits,
    // and a stated one just as the question has it.
    EXPECT_EQ(q->second, InputValue{std::string(row.charge)}) << row.question;
  }
}

TEST(FormulaReader, Situations) {
  // Stated angle raises oblique_force; thrown_up stays missing.
  const std::optional<Reading> w = reading_of(read("A 10 N force at 0.5 rad pulls a box 3 m. How much work is done?"), "work");
  ASSERT_NE(w, std::nullopt);
  // The 0.5 rad goes to theta, an angle, and that kind raises "oblique_force", so only the other
  // required tag is left. The doubt writes the tag with a space for its underscore.
  EXPECT_EQ(w->doubts, std::vector<std::string>{"the situation 'thrown up' is not stated"});
  const std::optional<Reading> w2 = reading_of(read("A 10 N force pulls a box 3 m. How much work is done?"), "work");
  ASSERT_NE(w2, std::nullopt);
  // With no angle stated neither tag is raised. The doubts then follow the order in which the
  // relation lists its tags.
  EXPECT_EQ(w2->doubts, (std::vector<std::string>{"the situation 'oblique force' is not stated",
                                                  "the situation 'thrown up' is not stated"}));
  // An excluded situation gives no reading; its role-default tag doubts every reading.
  const FormulaReadings r = read("A ball rolls down an incline for 2 s. How far does it go?");
  EXPECT_EQ(reading_of(r, "free_fall"), std::nullopt);
  // "incline" raises a tag that does two things: free_fall excludes it, and it is also among the
  // "role_default_tags". The second gives a doubt for the question as a whole, which is there even
  // when the relation gives no reading.
  EXPECT_EQ(r.doubts, std::vector<std::string>{"the wording sets which state a stated quantity belongs to"});
}

TEST(FormulaReader, WordingDoubts) {
  struct Row {
    const char* question;
    std::vector<std::string> doubts;
  };
  // A doubt quotes the phrase from the terms and not the word in the question: "travels" is
  // reported as 'travel' and "decelerates" as 'decelerat'. "slowly" gives none, since the short
  // phrase "slow" has to be a word by itself.
  const std::vector<Row> rows = {
      {"A 3 kg ball travels at 4 m/s. What is its kinetic energy?", {"the wording 'travel' is not read by this reader"}},
      {"A 3 kg ball decelerates at 4 m/s. What is its kinetic energy?", {"the wording 'decelerat' is not read by this reader"}},
      // Short one-word phrases match whole words only.
      {"A 3 kg ball slowly moves at 4 m/s. What is its kinetic energy?", {}},
      {"A 3 kg ball on a round trip at 4 m/s. What is its kinetic energy?",
       {"the wording 'round trip' is not read by this reader"}},
      {"Balls of (1, 2) kg move at 4 m/s. What is their kinetic energy?", {"a list of values"}},
      {"A 3 kg ball moves at 4 m/s. What is its maximum kinetic energy?", {"the asked 'maximum' is not part of kinetic energy"}},
      // A data-set noun is no foreign word.
      {"A 3 kg ball moves at 4 m/s. What is its sample kinetic energy?", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.question);
    const FormulaReadings r = read(row.question);
    const std::optional<Reading> k = reading_of(r, "kinetic_energy");
    ASSERT_NE(k, std::nullopt);
    // The whole list is compared, so a second doubt that slips in fails the row just as a missing
    // one does.
    EXPECT_EQ(k->doubts, row.doubts);
    EXPECT_EQ(k->complete(), row.doubts.empty());
  }
}

TEST(FormulaReader, OnlyTheFirstFortyCandidatesAreRead) {
  // Only the kinds and labels are taken over, not the terms, so no wording in the question can
  // raise a doubt from them.
  Pack pack;
  pack.kinds = test_pack().kinds;
  pack.labels = test_pack().labels;
  for (int i = 0; i < 45; ++i) {
    Relation r = test_pack().relations.front();
    // Starting at 100 keeps all keys at three digits, so their order as text is also their order
    // as numbers.
    r.key = "ke_" + std::to_string(100 + i);
    pack.relations.push_back(std::move(r));
  }
  const ReaderIndex index = build_reader_index(pack);
  std::vector<CapabilityScore> candidates = all_candidates(index);
  // The position lies past the end of the index and must be skipped without being looked up.
  // Placed first, it still uses up one of the forty places.
  candidates.insert(candidates.begin(), CapabilityScore{index.entries.size() + 5, 99.0f});  // names no entry
  const std::vector<QuestionToken> tokens = tokenize_question("A 3 kg ball moves at 4 m/s. What is its kinetic energy?");
  const FormulaReadings r = read_formula_candidates(pack, index, tokens, candidates);
  // One of the forty candidates names no entry, which leaves 39 readings: i = 0 to 38, or ke_100
  // to ke_138.
  ASSERT_EQ(r.readings.size(), 39u);
  EXPECT_EQ(r.readings.front().key, "ke_100");
  EXPECT_EQ(r.readings.back().key, "ke_138");
}

// What the index reads of each relation once is what the reader would read of it each time; a
// pack the index's table was not read from (a copy, at another address) reads the same.
TEST(FormulaReader, RelationsReadOnceAreReadAsTheyStand) {
  const Pack& pack = test_pack();
  const ReaderIndex& index = test_index();
  const RelationTable& table = relation_table(pack, index);
  for (const Relation& r : pack.relations) {
    SCOPED_TRACE(r.key);
    const RelationFacts* facts = table.find(pack, r);
    ASSERT_NE(facts, nullptr);
    // The facts must refer to the pack's own relation, not to a copy of it, so addresses are
    // compared here.
    EXPECT_EQ(facts->relation, &r);
    ASSERT_EQ(facts->symbols.size(), r.symbols.size());
    for (const SymbolSpec& s : r.symbols) {
      const SymbolFacts& f = facts->of(s);
      // The dimension is a pointer into the pack's kinds, so these facts are of use only while
      // that pack is alive and unchanged.
      EXPECT_EQ(f.dimension, &pack.kind(s.kind)->dim) << s.name;
      for (const std::string& w : f.desc_words) EXPECT_TRUE(f.slot_words.contains(w) && f.target_words.contains(w)) << w;
    }
  }
  // This is v0, the second symbol of velocity_time. It is a good example because its label
  // "starting speed" and its description "initial speed" use different words.
  const SymbolFacts& v0 = table.find(pack, pack.relations[1])->of(pack.relations[1].symbols[1]);
  EXPECT_TRUE(v0.slot_words.contains("starting"));  // the words of the labels of its kind and role
  // Label words help to place a stated value but not to pick the asked symbol. Only the slot words
  // may therefore contain "starting".
  EXPECT_FALSE(v0.target_words.contains("starting"));
  EXPECT_TRUE(v0.target_words.contains("initial"));
  EXPECT_EQ(v0.desc_phrase, (std::vector<std::string>{"initial", "speed"}));
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    EXPECT_EQ(table.entry_relation(pack, index, i), find_by_key(pack.relations, index.entries[i].key));
  }
  // A position one past the last entry gives null, so a candidate that names no entry can be
  // skipped.
  EXPECT_EQ(table.entry_relation(pack, index, index.entries.size()), nullptr);

  // The copy has the same content at another address. The table must not hand out facts that point
  // into the first pack, so find gives null, while entry_relation returns the copy's own relation.
  const Pack copy = pack;
  EXPECT_EQ(table.find(copy, copy.relations.front()), nullptr);
  EXPECT_EQ(table.entry_relation(copy, index, 0), &copy.relations.front());
  for (const char* question : {"A 3 kg object moves at 4 m/s. What is its kinetic energy?",
                               "A stone falls from rest for 2 s on the moon. How far does it fall?",
                               "A car at 5 m/s speeds up at 2 m/s^2 for 3 s. What is its speed?"}) {
    SCOPED_TRACE(question);
    const std::vector<QuestionToken> tokens = tokenize_question(question);
    const FormulaReadings own = read_formula_candidates(pack, index, tokens, all_candidates(index));
    // The index still belongs to the first pack, so the copy has to be read without the stored
    // facts. Both ways must come to the same readings.
    const FormulaReadings copied = read_formula_candidates(copy, index, tokens, all_candidates(index));
    EXPECT_EQ(copied.doubts, own.doubts);
    // The loop uses one index for both lists, so their lengths have to agree before it starts.
    ASSERT_EQ(copied.readings.size(), own.readings.size());
    for (std::size_t i = 0; i < own.readings.size(); ++i) {
      EXPECT_EQ(reading_debug_line(copied.readings[i]), reading_debug_line(own.readings[i]));
      EXPECT_EQ(copied.readings[i].inputs, own.readings[i].inputs);
      EXPECT_EQ(copied.readings[i].notes, own.readings[i].notes);
    }
  }
}

}}  // namespace
}  // namespace velk
