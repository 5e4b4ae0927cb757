// The model description: its text read strictly into records, any misfit giving the empty
// description, and the one parsed copy that every thread shares.
#include <array>
#include <mutex>

#include "front/data.h"
#include "front/record_reader.h"

extern "C" {
// From the generated model_description.S: the document's bytes (followed by a NUL) and their count.
extern const char telmor_model_description_data[];
extern const unsigned long long telmor_model_description_size;
}

namespace telmor {
namespace {

using namespace records;

Result<std::uint8_t> read_level(const Json& value, const std::string& path) {
  if (value.is_number()) {
    const std::optional<std::int64_t> level = value.as_int64();
    if (level && *level >= 0 && *level <= 255) return static_cast<std::uint8_t>(*level);
  }
  return records::type_failure(value, "an integer from 0 to 255", path);
}

Result<std::vector<EqRun>> read_eq(const Json* value, const std::string& path) {
  const JsonArray* items = nullptr;
  TELMOR_TRY_READ(items, records::read_array(value, path));
  std::vector<EqRun> runs;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Json& pair = (*items)[i];
    const std::string at = records::child_path(path, i);
    if (!pair.is_array() || pair.size() != 2) return records::type_failure(pair, "a pair of text and level", at);
    EqRun run;
    TELMOR_TRY_READ(run.text, records::read_text(&pair[0], records::child_path(at, 0)));
    TELMOR_TRY_READ(run.level, read_level(pair[1], records::child_path(at, 1)));
    runs.push_back(std::move(run));
  }
  return runs;
}

std::optional<Json> optional_value(const Json* value) {
  if (value == nullptr || value->is_null()) return std::nullopt;
  return *value;
}

constexpr std::array<Field, 3> kOutputFields{{{"symbol"}, {"meaning"}, {"unit"}}};

Result<Output> read_output(const Json& value, const std::string& path) {
  FieldValues fields;
  TELMOR_TRY_READ(fields, records::read_fields(value, kOutputFields, "Output", path));
  Output output;
  TELMOR_TRY_READ(output.symbol, records::read_text_or_empty(fields[0], records::child_path(path, "symbol")));
  TELMOR_TRY_READ(output.meaning, records::read_text_or_empty(fields[1], records::child_path(path, "meaning")));
  TELMOR_TRY_READ(output.unit, records::read_text_or_empty(fields[2], records::child_path(path, "unit")));
  return output;
}

Result<TextMap<ExampleValue>> read_example(const Json* value, const std::string& path) {
  TextMap<ExampleValue> example;
  if (value == nullptr) return example;
  if (!value->is_object()) return records::type_failure(*value, "a map", path);
  for (const velk::JsonMember& member : value->as_object()) {
    std::vector<std::string> pair;
    TELMOR_TRY_READ(pair, records::read_text_tuple(member.value, 2, records::child_path(path, member.key)));
    example[member.key] = ExampleValue{std::move(pair[0]), std::move(pair[1])};
  }
  return example;
}

// The array form lists the fields in this order.
constexpr std::array<Field, 11> kCapFields{{{"name", true},
                                            {"kind"},
                                            {"purpose"},
                                            {"eq"},
                                            {"math"},
                                            {"conditions"},
                                            {"cond_math"},
                                            {"outputs"},
                                            {"question"},
                                            {"target"},
                                            {"example"}}};

Result<CapData> read_cap(const Json& value, const std::string& path) {
  FieldValues f;
  TELMOR_TRY_READ(f, records::read_fields(value, kCapFields, "CapData", path));
  auto at = [&path](std::string_view field) { return records::child_path(path, field); };
  CapData cap;
  TELMOR_TRY_READ(cap.name, records::read_text(f[0], at("name")));
  TELMOR_TRY_READ(cap.kind, records::read_text_or_empty(f[1], at("kind")));
  TELMOR_TRY_READ(cap.purpose, records::read_text_or_empty(f[2], at("purpose")));
  TELMOR_TRY_READ(cap.eq, read_eq(f[3], at("eq")));
  cap.math = optional_value(f[4]);
  const JsonArray* items = nullptr;
  TELMOR_TRY_READ(items, records::read_array(f[5], at("conditions")));
  cap.conditions = *items;
  TELMOR_TRY_READ(items, records::read_array(f[6], at("cond_math")));
  for (const Json& tree : *items) cap.cond_math.push_back(optional_value(&tree));
  TELMOR_TRY_READ(items, records::read_array(f[7], at("outputs")));
  for (std::size_t i = 0; i < items->size(); ++i) {
    Output output;
    TELMOR_TRY_READ(output, read_output((*items)[i], records::child_path(at("outputs"), i)));
    cap.outputs.push_back(std::move(output));
  }
  TELMOR_TRY_READ(cap.question, records::read_text_or_empty(f[8], at("question")));
  TELMOR_TRY_READ(cap.target, records::read_optional_text(f[9], at("target")));
  TELMOR_TRY_READ(cap.example, read_example(f[10], at("example")));
  return cap;
}

constexpr std::array<Field, 2> kExplainFields{{{"short"}, {"standard"}}};

Result<Explain> read_explain(const Json& value, const std::string& path) {
  FieldValues f;
  TELMOR_TRY_READ(f, records::read_fields(value, kExplainFields, "Explain", path));
  Explain explain;
  TELMOR_TRY_READ(explain.short_text, records::read_optional_text(f[0], records::child_path(path, "short")));
  TELMOR_TRY_READ(explain.standard, records::read_optional_text(f[1], records::child_path(path, "standard")));
  return explain;
}

// A map of records; a key given twice keeps the record read last. Filled in place: a Result of
// a map draws a false alarm from GCC 12's -Wfree-nonheap-object.
template <class Record, class Reader>
std::optional<velk::Failure> read_record_map(const Json* value, const std::string& path, Reader reader,
                                             TextMap<Record>& map) {
  if (value == nullptr) return std::nullopt;
  if (!value->is_object()) return records::type_failure(*value, "a map", path);
  for (const velk::JsonMember& member : value->as_object()) {
    Result<Record> record = reader(member.value, records::child_path(path, member.key));
    if (!record) return record.failure();
    map.insert_or_assign(member.key, std::move(record).value());
  }
  return std::nullopt;
}

constexpr std::array<Field, 6> kDescriptionFields{
    {{"id", true}, {"dist"}, {"display", true}, {"version"}, {"caps", true}, {"explain"}}};

Result<ModelDescription> read_description(std::string_view text) {
  Json document;
  TELMOR_TRY_READ(document, velk::parse_json(text));
  if (!document.is_object()) return records::type_failure(document, "struct ModelDescription", "");
  FieldValues f;
  TELMOR_TRY_READ(f, records::read_fields(document, kDescriptionFields, "ModelDescription", ""));
  ModelDescription description;
  TELMOR_TRY_READ(description.id, records::read_text(f[0], "/id"));
  TELMOR_TRY_READ(description.dist, records::read_text_or_empty(f[1], "/dist"));
  TELMOR_TRY_READ(description.display, records::read_text(f[2], "/display"));
  TELMOR_TRY_READ(description.version, records::read_text_or_empty(f[3], "/version"));
  if (auto failure = read_record_map<CapData>(f[4], "/caps", read_cap, description.caps)) return *failure;
  if (auto failure = read_record_map<Explain>(f[5], "/explain", read_explain, description.explain)) return *failure;
  return description;
}

}  // namespace

ModelDescription parse_model_description(std::string_view text) {
  Result<ModelDescription> read = read_description(text);
  if (!read) return ModelDescription{};
  return std::move(read).value();
}

std::string_view model_description_document() {
  return std::string_view(telmor_model_description_data,
                          static_cast<std::size_t>(telmor_model_description_size));
}

std::vector<std::string_view> description_documents() { return {model_description_document()}; }

ModelDescription load_model_description(std::size_t slot) {
  const std::vector<std::string_view> documents = description_documents();
  if (slot >= documents.size()) return ModelDescription{};
  return parse_model_description(documents[slot]);
}

const ModelDescription& model_description() {
  // Never destroyed: worker threads may still read it while the process exits.
  static const ModelDescription* const description = new ModelDescription(load_model_description(0));
  return *description;
}

const CapData* capability_data(std::string_view model_id, std::string_view capability_id) {
  if (model_id != kModelId) return nullptr;
  const ModelDescription& description = model_description();
  const auto found = description.caps.find(capability_id);
  return found == description.caps.end() ? nullptr : &found->second;
}

}  // namespace telmor
