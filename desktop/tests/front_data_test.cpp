// The model description, the family catalogue and the capability lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/data.h"
#include "velk/fault.h"
#include "corvel/lib.h"
#include "velk/pack.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// A description with one capability; `cap` and `top` are spliced in as extra JSON members.
std::string description_text(const std::string& cap, const std::string& top = "") {
  // The texts are pasted in as they are: `cap` must start with a comma, as it follows "kind", and
  // `top` must end with one, as "caps" comes next. Name and kind are already there, so passing
  // either again in `cap` repeats a member.
  return R"({"id": "corvel", "display": "Corvel", "version": "1.5.0", "field": "Physics", "topics": ["A"],)" + top +
         R"( "caps": {"k": {"name": "Kinetic energy", "kind": "formula")" + cap +
         R"(}}, "explain": {"k": {"short": "{val:K}", "standard": null}}})";
}

TEST(FrontDescription, ReadsEveryField) {
  // "extra", like "field" and "topics" outside the capability, is not a member the record reads;
  // unknown members are passed over and do not make the description a misfit.
  const ModelDescription d = parse_model_description(description_text(
      R"(, "purpose": "p", "eq": [["I = I", 0], ["0", 2], ["(-t)/τ", 1]],
         "math": ["g", [["n", "1.0"]]], "conditions": ["sinusoidal AC", ["t", "x"]],
         "cond_math": [null, ["g", [["i", "θ"]]], null],
         "outputs": [{"symbol": "X", "meaning": "m", "unit": "ohm"}, {"symbol": "Y"}],
         "question": "q?", "target": "K", "example": {"f": ["60", "Hz"], "r1": ["6", ""]}, "extra": 1)"));
  EXPECT_EQ(d.id, "corvel");
  EXPECT_EQ(d.display, "Corvel");
  EXPECT_EQ(d.version, "1.5.0");
  // The text has no "dist", and an absent text field reads as empty.
  EXPECT_EQ(d.dist, "");
  ASSERT_EQ(d.caps.size(), 1u);
  const CapData& cap = d.caps.at("k");
  EXPECT_EQ(cap.name, "Kinetic energy");
  EXPECT_EQ(cap.purpose, "p");
  EXPECT_EQ(cap.eq, (std::vector<EqRun>{{"I = I", 0}, {"0", 2}, {"(-t)/τ", 1}}));
  ASSERT_TRUE(cap.math);
  EXPECT_EQ(velk::write_json(*cap.math), R"(["g",[["n","1.0"]]])");  // numbers keep their text
  EXPECT_EQ(cap.conditions.size(), 2u);
  // Nulls keep their place as empty entries, so the math at position 1 stays at position 1. The
  // list may be longer than the conditions, of which there are two.
  ASSERT_EQ(cap.cond_math.size(), 3u);
  EXPECT_FALSE(cap.cond_math[0]);
  EXPECT_TRUE(cap.cond_math[1]);
  EXPECT_FALSE(cap.cond_math[2]);
  // Y gives only its symbol; meaning and unit become empty text.
  EXPECT_EQ(cap.outputs, (std::vector<Output>{{"X", "m", "ohm"}, {"Y", "", ""}}));
  EXPECT_EQ(cap.question, "q?");
  EXPECT_EQ(cap.target, "K");
  EXPECT_EQ(cap.example.at("f"), (ExampleValue{"60", "Hz"}));
  EXPECT_EQ(cap.example.at("r1"), (ExampleValue{"6", ""}));
  const Explain& explain = d.explain.at("k");
  EXPECT_EQ(explain.short_text, "{val:K}");
  EXPECT_FALSE(explain.standard);
}

TEST(FrontDescription, AbsentAndNullOptionalFieldsTakeTheirDefaults) {
  // For target and math, null means the same as leaving the member out. This does not hold for
  // each member: a null purpose or example is a misfit in the next test.
  for (const std::string& cap : {std::string(), std::string(R"(, "target": null, "math": null)")}) {
    const ModelDescription d = parse_model_description(description_text(cap));
    ASSERT_EQ(d.caps.count("k"), 1u) << cap;
    const CapData& data = d.caps.at("k");
    EXPECT_FALSE(data.target);
    EXPECT_FALSE(data.math);
    EXPECT_TRUE(data.example.empty());
    EXPECT_TRUE(data.eq.empty());
    EXPECT_EQ(data.question, "");
  }
}

TEST(FrontDescription, AnyMisfitGivesTheEmptyDescription) {
  // Each text is wrong in a single way. The number in an equation run must be a whole number from
  // 0 to 255, so 256, -1 and 1.5 fail. A name, an id, a display and caps are required. In the
  // array form a capability has eleven places, and the long row adds a twelfth.
  const std::vector<std::string> misfits = {
      description_text(R"(, "eq": [["x", 256]])"),
      description_text(R"(, "eq": [["x", -1]])"),
      description_text(R"(, "eq": [["x", 1.5]])"),
      description_text(R"(, "eq": [["x"]])"),
      description_text(R"(, "purpose": null)"),
      description_text(R"(, "question": 3)"),
      description_text(R"(, "example": {"f": ["60"]})"),
      description_text(R"(, "example": null)"),
      description_text(R"(, "outputs": [{"symbol": 1}])"),
      description_text(R"(, "kind": "procedure")"),  // "kind" twice
      description_text(R"(, "target": 5)"),
      description_text("") + " x",  // trailing text
      R"({"id": "corvel", "display": "Corvel", "caps": {"k": {"kind": "formula"}}})",
      R"({"id": "corvel", "display": "Corvel"})",
      R"({"display": "Corvel", "caps": {}})",
      R"({"id": "corvel", "display": "Corvel", "caps": {"k": []}})",
      R"({"id": "corvel", "display": "Corvel", "caps": {"k": ["n", "", "", [], null, [], [], [], "", null, {}, 1]}})",
      R"({"id": "corvel", "display": "Corvel", "caps": {}, "explain": null})",
      R"(["corvel"])",
      "{",
  };
  for (const std::string& text : misfits) {
    const ModelDescription d = parse_model_description(text);
    // One bad capability empties the whole description, id and display included, so a half-read
    // document is never passed on.
    EXPECT_TRUE(d.caps.empty() && d.explain.empty() && d.id.empty() && d.display.empty()) << text;
  }
}

TEST(FrontDescription, ArrayFormAndRepeatedKeys) {
  // A repeated key in a map is allowed and the later entry wins, whereas a repeated member of a
  // record, such as "kind" above, is a misfit. The array form fills members by position and may
  // stop early: "b" gives four and the rest take their defaults.
  const ModelDescription d = parse_model_description(
      R"({"id": "corvel", "display": "Corvel", "caps": {
           "a": {"name": "first"}, "a": {"name": "second"},
           "b": ["B", "procedure", "", [["x", 0]]]}})");
  EXPECT_EQ(d.caps.at("a").name, "second");
  EXPECT_EQ(d.caps.at("b").name, "B");
  EXPECT_EQ(d.caps.at("b").kind, "procedure");
  EXPECT_EQ(d.caps.at("b").eq.size(), 1u);
  EXPECT_FALSE(d.caps.at("b").target);
}

// The model data is generated from its sources; this pins the compiled-in documents to the
// pack, so that a document that stops fitting its records cannot pass as an empty one.
TEST(FrontDescription, CompiledInDescriptionCoversThePack) {
  const ModelDescription& d = model_description();
  // Both calls give the same object, so the reference can be kept and its address compared.
  EXPECT_EQ(&d, &model_description());
  EXPECT_EQ(d.id, "corvel");
  EXPECT_EQ(d.display, "Corvel");
  EXPECT_EQ(d.version, "1.5.0");
  EXPECT_EQ(d.dist, "corvel-telmor");
  const velk::Pack& pack = corvel::model().pack;
  // Caps is keyed by name, so this sum holds only while no relation and procedure share a key.
  EXPECT_EQ(d.caps.size(), pack.relations.size() + pack.procedures.size());
  for (const velk::Relation& relation : pack.relations) {
    const CapData* cap = capability_data("corvel", relation.key);
    ASSERT_NE(cap, nullptr) << relation.key;
    EXPECT_EQ(cap->kind, "formula") << relation.key;
    // A formula must have a symbol to solve for and a procedure must have none; code that reads a
    // capability's target relies on this difference.
    EXPECT_TRUE(cap->target) << relation.key;
  }
  for (const velk::Procedure& procedure : pack.procedures) {
    const CapData* cap = capability_data("corvel", procedure.key);
    ASSERT_NE(cap, nullptr) << procedure.key;
    EXPECT_EQ(cap->kind, "procedure");
    EXPECT_FALSE(cap->target);
  }
  // The whole model: 132 formulas and 2 procedures.
  if (pack.relations.size() == 132) {
    EXPECT_EQ(d.caps.size(), 134u);
  }
}

// Ids and keys are compared byte for byte: other case or a trailing blank finds nothing, so a
// typed name has to be normalised before it gets here.
TEST(FrontDescription, CapabilityDataComparesIdsExactly) {
  EXPECT_NE(capability_data("corvel", "kinetic_energy"), nullptr);
  EXPECT_EQ(capability_data("Corvel", "kinetic_energy"), nullptr);
  EXPECT_EQ(capability_data("corvel ", "kinetic_energy"), nullptr);
  EXPECT_EQ(capability_data("corvel", "Kinetic_energy"), nullptr);
  EXPECT_EQ(load_model_description(1).caps.size(), 0u);
}

// ---------------------------------------------------------------------------------------------

std::string index_entry(const std::string& id, const std::string& display, const std::string& topics) {
  // Id and display are pasted in without escaping, so they must not hold quotes or backslashes.
  // `topics` is JSON text already, and so it gets no quotes.
  return R"({"id": ")" + id + R"(", "display": ")" + display +
         R"(", "field": "f", "summary": "s", "version": "1", "topics": )" + topics + "}";
}

TEST(FrontIndex, KeepsOnlyThisModelsEntriesInOrder) {
  const std::string topics = R"([{"name": "AC", "caps": [["a", "A", "formula"]]}])";
  // The first entry has another id but the display "Corvel", so the filter has to go by id. The
  // two entries that share an id both stay.
  const std::string text = "[" + index_entry("other", "Corvel", topics) + "," + index_entry("corvel", "First", topics) +
                           "," + index_entry("corvel", "Second", "[]") + "]";
  const std::vector<IndexModel> kept = index_from_text(text);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].display, "First");
  EXPECT_EQ(kept[0].topics[0].caps[0].name, "A");
  // The title takes the first entry kept. An empty display still leaves the blank after TELMOR,
  // while an empty list gives the bare word.
  EXPECT_EQ(window_title(kept), "TELMOR First");
  EXPECT_EQ(window_title(index_from_text("[" + index_entry("corvel", "", "[]") + "]")), "TELMOR ");
  EXPECT_EQ(window_title(index_from_text("[]")), "TELMOR");
  // The array forms of an entry and a topic.
  const std::vector<IndexModel> arrays =
      index_from_text(R"([["corvel", "C", "f", "s", "1", [["T", [["a", "A", "formula"]]]]]])");
  ASSERT_EQ(arrays.size(), 1u);
  // The array form takes id, display, field, summary, version and topics in that order; a topic is
  // its name followed by its caps.
  EXPECT_EQ(arrays[0].topics[0].name, "T");
}

TEST(FrontIndex, MisfitStopsTheProgram) {
  // A cap in the index has exactly three parts, so both two and four fail. The entry with id
  // "other" would be dropped, but its topic without caps is still an error because entries are
  // checked before they are filtered.
  const std::vector<std::string> misfits = {
      "[" + index_entry("corvel", "C", R"([{"name": "T", "caps": [["a", "A"]]}])") + "]",
      "[" + index_entry("corvel", "C", R"([{"name": "T", "caps": [["a", "A", "formula", "x"]]}])") + "]",
      "[" + index_entry("other", "C", R"([{"name": "T"}])") + "]",  // dropped entries must fit too
      R"([{"id": "corvel", "display": "C", "field": "f", "version": "1", "topics": []}])",
      R"([["corvel", "C", "f", "s", "1"]])",
      "[" + index_entry("corvel", "C", "[]") + "] x",
      "{}",
  };
  for (const std::string& text : misfits) {
    // A misfit here throws, unlike one in the description, which gives an empty record.
    // ADD_FAILURE lets the loop go on, so one run reports each text that failed to throw.
    try {
      (void)index_from_text(text);
      ADD_FAILURE() << "no fault for " << text;
    } catch (const velk::ProgramFault& fault) {
      // Only the start of the message is the same for each misfit; the rest tells what did not
      // fit.
      EXPECT_EQ(std::string(fault.what()).rfind("the bundled index is valid: ", 0), 0u) << fault.what();
    }
  }
  // The parser underneath returns the error instead of throwing. The path /0 is the position of
  // the entry in the list.
  const auto missing = parse_model_index(R"([{"id": "corvel", "display": "C", "field": "f", "version": "1", "topics": []}])");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "missing field `summary` in struct IndexModel at /0");
}

TEST(FrontIndex, CompiledInCatalogueListsEveryCapabilityOnce) {
  const std::vector<IndexModel>& index = model_index();
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].id, "corvel");
  EXPECT_EQ(window_title(), "TELMOR Corvel");
  EXPECT_EQ(app_id(), "telmor-corvel");
  const ModelDescription& d = model_description();
  // Counts entries over all topics. The lookup finds entries without data, and the total must then
  // equal the number of described capabilities.
  std::size_t listed = 0;
  for (const IndexTopic& topic : index[0].topics) {
    for (const IndexCap& cap : topic.caps) {
      ++listed;
      const CapData* data = capability_data("corvel", cap.id);
      ASSERT_NE(data, nullptr) << cap.id;
      // Name and kind are stored in both documents, so a change in one has to be made in the
      // other.
      EXPECT_EQ(cap.name, data->name);
      EXPECT_EQ(cap.kind, data->kind);
    }
  }
  EXPECT_EQ(listed, d.caps.size());
}

TEST(FrontIndex, FirstExampleQuestion) {
  const ModelDescription d = parse_model_description(
      R"({"id": "corvel", "display": "C", "caps": {"a": {"name": "A"}, "b": {"name": "B", "question": "Qb"},
          "c": {"name": "C", "question": "Qc"}}})");
  const std::vector<IndexModel> index = index_from_text("[" +
      index_entry("corvel", "C", R"([{"name": "T1", "caps": [["a", "A", "formula"], ["missing", "M", "formula"]]},
                                     {"name": "T2", "caps": [["c", "C", "formula"], ["b", "B", "formula"]]}])") + "]");
  // The walk follows the index and not the description: "a" has no question, "missing" has no
  // data, and "c" comes before "b" in its topic, so the answer is Qc and not Qb.
  EXPECT_EQ(first_example_question("corvel", index, d), "Qc");
  EXPECT_FALSE(first_example_question("Corvel", index, d));
  // Both sides are needed: an index without questions and a description without a catalogue each
  // give nothing.
  EXPECT_FALSE(first_example_question("corvel", index, ModelDescription{}));
  EXPECT_FALSE(first_example_question("corvel", {}, d));
  EXPECT_EQ(first_example_question("corvel"),
            "A capacitor with a capacitance of 1 uF is in an AC circuit at a frequency of 60 Hz. What is its reactance?");
}

// ---------------------------------------------------------------------------------------------

velk::SymbolSpec symbol(std::string name, std::string kind, std::string desc, bool with_default = false) {
  velk::SymbolSpec spec;
  spec.name = std::move(name);
  spec.kind = std::move(kind);
  spec.desc = std::move(desc);
  // For a field only the presence of the default counts: it makes the input optional. The 9.8 and
  // its unit do not reach the field, as the row for x below shows.
  if (with_default) spec.default_value = velk::SymbolDefault{9.8, "m/s^2", std::nullopt, {}};
  return spec;
}

velk::InputSpec input(std::string symbol, std::string kind, std::string meaning, bool required, std::string type,
                      std::vector<std::string> choices) {
  // An empty type is allowed here and is read as "number" when the field is made.
  velk::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind);
  spec.meaning = std::move(meaning);
  spec.required = required;
  spec.type = std::move(type);
  spec.choices = std::move(choices);
  return spec;
}

// A pack of its own: "both" is a relation and a procedure at once.
velk::Pack lookup_pack() {
  velk::Pack pack;
  pack.kinds["spring_constant"] = velk::QuantityKind{"spring_constant", "N/m", {}, false};
  pack.kinds["length"] = velk::QuantityKind{"length", "m", {}, false};
  // The unit "1" marks a quantity without dimension; the field keeps it as its SI unit.
  pack.kinds["ratio"] = velk::QuantityKind{"ratio", "1", {}, false};
  velk::Relation spring;
  spring.key = "spring";
  // The left side is an expression and not a symbol, so a fallback to it as target is easy to tell
  // from a target the description gives.
  spring.lhs = "k*x**2/2";
  // k has no description, so its meaning must come from its kind, with a blank for the underscore.
  // The kind of q is not in the pack, so no unit can be found for it.
  spring.symbols = {symbol("k", "spring_constant", ""), symbol("x", "length", "stretch", true),
                    symbol("n", "ratio", ""), symbol("q", "unknown_kind", "q")};
  pack.relations.push_back(spring);
  // A copy of spring with a new key, so the two relations differ only in what the description says
  // about them.
  velk::Relation both = spring;
  both.key = "both";
  pack.relations.push_back(both);
  velk::Procedure procedure;
  procedure.key = "both";
  pack.procedures.push_back(procedure);
  velk::Procedure typed;
  typed.key = "typed";
  typed.inputs.push_back(input("mode", "", "", false, "choice", {"a", "b"}));
  typed.inputs.push_back(input("r1", "length", "first", true, "", {}));
  pack.procedures.push_back(typed);
  return pack;
}

TEST(FrontLookup, FieldsJoinPackAndWorkedExample) {
  const velk::Pack pack = lookup_pack();
  const ModelDescription d = parse_model_description(
      R"({"id": "corvel", "display": "C", "caps": {
          "spring": {"name": "S", "target": "x", "example": {"k": ["200", "N/m"], "n": ["3", ""], "zz": ["1", "m"]}},
          "both": {"name": "B", "target": "nope"},
          "typed": {"name": "T", "example": {"r1": ["6", ""]}}}})");
  const std::optional<CapabilityInfo> spring = capability_info(pack, d, "spring");
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->target, "x");
  EXPECT_EQ(spring->default_target, "x");
  EXPECT_TRUE(spring->formula);
  EXPECT_EQ(spring->model, "corvel");
  // symbol, meaning, si_unit, type, choices, value, unit, example value, example unit, required
  const std::vector<InputField> expected = {
      {"k", "spring constant", "N/m", "number", {}, "200", "N/m", "200", "N/m", true},
      {"x", "stretch", "m", "number", {}, "", "m", "", "m", false},
      {"n", "ratio", "1", "number", {}, "3", "1", "3", "1", true},
      {"q", "q", "", "number", {}, "", "", "", "", true},
  };
  // k takes value and unit from the worked example. The example unit of n is empty, so its SI unit
  // "1" fills in. x has no example but keeps its unit, and its default makes it optional. "zz"
  // names no symbol of the relation and leaves no field.
  EXPECT_EQ(spring->inputs, expected);

  const std::optional<CapabilityInfo> both = capability_info(pack, d, "both");
  ASSERT_TRUE(both);
  EXPECT_TRUE(both->formula);            // a relation before a procedure
  EXPECT_EQ(both->target, "k*x**2/2");  // the description's target names no symbol

  const std::optional<CapabilityInfo> typed = capability_info(pack, d, "typed");
  ASSERT_TRUE(typed);
  EXPECT_FALSE(typed->formula);
  EXPECT_FALSE(typed->target);
  // The choices are carried over and the type stays "choice". The input has no kind and no
  // meaning, so both meaning and units stay empty.
  EXPECT_EQ(typed->inputs[0], (InputField{"mode", "", "", "choice", {"a", "b"}, "", "", "", "", false}));
  // The empty type became "number", and the empty unit in the example was filled with the metre of
  // the kind "length".
  EXPECT_EQ(typed->inputs[1], (InputField{"r1", "first", "m", "number", {}, "6", "m", "6", "m", true}));

  EXPECT_FALSE(capability_info(pack, d, "Spring"));
  const std::optional<CapabilityInfo> undescribed = capability_info(pack, ModelDescription{}, "spring");
  // The pack alone decides whether a capability exists. Without a description the target falls
  // back to the left side and the fields have units but no values.
  ASSERT_TRUE(undescribed);
  EXPECT_EQ(undescribed->target, "k*x**2/2");
  EXPECT_EQ(undescribed->inputs[0].value, "");
  EXPECT_EQ(undescribed->inputs[0].unit, "N/m");
}

TEST(FrontLookup, ThisModelsCapabilities) {
  const std::optional<CapabilityInfo> pe = capability_by_name("gravitational_pe");
  ASSERT_TRUE(pe);
  const std::vector<InputField> expected = {
      {"U", "gravitational potential energy", "J", "number", {}, "", "J", "", "J", true},
      {"m", "mass", "kg", "number", {}, "2", "kg", "2", "kg", true},
      {"g", "gravitational acceleration", "m/s^2", "number", {}, "9.8", "m/s^2", "9.8", "m/s^2", false},
      {"h", "height above the reference level", "m", "number", {}, "5", "m", "5", "m", true},
  };
  // The target U is listed among the inputs with a blank value, so whoever builds a request must
  // leave it out. g is not required but still shows 9.8.
  EXPECT_EQ(pe->inputs, expected);
  EXPECT_EQ(pe->target, "U");
  EXPECT_TRUE(pe->formula);

  const std::optional<CapabilityInfo> resistors = capability_by_name("two_resistors_series_parallel");
  ASSERT_TRUE(resistors);
  EXPECT_FALSE(resistors->formula);
  EXPECT_FALSE(resistors->target);
  ASSERT_EQ(resistors->inputs.size(), 2u);
  EXPECT_EQ(resistors->inputs[0], (InputField{"r1", "first resistance", "ohm", "number", {}, "6", "ohm", "6", "ohm", true}));

  const std::optional<CapabilityInfo> launch = capability_by_name("spring_launch_speed");
  ASSERT_TRUE(launch);
  EXPECT_EQ(launch->target, "v");  // the pack's lhs is an expression
  // An unknown name gives an empty optional, so callers must test the result before they use it.
  EXPECT_FALSE(capability_by_name("no_such_capability"));
}

}}  // namespace
}  // namespace telmor
