/*
 * Turns documented questions into form entries and checks which of their stated numbers become
 * slots and which input values stay fixed. Each test takes a form from the fixture pack or writes
 * one as JSON, passes it to the indexer, usually through a helper that expects success, and then
 * looks at the entry's inputs, tokens and unit mask. A slot refers to its number by token
 * position, so slots and tokens have to be read from the same entry. The forms that must give no
 * entry call the indexer directly.
 */
#include "ask/forms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask_fixture.h"
#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using ask_fixture::json;
using ask_fixture::pack;

// The expectation does not stop the test, so a form that fails to index comes back as an empty
// entry. That is why callers assert sizes or pointers before they look inside.
FormEntry indexed(const Json& form) {
  std::optional<FormEntry> entry = index_documented_form(pack(), form);
  EXPECT_TRUE(entry.has_value());
  return entry ? std::move(*entry) : FormEntry{};
}

// The result points into the entry, so the entry has to be kept in a variable for as long as the
// input or its slot is used.
const FormInput* input_named(const FormEntry& entry, std::string_view name) {
  for (const FormInput& input : entry.inputs) {
    if (input.name == name) return &input;
  }
  ADD_FAILURE() << "no input " << name;
  return nullptr;
}

std::vector<std::string> masked_texts(const FormEntry& entry) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < entry.tokens.size(); ++i) {
    // The mask runs parallel to the tokens, one flag for each, so a single index serves both.
    if (entry.unit_mask[i]) texts.push_back(entry.tokens[i].text);
  }
  return texts;
}

TEST(AskForms, RelationFormGetsConfirmedQuantitySlotsAndUnitMask) {
  const FormEntry entry = indexed(ask_fixture::form(
      "A charge of 2 uC is placed in an electric field of 30000 N/C. What is the electric force on it?"));
  EXPECT_EQ(entry.key, "electric_force_in_field");
  EXPECT_EQ(entry.outcome, "SOLVED");
  EXPECT_EQ(entry.target, std::optional<std::string>("F"));
  // Inputs are read by index just below, so a wrong count has to end the test here.
  ASSERT_EQ(entry.inputs.size(), 2u);
  EXPECT_EQ(entry.inputs[0].name, "Ef");  // the order of the form's "inputs"
  const ValueSlot* q = input_named(entry, "q")->slot();
  const ValueSlot* ef = input_named(entry, "Ef")->slot();
  ASSERT_NE(q, nullptr);
  ASSERT_NE(ef, nullptr);
  EXPECT_EQ(q->kind, SlotKind::Quantity);
  EXPECT_EQ(entry.tokens[q->position].text, "2");
  EXPECT_EQ(q->unit, "uC");
  EXPECT_FALSE(q->negated);
  EXPECT_EQ(entry.tokens[ef->position].text, "30000");
  EXPECT_EQ(ef->unit, "N/C");
  // A unit can cover several tokens: "N/C" is split into three and each of them is masked, the
  // slash included. The numbers themselves are not masked.
  EXPECT_EQ(masked_texts(entry), (std::vector<std::string>{"uC", "N", "/", "C"}));
  // The core leaves out the final "?".
  EXPECT_EQ(entry.tokens.back().text, "it");
}

TEST(AskForms, NegatedSlotAndNumbersAfterCaret) {
  // a is stated as a deceleration: its si value is the opposite of the number written.
  const FormEntry entry = indexed(json(R"({
    "q": "A 2 kg cart decelerates at 4 m/s^2. What net force acts on it?",
    "key": "newton_second_law", "outcome": "SOLVED", "target": "F",
    "inputs": {"m": {"si": 2}, "a": {"si": -4}},
    "checks": [
      {"q": "A 3 kg cart decelerates at 4 m/s^2. What net force acts on it?", "inputs": {"m": {"si": 3}, "a": {"si": -4}}},
      {"q": "A 2 kg cart decelerates at 5 m/s^2. What net force acts on it?", "inputs": {"m": {"si": 2}, "a": {"si": -5}}}
    ]})"));
  // Both checks change one number and the matching value with it, 2 to 3 for m and 4 to 5 for a,
  // so both inputs are confirmed as slots.
  const ValueSlot* m = input_named(entry, "m")->slot();
  const ValueSlot* a = input_named(entry, "a")->slot();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(a, nullptr);
  // The "2" of "s^2" is an exponent: neither a slot nor a repeat of the "2" of "2 kg".
  EXPECT_EQ(m->position, 1u);
  EXPECT_EQ(m->unit, "kg");
  // The question says 4 and the input says -4. The checks keep that relation, 5 going with -5, so
  // the slot records the opposite sign instead of being rejected.
  EXPECT_TRUE(a->negated);
  EXPECT_EQ(a->unit, "m/s^2");
}

TEST(AskForms, SlotsThatChecksDoNotConfirmStayFixed) {
  // An empty "checks" array is not the same as none: with the empty one nothing confirms the 5 kg,
  // and it stays fixed. In the first row there are no checks at all, but the 3 occurs twice, so t
  // cannot be tied to one place.
  const struct {
    const char* why;
    const char* form;
    const char* input;
    const char* fixed;  // the fixed JSON value, or null for a slot
  } cases[] = {
      {"a value stated twice",
       R"({"q": "A car travels at 3 m/s for 3 s. How far does it go?", "key": "uniform_motion", "outcome": "SOLVED",
           "inputs": {"v": {"si": 3}, "t": {"si": 3}}})",
       "t", "3"},
      {"an empty checks array",
       R"({"q": "What is the weight of a 5 kg bag on Earth?", "key": "weight", "outcome": "SOLVED",
           "inputs": {"m": {"si": 5.0}}, "checks": []})",
       "m", "5.0"},
      {"a check that changes a number that is no input",
       R"({"q": "A 5 kg bag sits on shelf 2. What is its weight?", "key": "weight", "outcome": "SOLVED",
           "inputs": {"m": {"si": 5}},
           "checks": [{"q": "A 5 kg bag sits on shelf 3. What is its weight?", "inputs": {"m": {"si": 5}}}]})",
       "m", "5"},
      {"a check whose changed number reads another value",
       R"({"q": "A 5 kg bag sits on a shelf. What is its weight?", "key": "weight", "outcome": "SOLVED",
           "inputs": {"m": {"si": 5}},
           "checks": [{"q": "A 6 kg bag sits on a shelf. What is its weight?", "inputs": {"m": {"si": 7}}}]})",
       "m", "5"},
      {"a confirming check beside one that changes no input",
       R"({"q": "A 5 kg bag sits on shelf 2. What is its weight?", "key": "weight", "outcome": "SOLVED",
           "inputs": {"m": {"si": 5}},
           "checks": [{"q": "A 5 kg bag sits on shelf 3. What is its weight?", "inputs": {"m": {"si": 5}}},
                      {"q": "A 6 kg bag sits on shelf 2. What is its weight?", "inputs": {"m": {"si": 6}}}]})",
       "m", nullptr},
      {"a perpendicular angle with no number in the question",
       R"({"q": "A 5 kg bag hangs perpendicular. What is its weight?", "key": "weight", "outcome": "SOLVED",
           "inputs": {"m": {"si": 5}, "g": {"si": 1.5707963267948966}},
           "checks": [{"q": "A 6 kg bag hangs perpendicular. What is its weight?", "inputs": {"m": {"si": 6}, "g": {"si": 1.5707963267948966}}}]})",
       "g", "1.5707963267948966"},
  };
  for (const auto& c : cases) {
    const FormEntry entry = indexed(json(c.form));
    const FormInput* input = input_named(entry, c.input);
    ASSERT_NE(input, nullptr) << c.why;
    // Only one row expects a slot. Its second check changes 5 to 6 in the question and in the
    // input, which confirms m even though the first check changes a number that belongs to no
    // input.
    if (c.fixed == nullptr) {
      EXPECT_NE(input->slot(), nullptr) << c.why;
    } else {
      ASSERT_NE(input->fixed(), nullptr) << c.why;
      EXPECT_EQ(*input->fixed(), json(c.fixed)) << c.why;
    }
  }
}

TEST(AskForms, ProcedureQuantityNeedsTheSameUnitText) {
  const FormEntry same = indexed(ask_fixture::form("What is the parallel equivalent of 6 ohm and 3 ohm resistors?"));
  const ValueSlot* r1 = input_named(same, "r1")->slot();
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->kind, SlotKind::Quantity);
  EXPECT_EQ(r1->unit, "ohm");
  // A form can leave its target open, and the entry then keeps it empty; no output is chosen for
  // it here.
  EXPECT_EQ(same.target, std::nullopt);

  const FormEntry other_case = indexed(json(R"({
    "q": "What is the parallel equivalent of 6 Ohm and 3 ohm resistors?", "key": "two_resistors_series_parallel",
    "outcome": "SOLVED", "inputs": {"r1": "6 ohm", "r2": "3 ohm"}})"));
  const FormInput* fixed = input_named(other_case, "r1");
  ASSERT_NE(fixed->fixed(), nullptr);
  // The unit texts are compared with their case, so "6 Ohm" in the question does not match "6 ohm"
  // in the inputs. The fixed value is the one from the inputs, and r2 is judged separately and
  // still gets its slot.
  EXPECT_EQ(*fixed->fixed(), Json("6 ohm"));
  EXPECT_NE(input_named(other_case, "r2")->slot(), nullptr);
}

TEST(AskForms, SlotKindsOfNonRelationForms) {
  // "stats" is no capability of the pack: its form is read the non-relation way. No "checks"
  // member: every unique candidate stays a slot.
  const struct {
    const char* q;
    // This is JSON text put into the form as it stands, so each row also decides the type: a
    // number, an array or a quoted string.
    const char* value;
    // The kind follows from how the number relates to the input: 25 % is stored as 25 / 100 =
    // 0.25, and 5 km as 5 x 1000 = 5000.
    SlotKind kind;
    bool integer;
    // Elements count from zero, so the value 2 in [1, 2, 3] is element 1.
    std::size_t element;
    const char* unit;
  } cases[] = {
      {"Roll 7 dice.", "7", SlotKind::PlainNumber, true, 0, ""},
      {"Roll 2.5 dice.", "2.5", SlotKind::PlainNumber, false, 0, ""},
      {"A rate of 25 % applies.", "0.25", SlotKind::Percent, false, 0, ""},
      {"A road of 5 km applies.", "5000", SlotKind::ScaledNumber, false, 0, "km"},
      {"The data [1, 2, 3] apply.", "2", SlotKind::ListElement, true, 1, ""},
      {"The data [1, 2, 3] apply.", "[1, 2, 3.0]", SlotKind::ListValue, false, 0, ""},
      {"The data (1, 2, 3) apply.", R"("1, 2, 3")", SlotKind::ListText, false, 0, ""},
  };
  for (const auto& c : cases) {
    const std::string form =
        std::string(R"({"key": "stats", "outcome": "SOLVED", "q": ")") + c.q + R"(", "inputs": {"x": )" + c.value + "}}";
    const FormEntry entry = indexed(json(form));
    ASSERT_EQ(entry.inputs.size(), 1u) << c.q;
    const ValueSlot* slot = entry.inputs[0].slot();
    ASSERT_NE(slot, nullptr) << c.q << " " << c.value;
    EXPECT_EQ(slot->kind, c.kind) << c.q;
    EXPECT_EQ(slot->integer, c.integer) << c.q;
    EXPECT_EQ(slot->element, c.element) << c.q;
    EXPECT_EQ(slot->unit, c.unit) << c.q;
  }
  const FormEntry bracketed =
      indexed(json(R"({"key": "stats", "outcome": "SOLVED", "q": "Use [1, 2].", "inputs": {"x": "[1, 2]"}})"));
  ASSERT_NE(bracketed.inputs[0].slot(), nullptr);
  // The input text has its own brackets here, unlike the "1, 2, 3" row above, and the slot has to
  // remember that.
  EXPECT_TRUE(bracketed.inputs[0].slot()->bracketed);
}

TEST(AskForms, KeylessAndUnindexableForms) {
  const FormEntry keyless = indexed(ask_fixture::form("How long is a piece of string?"));
  EXPECT_EQ(keyless.outcome, "OUT_OF_SCOPE");
  EXPECT_EQ(keyless.key, "");
  EXPECT_TRUE(keyless.inputs.empty());
  EXPECT_EQ(keyless.target, std::nullopt);
  // Even with no units to mark, the mask is as long as the token list, so code that walks both by
  // one index still works.
  EXPECT_EQ(keyless.unit_mask, std::vector<bool>(keyless.tokens.size(), false));

  // A form without "outcome" still makes an entry, with the empty outcome and no key.
  const FormEntry no_outcome = indexed(json(R"({"q": "Why?", "key": "weight", "inputs": {}})"));
  EXPECT_EQ(no_outcome.outcome, "");
  EXPECT_EQ(no_outcome.key, "");

  // Each of these lacks one thing an entry needs: the question, the key of a solved form, the
  // inputs, or the "si" value of an input.
  for (const char* form : {
           R"({"key": "weight", "outcome": "SOLVED", "inputs": {}})",
           R"({"q": "What is the weight?", "outcome": "SOLVED", "inputs": {}})",
           R"({"q": "What is the weight?", "key": "weight", "outcome": "SOLVED"})",
           R"({"q": "What is the weight of a bag?", "key": "weight", "outcome": "SOLVED", "inputs": {"m": {"unit": "kg"}}})",
       }) {
    EXPECT_FALSE(index_documented_form(pack(), json(form)).has_value()) << form;
  }
}

}}  // namespace
}  // namespace velk
