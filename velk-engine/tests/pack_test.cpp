/*
 * Checks that load_pack turns a JSON document into relations, procedures, kinds and labels, and
 * that it refuses bad documents with fixed messages. The first group runs against whole documents:
 * PackContent loads one in SetUp and hands the test a filled pack_. Expressions are checked by
 * value, at numbers known to satisfy the equation, and by the symbol slots in their trees. The
 * second group uses small documents, some built with solved and relation_doc, to show how missing,
 * null or wrongly typed members are treated.
 */
#include "velk/pack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "velk/expr.h"
#include "velk/fault.h"
#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

const std::string kSourceDir = CORVEL_SOURCE_DIR;

// No value means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps line endings as they are in the file.
std::optional<std::string> read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A load error is recorded as a failure and an empty Pack is returned, so the caller goes on. That
// is why a looked-up pointer is asserted before it is used.
Pack load_ok(std::string_view document) {
  Result<Pack> pack = load_pack(document);
  EXPECT_TRUE(pack.ok()) << (pack ? "" : pack.error());
  return pack ? std::move(pack).value() : Pack{};
}

// Evaluation is complex, but just the real part is returned. After a failure the result is NaN,
// which equals nothing, so the caller's comparison fails as well.
double eval_at(const Expr& e, const SymbolValues& values) {
  Result<Complex> z = eval_complex(e, values);
  EXPECT_TRUE(z.ok()) << (z ? "" : z.error());
  return z ? z->re : std::nan("");
}

// An empty list sums to 0, and one term that fails turns the whole sum into NaN.
double sum_at(const std::vector<Expr>& terms, const SymbolValues& values) {
  double sum = 0;
  for (const Expr& term : terms) sum += eval_at(term, values);
  return sum;
}

// ---- the documents the engine is tested on: the fixture and, once it exists, the real pack ----

struct PackDocument {
  // Becomes the last part of the test name, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* label;
  // Appended to kSourceDir as it stands, hence the leading slash.
  const char* path;
};

class PackContent : public ::testing::TestWithParam<PackDocument> {
 protected:
  void SetUp() override {
    std::optional<std::string> text = read_text(kSourceDir + GetParam().path);
    // An absent or blank document skips the test instead of failing it. Skipping in SetUp also
    // keeps the test body from running on an empty pack_.
    if (!text || text->find_first_not_of(" \t\r\n") == std::string::npos) GTEST_SKIP() << "no document yet";
    pack_ = load_ok(*text);
  }
  Pack pack_;
};

TEST_P(PackContent, UniformMotionLoadsAsDocumented) {
  const Relation* r = pack_.relation("uniform_motion");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name, "Motion at constant velocity");
  EXPECT_EQ(r->family, "kinematics");
  EXPECT_EQ(r->equation, "d = v*t");
  EXPECT_EQ(r->lhs, "d");
  EXPECT_TRUE(r->dimensions_consistent);
  EXPECT_EQ(r->assumptions, std::vector<std::string>{"constant velocity"});
  EXPECT_TRUE(r->requires_tags.empty());
  EXPECT_EQ(r->excludes, (std::vector<std::string>{"accelerated", "pendulum", "shm"}));

  struct Row {
    const char *name, *kind, *role, *sign, *desc;
  };
  const Row rows[] = {
      {"d", "length", "distance", "any", "distance travelled"},
      {"v", "speed", "plain", "any", "constant speed"},
      {"t", "time", "plain", "nonnegative", "elapsed time"},
  };
  ASSERT_EQ(r->symbols.size(), 3u);
  // The order counts as well as the content, since trees refer to symbols by their position in
  // this list.
  for (std::size_t i = 0; i < 3; ++i) {
    const SymbolSpec& s = r->symbols[i];
    EXPECT_EQ(s.name, rows[i].name);
    EXPECT_EQ(s.kind, rows[i].kind) << s.name;
    EXPECT_EQ(s.role, rows[i].role) << s.name;
    EXPECT_EQ(s.sign, rows[i].sign) << s.name;
    EXPECT_EQ(s.desc, rows[i].desc) << s.name;
    EXPECT_FALSE(s.default_value) << s.name;
    EXPECT_NE(pack_.kind(s.kind), nullptr) << s.kind;
  }
  // The lookup returns a pointer into the symbols vector, not to a copy; expect_slots relies on
  // this to work out an index.
  EXPECT_EQ(r->symbol("t"), &r->symbols[2]);
  EXPECT_EQ(r->symbol("x"), nullptr);

  // The trees are read right when each solved form gives back the value it solves for.
  const SymbolValues at{{"d", 180.0}, {"v", 15.0}, {"t", 12.0}};
  ASSERT_EQ(r->forms.size(), 3u);
  // With d = 180, v = 15 and t = 12 the equation holds, so the form for t must give 180 / 15 = 12.
  // The separate list of terms must add up to the same value as the single form.
  for (const auto& [symbol, forms] : r->forms) {
    ASSERT_FALSE(forms.empty()) << symbol;
    EXPECT_DOUBLE_EQ(eval_at(forms[0].form, at), at.at(symbol)) << symbol;
    EXPECT_DOUBLE_EQ(sum_at(forms[0].terms, at), at.at(symbol)) << symbol;
  }
  // Both residual lists must cancel at values that satisfy the equation; the tolerance leaves room
  // for rounding.
  EXPECT_NEAR(sum_at(r->residual_terms, at), 0.0, 1e-12);
  EXPECT_NEAR(sum_at(r->residual_bounded, at), 0.0, 1e-12);
}

// Every symbol of the trees the solver evaluates carries its place in the relation's symbol list.
void expect_slots(const Expr& e, const Relation& r) {
  if (const auto* symbol = std::get_if<Expr::Symbol>(&e.node)) {
    const SymbolSpec* spec = r.symbol(symbol->name);
    // spec points into r.symbols, so the subtraction gives its index: with symbols d, v, t the
    // slot of t is 2. A name outside the list must carry kNoSlot.
    const auto slot = spec ? static_cast<std::uint32_t>(spec - r.symbols.data()) : Expr::kNoSlot;
    EXPECT_EQ(symbol->slot, slot) << r.key << ": " << symbol->name;
    return;
  }
  // Descends into whichever child lists the node type has; the requires tests drop the loops that
  // would not compile for it. A node with none of the four ends the recursion, so a new node type
  // that holds children under another name needs a line of its own here.
  std::visit(
      [&](const auto& node) {
        if constexpr (requires { node.terms; }) for (const Expr& c : node.terms) expect_slots(c, r);
        if constexpr (requires { node.factors; }) for (const Expr& c : node.factors) expect_slots(c, r);
        if constexpr (requires { node.operands; }) for (const Expr& c : node.operands) expect_slots(c, r);
        if constexpr (requires { node.args; }) for (const Expr& c : node.args) expect_slots(c, r);
      },
      e.node);
}

TEST_P(PackContent, RelationTreesCarryTheirSymbolSlots) {
  // Walks each form's main tree, its alt when present and its variants, then the relation's two
  // residual lists. Slots are judged against the symbols of the relation that owns the tree, as
  // the same name can have another index elsewhere.
  for (const Relation& r : pack_.relations) {
    for (const auto& [target, forms] : r.forms) {
      for (const SolvedForm& form : forms) {
        expect_slots(form.form, r);
        if (form.alt) expect_slots(*form.alt, r);
        for (const Expr& e : form.variants) expect_slots(e, r);
      }
    }
    for (const Expr& e : r.residual_terms) expect_slots(e, r);
    for (const Expr& e : r.residual_bounded) expect_slots(e, r);
  }
}

TEST_P(PackContent, WeightCarriesStandardGravity) {
  const Relation* r = pack_.relation("weight");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->equation, "W = m*g");
  const SymbolSpec* g = r->symbol("g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, "acceleration");
  EXPECT_EQ(g->role, "gravity");
  ASSERT_TRUE(g->default_value);
  // Compared exactly: the decimal text in the document must read to the same double as this
  // literal.
  EXPECT_EQ(g->default_value->value, 9.80665);
  EXPECT_EQ(g->default_value->unit, "m/s^2");
  EXPECT_EQ(g->default_value->assumption, "standard gravity g = 9.80665 m/s^2 near Earth's surface");
  EXPECT_EQ(g->default_value->unless, std::vector<std::string>{"non_earth"});
  ASSERT_NE(pack_.kind("acceleration"), nullptr);
  EXPECT_EQ(pack_.kind("acceleration")->unit, "m/s^2");
}

TEST_P(PackContent, ProceduresLoadWithTheirExpressions) {
  const Procedure* resistors = pack_.procedure("two_resistors_series_parallel");
  ASSERT_NE(resistors, nullptr);
  EXPECT_EQ(resistors->topic, "circuits");
  EXPECT_EQ(resistors->primary, "rs");
  ASSERT_EQ(resistors->inputs.size(), 2u);
  EXPECT_EQ(resistors->inputs[1].symbol, "r2");
  EXPECT_EQ(resistors->inputs[1].kind, "resistance");
  EXPECT_TRUE(resistors->inputs[1].required);
  EXPECT_FALSE(resistors->inputs[1].min);
  ASSERT_EQ(resistors->outputs.size(), 2u);
  // Holds the outputs as well as the inputs, so that the equations below can be evaluated too. 6
  // and 3 in series give 9, and in parallel 6 * 3 / 9 = 2.
  const SymbolValues r{{"r1", 6.0}, {"r2", 3.0}, {"rs", 9.0}, {"rp", 2.0}};
  EXPECT_EQ(resistors->outputs[0].symbol, "rs");
  EXPECT_DOUBLE_EQ(eval_at(*resistors->outputs[0].expr, r), 9.0);
  EXPECT_EQ(resistors->outputs[1].symbol, "rp");
  EXPECT_DOUBLE_EQ(eval_at(*resistors->outputs[1].expr, r), 2.0);
  ASSERT_EQ(resistors->conditions.size(), 2u);
  EXPECT_EQ(resistors->conditions[0].text, "r1 > 0");
  EXPECT_EQ(resistors->conditions[0].op, ">");
  // A condition carries an expression beside its text; the one in the second condition comes to 3,
  // the value of r2.
  EXPECT_EQ(eval_at(resistors->conditions[1].diff, r), 3.0);
  ASSERT_EQ(resistors->equations.size(), 2u);
  // The equations are checked by value, not by shape: both sides must agree at numbers that solve
  // the problem.
  for (const ProcedureEquation& eq : resistors->equations) EXPECT_DOUBLE_EQ(eval_at(eq.lhs, r), eval_at(eq.rhs, r));
  EXPECT_FALSE(resistors->native);

  const Procedure* motion = pack_.procedure("uniform_acceleration_state");
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->topic, "kinematics");
  EXPECT_EQ(motion->primary, "v");
  EXPECT_EQ(motion->structured_example, "solve('uniform_acceleration_state', u='4 m/s', a='2 m/s^2', t='5 s')");
  ASSERT_EQ(motion->inputs.size(), 3u);
  EXPECT_EQ(motion->inputs[2].kind, "time");
  ASSERT_EQ(motion->outputs.size(), 2u);
  // From u = 4, a = 2 and t = 5 follow v = 4 + 2 * 5 = 14 and s = 4 * 5 + 2 * 25 / 2 = 45.
  const SymbolValues m{{"u", 4.0}, {"a", 2.0}, {"t", 5.0}, {"v", 14.0}, {"s", 45.0}};
  EXPECT_EQ(motion->outputs[1].symbol, "s");
  EXPECT_EQ(motion->outputs[1].kind, "length");
  EXPECT_DOUBLE_EQ(eval_at(*motion->outputs[1].expr, m), 45.0);
  ASSERT_EQ(motion->conditions.size(), 1u);
  EXPECT_EQ(motion->conditions[0].op, ">=");
  for (const ProcedureEquation& eq : motion->equations) EXPECT_DOUBLE_EQ(eval_at(eq.lhs, m), eval_at(eq.rhs, m));
  // Relations and procedures are looked up separately: a key of one is not found through the
  // other.
  EXPECT_EQ(pack_.procedure("uniform_motion"), nullptr);
  EXPECT_EQ(pack_.relation("uniform_acceleration_state"), nullptr);
}

TEST_P(PackContent, TopLevelMembers) {
  EXPECT_EQ(pack_.model, "corvel");
  EXPECT_EQ(pack_.distribution, "corvel-telmor");
  EXPECT_EQ(pack_.version, "1.5.0");
  EXPECT_TRUE(pack_.terms.is_object());
  EXPECT_FALSE(pack_.forms.empty());
  ASSERT_EQ(pack_.labels.count("acceleration due to gravity"), 1u);
  EXPECT_EQ(pack_.labels.at("acceleration due to gravity").kind, "acceleration");
  EXPECT_EQ(pack_.labels.at("acceleration due to gravity").role, "gravity");
  // Loading a document leaves the hook unset.
  EXPECT_FALSE(static_cast<bool>(pack_.native_hook));
  const QuantityKind* difference = pack_.kind("temperature_difference");
  ASSERT_NE(difference, nullptr);
  EXPECT_TRUE(difference->difference);
  // Exponents are fractions, so a plain 1 is held as 1/1.
  EXPECT_EQ(difference->dim.exponents[kTemperature], (Rational{1, 1}));
}

// Runs the PackContent tests once per document, with the label as suffix, as in
// Pack/PackContent.TopLevelMembers/fixture.
INSTANTIATE_TEST_SUITE_P(Pack, PackContent,
                         ::testing::Values(PackDocument{"fixture", "/velk-engine/tests/data/packs/basic.json"},
                                           PackDocument{"compiled_in", "/corvel/src/model_pack.json"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- documents made for one case -------------------------------------------------------------

std::string solved(std::string_view members) {
  return R"({"form": {"s": "x"}, "terms": [], "bounded_terms": [])" + std::string(members) + "}";
}

// A document with one relation of one symbol x, whose data and solved forms are spliced in.
std::string relation_doc(std::string_view symbol = "{}", std::string_view x_forms = "") {
  // x_forms is the JSON for the whole list of x, brackets included, so a test can also pass an
  // object or a list holding a bare number. Left empty, it becomes a list with one minimal solved
  // form.
  const std::string forms = x_forms.empty() ? "[" + solved("") + "]" : std::string(x_forms);
  return R"({"kinds": {}, "relations": [{"key": "r", "order": ["x"], "symbols": {"x": )" + std::string(symbol) +
         R"(}, "forms": {"x": )" + forms + R"(}, "residual_terms": [], "residual_bounded": []}]})";
}

TEST(PackLoad, FailuresAreReportedWordForWord) {
  struct Row {
    std::string document;
    const char* message;
  };
  // Loading stops at the first fault, so a row may leave out what is read after the part it tests.
  // One row shows the order: a bad symbol in residual_terms is reported although residual_bounded
  // is missing too. A default object without a usable value is an error, and number text must be a
  // number in full, so 9.81 m/s^2 is refused. Conditions and equations cannot do without their
  // expressions.
  const Row rows[] = {
      {R"({"relations": []})", "no kinds"},
      {R"({"kinds": [], "relations": []})", "no kinds"},
      {R"({"kinds": {}})", "no relations"},
      {R"({"kinds": {}, "relations": {}})", "no relations"},
      {R"({"kinds": {"speed": {"dim": ["0", "x"]}}, "relations": []})", "bad dimension of speed"},
      {R"({"kinds": {}, "relations": [{"key": "r"}]})", "no symbols"},
      {R"({"kinds": {}, "relations": [{"symbols": [], "order": []}]})", "no symbols"},
      {relation_doc(R"({"default": {"value": true}})"), "r: bad default"},
      {relation_doc(R"({"default": {"value": null}})"), "r: bad default"},
      {relation_doc(R"({"default": {"unit": "m"}})"), "r: bad default"},
      {relation_doc(R"({"default": {"value": [1]}})"), "r: bad default"},
      {relation_doc(R"({"default": {"value": "  "}})"), "cannot parse float from empty string"},
      {relation_doc(R"({"default": {"value": "9.81 m/s^2"}})"), "invalid float literal"},
      {relation_doc(R"({"default": {"value": "1e"}})"), "invalid float literal"},
      {R"({"kinds": {}, "relations": [{"symbols": {}}]})", "no forms"},
      {relation_doc("{}", "{}"), "bad forms"},
      {relation_doc("{}", R"([{"terms": [], "bounded_terms": []}])"), "an expression node must be an object"},
      {relation_doc("{}", "[5]"), "an expression node must be an object"},
      {relation_doc("{}", R"([{"form": {"s": "x"}, "bounded_terms": []}])"), "expected a list"},
      {relation_doc("{}", R"([{"form": {"s": "x"}, "terms": []}])"), "expected a list"},
      {relation_doc("{}", R"([{"form": {"s": "x"}, "terms": {}, "bounded_terms": []}])"), "expected a list"},
      {relation_doc("{}", "[" + solved(R"(, "alt": {"k": "tau"})") + "]"), "unknown constant tau"},
      {relation_doc("{}", "[" + solved(R"(, "variants": [{"n": "1"}])") + "]"), "bad number"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {}, "residual_bounded": []}]})", "expected a list"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {}, "residual_terms": [{"s": 1}]}]})", "bad symbol"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {}, "residual_terms": []}]})", "expected a list"},
      {R"({"kinds": {}, "relations": [], "procedures": [{"outputs": [{"expr": 2}]}]})",
       "an expression node must be an object"},
      {R"({"kinds": {}, "relations": [], "procedures": [{"conditions": [{"text": "t >= 0"}]}]})",
       "an expression node must be an object"},
      {R"({"kinds": {}, "relations": [], "procedures": [{"equations": [{"lhs": {"s": "v"}}]}]})",
       "an expression node must be an object"},
      {R"({"kinds": {}, "relations": [], "procedures": [{"equations": [7]}]})", "an expression node must be an object"},
  };
  for (const Row& row : rows) {
    Result<Pack> pack = load_pack(row.document);
    ASSERT_FALSE(pack.ok()) << row.document;
    EXPECT_EQ(pack.error(), row.message) << row.document;
  }
}

TEST(PackLoad, NotJsonFailsWithThePosition) {
  Result<Pack> pack = load_pack("{\"kinds\": {}\n  \"relations\": []}");
  ASSERT_FALSE(pack.ok());
  EXPECT_NE(pack.error().find(" at line 2 column "), std::string::npos) << pack.error();
}

// An order entry without a symbol is thrown as ProgramFault, not returned in the Result like the
// failures above, so the call needs a try block.
TEST(PackLoad, OrderNamingAMissingSymbolIsAProgramFault) {
  const std::string document =
      R"({"kinds": {}, "relations": [{"key": "r", "order": ["x", "y"], "symbols": {"x": {}}, "forms": {}}]})";
  try {
    (void)load_pack(document);
    // Reached only if load_pack returns normally, whether with a pack or with an error.
    FAIL() << "no fault";
  } catch (const ProgramFault& fault) {
    EXPECT_STREQ(fault.what(), "no entry found for key");
  }
}

// kinds and relations are required even when empty, while the other members may be missing. An
// unknown member is ignored, a forms value that is not a list counts as empty, and absent terms
// are null.
TEST(PackLoad, EmptyDocumentGivesEmptyPack) {
  const Pack pack = load_ok(R"({"kinds": {}, "relations": [], "skipped": 5, "forms": 3})");
  EXPECT_TRUE(pack.kinds.empty());
  EXPECT_TRUE(pack.relations.empty());
  EXPECT_TRUE(pack.procedures.empty());
  EXPECT_TRUE(pack.forms.empty());
  EXPECT_TRUE(pack.labels.empty());
  EXPECT_TRUE(pack.terms.is_null());
  EXPECT_EQ(pack.model, "");
}

TEST(PackLoad, KindDimensions) {
  // dim is read by position, and slots past its end are 0. A wrongly typed entry such as 5 or null
  // also counts as 0. Entries after the tenth are not read, so the x at the end of nine passes,
  // while an x in the second slot fails the load. A kind that is not an object, like plain, loads
  // with defaults.
  const Pack pack = load_ok(R"({"relations": [], "kinds": {
      "length": {"dim": ["0", "1"], "unit": "m", "difference": 1},
      "root_mass": {"dim": ["1/2"]},
      "nine": {"dim": ["0", 5, "0", null, "0", "0", "0", "0", "0", "-2", "x"]},
      "plain": 4}})");
  const Rational zero{0, 1};
  struct Row {
    const char* kind;
    int slot;
    Rational exponent;
  };
  const Row rows[] = {
      {"length", kLength, {1, 1}}, {"length", kMass, zero},        {"length", kTime, zero},
      {"root_mass", kMass, {1, 2}}, {"root_mass", kAngle, zero},   {"nine", kAngle, {-2, 1}},
      {"plain", kMass, zero},
  };
  for (const Row& row : rows) {
    const QuantityKind* kind = pack.kind(row.kind);
    ASSERT_NE(kind, nullptr) << row.kind;
    EXPECT_EQ(kind->dim.exponents[row.slot], row.exponent) << row.kind << " slot " << row.slot;
  }
  EXPECT_EQ(pack.kind("length")->name, "length");
  EXPECT_EQ(pack.kind("length")->unit, "m");
  // The document gives 1, and a number is not taken as true, so the flag stays off.
  EXPECT_FALSE(pack.kind("length")->difference);
  EXPECT_EQ(pack.kind("plain")->unit, "");
}

TEST(PackLoad, SymbolFieldsAndDefaults) {
  struct Row {
    const char* symbol;
    std::optional<double> value;
  };
  // The value may come as a string, with spaces around it trimmed. A number beyond the range of a
  // double becomes 0. A default that is not an object counts as no default, whereas an object
  // without a usable value is an error.
  const Row rows[] = {
      {R"({"default": {"value": " 9.81 "}})", 9.81},
      {R"({"default": {"value": "-1.5e3"}})", -1500.0},
      {R"({"default": {"value": 1e999}})", 0.0},
      {R"({"default": {"value": 2.50, "unit": "deg"}})", 2.5},
      {R"({"default": null})", std::nullopt},
      {R"({"default": "9.81"})", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const Row& row : rows) {
    const Pack pack = load_ok(relation_doc(row.symbol));
    ASSERT_EQ(pack.relations.size(), 1u);
    const SymbolSpec& s = pack.relations[0].symbols.at(0);
    // Presence is asserted first, so the dereference below happens when both sides have a value.
    ASSERT_EQ(s.default_value.has_value(), row.value.has_value()) << row.symbol;
    if (row.value) {
      EXPECT_EQ(s.default_value->value, *row.value) << row.symbol;
    }
  }

  // Wrong or missing fields fall back without an error: the empty role becomes plain, the missing
  // sign any, the numeric desc an empty string and the numeric assumption no value. The 1 in
  // unless is dropped and its neighbours stay.
  const Pack pack = load_ok(relation_doc(
      R"({"role": "", "kind": "speed", "desc": 3, "default": {"value": 1, "assumption": 2, "unless": ["a", 1, "b"]}})"));
  const SymbolSpec& s = pack.relations[0].symbols.at(0);
  EXPECT_EQ(s.name, "x");
  EXPECT_EQ(s.role, "plain");
  EXPECT_EQ(s.sign, "any");
  EXPECT_EQ(s.kind, "speed");
  EXPECT_EQ(s.desc, "");
  EXPECT_FALSE(s.default_value->assumption);
  EXPECT_EQ(s.default_value->unless, (std::vector<std::string>{"a", "b"}));
}

TEST(PackLoad, RelationFieldsKeepTheirOrderAndDefaults) {
  // "order" decides the symbols and their order; a symbol it leaves out is not loaded.
  const Pack pack = load_ok(R"({"kinds": {}, "relations": [{"key": "k", "order": ["b", 4, "a"],
      "symbols": {"a": {}, "b": {}, "c": {}}, "forms": {"a": [], "b": [)" +
                            solved(R"(, "alt": null, "rational": {"bad": 1}, "variants": [{"n": 2}])") + R"(]},
      "residual_terms": [], "residual_bounded": [], "assumptions": ["one", 2, "three"],
      "dimensions_consistent": "yes", "unknown": 1}]})");
  const Relation& r = pack.relations.at(0);
  ASSERT_EQ(r.symbols.size(), 2u);
  EXPECT_EQ(r.symbols[0].name, "b");
  EXPECT_EQ(r.symbols[1].name, "a");
  EXPECT_EQ(r.assumptions, (std::vector<std::string>{"one", "three"}));
  EXPECT_FALSE(r.dimensions_consistent);
  EXPECT_EQ(r.name, "");
  // An empty list keeps its key, so looking up a succeeds and finds no forms.
  EXPECT_TRUE(r.forms.at("a").empty());
  const SolvedForm& b = r.forms.at("b").at(0);
  EXPECT_FALSE(b.alt);
  ASSERT_EQ(b.variants.size(), 1u);
  // A constant needs no symbol values, so an empty set will do.
  EXPECT_EQ(eval_at(b.variants[0], {}), 2.0);
  EXPECT_TRUE(b.terms.empty());

  const Pack with_alt = load_ok(relation_doc("{}", "[" + solved(R"(, "alt": {"n": 3})") + "]"));
  ASSERT_TRUE(with_alt.relations[0].forms.at("x").at(0).alt);
  EXPECT_EQ(eval_at(*with_alt.relations[0].forms.at("x").at(0).alt, {}), 3.0);
}

TEST(PackLoad, ProcedureInputBounds) {
  // Bounds must be JSON numbers that fit a double: the string "3" and 1e400 give no bound. Lengths
  // need plain integer text that fits 64 unsigned bits, so 5.0, 1e3, -3 and 18446744073709551616
  // give none, while 18446744073709551615, one less, is kept. An unusable bound is left out and
  // does not fail the load.
  const Pack pack = load_ok(R"({"kinds": {}, "relations": [], "procedures": [{"key": "p", "inputs": [
      {"symbol": "a", "min": 3, "max": 2.50, "min_length": 5, "max_length": 5.0},
      {"symbol": "b", "min": "3", "max": -0, "min_length": -3, "max_length": 18446744073709551616, "required": false},
      {"symbol": "c", "min": 1e400, "max": 12345678901234567890, "min_length": 1e3, "max_length": 18446744073709551615},
      "not an input"],
      "outputs": [{"symbol": "o", "expr": null}, {"symbol": "q"}], "native": true}]})");
  const Procedure& p = pack.procedures.at(0);
  ASSERT_EQ(p.inputs.size(), 4u);
  const InputSpec& a = p.inputs[0];
  ASSERT_TRUE(a.min && a.max);
  EXPECT_EQ(a.min->text, "3");
  EXPECT_EQ(a.min->value, 3.0);
  // The text is rebuilt from the value, not copied from the document: 2.50 shows as 2.5 and, for
  // b, -0 as 0.
  EXPECT_EQ(a.max->text, "2.5");
  EXPECT_EQ(a.max->value, 2.5);
  EXPECT_EQ(a.min_length, 5u);
  EXPECT_FALSE(a.max_length);
  EXPECT_TRUE(a.required);
  const InputSpec& b = p.inputs[1];
  EXPECT_FALSE(b.min);
  ASSERT_TRUE(b.max);
  EXPECT_EQ(b.max->text, "0");
  EXPECT_FALSE(b.min_length);
  EXPECT_FALSE(b.max_length);
  EXPECT_FALSE(b.required);
  const InputSpec& c = p.inputs[2];
  EXPECT_FALSE(c.min);
  ASSERT_TRUE(c.max);
  // 12345678901234567890 is beyond int64, so it is written as a double and loses its last digits.
  EXPECT_EQ(c.max->text, "1.2345678901234567e+19");
  EXPECT_FALSE(c.min_length);
  EXPECT_EQ(c.max_length, 18446744073709551615u);
  // An entry that is not an object still takes its place in the list, with an empty symbol and
  // required left at true.
  EXPECT_EQ(p.inputs[3].symbol, "");
  EXPECT_TRUE(p.inputs[3].required);
  ASSERT_EQ(p.outputs.size(), 2u);
  // A null expr and a missing one both mean no expression; a number in its place is an error
  // instead.
  EXPECT_FALSE(p.outputs[0].expr);
  EXPECT_FALSE(p.outputs[1].expr);
  EXPECT_TRUE(p.native);
}

TEST(PackLoad, LabelsTermsAndForms) {
  // A label is kept when its value is a list of exactly two entries; lists of one or three and a
  // bare string are dropped without an error. A second entry that is not a string leaves the role
  // empty.
  const Pack pack = load_ok(R"({"kinds": {}, "relations": [], "labels": {
      "long": ["length", 7], "one": ["length"], "text": "length", "three": ["a", "b", "c"],
      "speed": ["speed", "plain"]},
      "terms": [1, 2], "forms": [{"q": "?"}, 3]})");
  EXPECT_EQ(pack.labels.size(), 2u);
  EXPECT_EQ(pack.labels.at("long").kind, "length");
  EXPECT_EQ(pack.labels.at("long").role, "");
  EXPECT_EQ(pack.labels.at("speed").role, "plain");
  // terms and the entries of forms stay as raw JSON, so a list or a bare 3 is accepted as readily
  // as an object.
  EXPECT_EQ(write_json(pack.terms), "[1,2]");
  ASSERT_EQ(pack.forms.size(), 2u);
  EXPECT_EQ(write_json(pack.forms[0]), R"({"q":"?"})");
  EXPECT_EQ(write_json(pack.forms[1]), "3");
}

}}  // namespace
}  // namespace velk
