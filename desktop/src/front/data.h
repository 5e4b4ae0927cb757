// The desktop's typed view of the compiled-in model documents:
//
//   model description   display texts, formula layouts, worked examples and explanation
//                        templates of every capability (a document that does not fit the
//                        records is the empty description)
//   family catalogue     this model's topics with the names and kinds of their capabilities
//                        (a document that does not fit stops the program)
//   capability lookup    a capability's input fields, joined from the pack and the description
//
// Every document is parsed once, on first use, and shared read-only by all threads afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velk/json.h"
#include "velk/result.h"

namespace velk {
struct Pack;
}

namespace telmor {

// The one model of this program; operations given another id find nothing.
inline constexpr std::string_view kModelId = "corvel";
inline constexpr std::string_view kProgramVersion = "1.5.0";

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// ---------------------------------------------------------------------------------------------
// Model description

// One run of an equation's text: level 0 baseline, 1 superscript, 2 subscript.
struct EqRun {
  std::string text;
  std::uint8_t level = 0;
  friend bool operator==(const EqRun&, const EqRun&) = default;
};

struct Output {
  std::string symbol;
  std::string meaning;
  std::string unit;
  friend bool operator==(const Output&, const Output&) = default;
};

// A worked-example input: "60" and "Hz"; the unit may be empty.
struct ExampleValue {
  std::string value;
  std::string unit;
  friend bool operator==(const ExampleValue&, const ExampleValue&) = default;
};

// Explanation templates with {in:X}, {out:X}, {val:X} and {unit:X} placeholders.
struct Explain {
  std::optional<std::string> short_text;  // "short"
  std::optional<std::string> standard;
};

// One capability; formula layout trees ("math", "cond_math") are kept as JSON for the typesetter.
struct CapData {
  std::string name;
  std::string kind;
  std::string purpose;
  std::vector<EqRun> eq;
  std::optional<velk::Json> math;
  std::vector<velk::Json> conditions;
  std::vector<std::optional<velk::Json>> cond_math;
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  TextMap<ExampleValue> example;
};

struct ModelDescription {
  std::string id;
  std::string dist;
  std::string display;
  std::string version;
  TextMap<CapData> caps;
  TextMap<Explain> explain;
};

// The description of a text; the empty description when it does not fit the records.
ModelDescription parse_model_description(std::string_view text);
// The compiled-in description texts, one per slot; this program carries one, this model's.
std::vector<std::string_view> description_documents();
// Parses the slot's text; the empty description for a slot that does not exist.
ModelDescription load_model_description(std::size_t slot);
// Slot 0, parsed on the first call from any thread.
const ModelDescription& model_description();
// None unless the model id is exactly "corvel" and the description has the capability.
const CapData* capability_data(std::string_view model_id, std::string_view capability_id);
std::string_view model_description_document();

// ---------------------------------------------------------------------------------------------
// Family catalogue

struct IndexCap {
  std::string id;
  std::string name;
  std::string kind;  // "formula" or "procedure"
};

struct IndexTopic {
  std::string name;
  std::vector<IndexCap> caps;
};

struct IndexModel {
  std::string id;
  std::string display;
  std::string field;
  std::string summary;
  std::string version;
  std::vector<IndexTopic> topics;
};

// This model's entries of a catalogue text, or the reader's account of why it does not fit.
velk::Result<std::vector<IndexModel>> parse_model_index(std::string_view text);
// The same, a text that does not fit being a program fault "the bundled index is valid: {why}".
std::vector<IndexModel> index_from_text(std::string_view text);
// The compiled-in catalogue's entries of this model.
std::vector<IndexModel> load_model_index();
// Built on the first call from any thread.
const std::vector<IndexModel>& model_index();
std::string_view model_index_document();

// "TELMOR " and the display name of the first entry of this model; "TELMOR" without one.
std::string window_title();
std::string window_title(const std::vector<IndexModel>& index);
// "telmor-corvel".
std::string app_id();

// The first non-empty worked-example question, topic by topic in catalogue order.
std::optional<std::string> first_example_question(std::string_view model_id);
std::optional<std::string> first_example_question(std::string_view model_id, const std::vector<IndexModel>& index,
                                                  const ModelDescription& description);
std::optional<std::string> first_capability_with_question(const std::vector<IndexCap>& caps,
                                                          const ModelDescription& description);

// ---------------------------------------------------------------------------------------------
// Capability lookup

// One input as the capability page edits it. `value` and `unit` are edited; the example ones
// stay as built so that the worked example can be put back.
struct InputField {
  std::string symbol;
  std::string meaning;
  std::string si_unit;  // "1" for a dimensionless kind, empty for a kind the pack lacks
  std::string type;     // "number" unless a procedure input declares another
  std::vector<std::string> choices;
  std::string value;
  std::string unit;
  std::string example_value;
  std::string example_unit;
  bool required = true;
  friend bool operator==(const InputField&, const InputField&) = default;
};

// The field's quantity has a unit: its kind is known and not dimensionless.
inline bool has_unit(const InputField& field) { return !field.si_unit.empty() && field.si_unit != "1"; }

struct CapabilityInfo {
  std::string id;
  std::vector<InputField> inputs;  // in the pack's order
  std::optional<std::string> target;
  std::optional<std::string> default_target;
  std::string_view model = kModelId;
  bool formula = false;  // a relation; false for a procedure
  // A procedure's output that a question asked for: it leads the answer, and Copy copies it.
  std::optional<std::string> asked_output;
};

// None when the pack has neither a relation nor a procedure of that key.
std::optional<CapabilityInfo> capability_by_name(std::string_view id);
std::optional<CapabilityInfo> capability_info(const velk::Pack& pack, const ModelDescription& description,
                                              std::string_view id);

}  // namespace telmor
