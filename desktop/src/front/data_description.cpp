// The model description: its text read strictly into records, any misfit giving the empty
// description, and the one parsed copy that every thread shares.
#include <array>
#include <mutex>

#include "front/data.h"
#include "front/embedded.h"
#include "front/record_reader.h"

namespace telmor {
namespace {

using namespace records;

// The number has to convert to a 64-bit integer and lie in 0 to 255 before the cast. A 2 is stored
// as 2, while 256, which eight bits would wrap to 0, is refused. The limit is that of the storage
// type, so a level above 2 also passes here.
Result<std::uint8_t> read_level(const Json& value, const std::string& path) {
  if (value.is_number()) {
    const std::optional<std::int64_t> level = value.as_int64();
    if (level && *level >= 0 && *level <= 255) return static_cast<std::uint8_t>(*level);
  }
  return records::type_failure(value, "an integer from 0 to 255", path);
}

// Runs keep the order of the array, so [["x", 0], ["2", 1]] becomes a baseline x followed by a
// raised 2. One malformed run fails the whole equation, and the index in the path tells which run
// it was.
Result<std::vector<EqRun>> read_eq(const Json* value, const std::string& path) {
  VELK_TRY(items, records::read_array(value, path));
  std::vector<EqRun> runs;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const Json& pair = (*items)[i];
    const std::string at = records::child_path(path, i);
    // The size is checked before pair[0] and pair[1] are read below; a shorter array has no such
    // elements.
    if (!pair.is_array() || pair.size() != 2) return records::type_failure(pair, "a pair of text and level", at);
    EqRun run;
    VELK_TRY_ASSIGN(run.text, records::read_text(&pair[0], records::child_path(at, 0)));
    VELK_TRY_ASSIGN(run.level, read_level(pair[1], records::child_path(at, 1)));
    runs.push_back(std::move(run));
  }
  return runs;
}

// A field left out and a field given as null both come back empty. Otherwise the value is copied,
// because the pointer leads into a parsed document that is gone once read_description returns.
std::optional<Json> optional_value(const Json* value) {
  if (value == nullptr || value->is_null()) return std::nullopt;
  return *value;
}

// read_output picks its values by position in this list, fields[0] being the symbol, so a change
// of order here must be made there too.
constexpr std::array<Field, 3> kOutputFields{{{"symbol"}, {"meaning"}, {"unit"}}};

Result<Output> read_output(const Json& value, const std::string& path) {
  VELK_TRY(fields, records::read_fields(value, kOutputFields, "Output", path));
  Output output;
  VELK_TRY_ASSIGN(output.symbol, records::read_text_or_empty(fields[0], records::child_path(path, "symbol")));
  VELK_TRY_ASSIGN(output.meaning, records::read_text_or_empty(fields[1], records::child_path(path, "meaning")));
  VELK_TRY_ASSIGN(output.unit, records::read_text_or_empty(fields[2], records::child_path(path, "unit")));
  return output;
}

// A missing example is an empty map, which leaves the input fields without a value and in their SI
// unit. Each entry is a pair of texts, value first and unit second; an empty unit is kept as it
// is, and fill_example then falls back to the SI unit.
Result<TextMap<ExampleValue>> read_example(const Json* value, const std::string& path) {
  TextMap<ExampleValue> example;
  if (value == nullptr) return example;
  if (!value->is_object()) return records::type_failure(*value, "a map", path);
  for (const velk::JsonMember& member : value->as_object()) {
    VELK_TRY(pair, records::read_text_tuple(member.value, 2, records::child_path(path, member.key)));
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

// The numbers in f[0] to f[10] are positions in kCapFields, so a field inserted in the middle of
// that list shifts every later index here. The first misfit ends the reading, and the partly
// filled record is dropped with it.
Result<CapData> read_cap(const Json& value, const std::string& path) {
  VELK_TRY(f, records::read_fields(value, kCapFields, "CapData", path));
  auto at = [&path](std::string_view field) { return records::child_path(path, field); };
  CapData cap;
  VELK_TRY_ASSIGN(cap.name, records::read_text(f[0], at("name")));
  VELK_TRY_ASSIGN(cap.kind, records::read_text_or_empty(f[1], at("kind")));
  VELK_TRY_ASSIGN(cap.purpose, records::read_text_or_empty(f[2], at("purpose")));
  VELK_TRY_ASSIGN(cap.eq, read_eq(f[3], at("eq")));
  cap.math = optional_value(f[4]);
  const JsonArray* items = nullptr;
  VELK_TRY_ASSIGN(items, records::read_array(f[5], at("conditions")));
  // The array is copied out because items points at borrowed data and is reused for the next two
  // fields.
  cap.conditions = *items;
  VELK_TRY_ASSIGN(items, records::read_array(f[6], at("cond_math")));
  // A null tree is stored as an empty optional instead of being skipped, so entry i of the array
  // stays entry i of cond_math.
  for (const Json& tree : *items) cap.cond_math.push_back(optional_value(&tree));
  VELK_TRY_ASSIGN(items, records::read_array(f[7], at("outputs")));
  for (std::size_t i = 0; i < items->size(); ++i) {
    VELK_TRY(output, read_output((*items)[i], records::child_path(at("outputs"), i)));
    cap.outputs.push_back(std::move(output));
  }
  VELK_TRY_ASSIGN(cap.question, records::read_text_or_empty(f[8], at("question")));
  VELK_TRY_ASSIGN(cap.target, records::read_optional_text(f[9], at("target")));
  VELK_TRY_ASSIGN(cap.example, read_example(f[10], at("example")));
  return cap;
}

constexpr std::array<Field, 2> kExplainFields{{{"short"}, {"standard"}}};

Result<Explain> read_explain(const Json& value, const std::string& path) {
  VELK_TRY(f, records::read_fields(value, kExplainFields, "Explain", path));
  Explain explain;
  VELK_TRY_ASSIGN(explain.short_text, records::read_optional_text(f[0], records::child_path(path, "short")));
  VELK_TRY_ASSIGN(explain.standard, records::read_optional_text(f[1], records::child_path(path, "standard")));
  return explain;
}

// A map of records; a key given twice keeps the record read last. Filled in place: a Result of
// a map draws a false alarm from GCC 12's -Wfree-nonheap-object.
template <class Record, class Reader>
std::optional<velk::Failure> read_record_map(const Json* value, const std::string& path, Reader reader,
                                             TextMap<Record>& map) {
  // An empty return means success here, the reverse of a Result: callers treat a filled optional
  // as the error. A missing map counts as success and leaves the target untouched. After a failure
  // the target may already hold the records read before the misfit, so it must not be used.
  if (value == nullptr) return std::nullopt;
  if (!value->is_object()) return records::type_failure(*value, "a map", path);
  for (const velk::JsonMember& member : value->as_object()) {
    VELK_TRY(record, reader(member.value, records::child_path(path, member.key)));
    map.insert_or_assign(member.key, std::move(record));
  }
  return std::nullopt;
}

constexpr std::array<Field, 6> kDescriptionFields{
    {{"id", true}, {"dist"}, {"display", true}, {"version"}, {"caps", true}, {"explain"}}};

// The pieces are read into a local description that is handed out only when all of them fit, so no
// caller sees half a document. The root has to be an object, which is checked before read_fields.
// Paths start at the empty root and grow with each nested reader.
Result<ModelDescription> read_description(std::string_view text) {
  VELK_TRY(document, velk::parse_json(text));
  if (!document.is_object()) return records::type_failure(document, "struct ModelDescription", "");
  VELK_TRY(f, records::read_fields(document, kDescriptionFields, "ModelDescription", ""));
  ModelDescription description;
  VELK_TRY_ASSIGN(description.id, records::read_text(f[0], "/id"));
  VELK_TRY_ASSIGN(description.dist, records::read_text_or_empty(f[1], "/dist"));
  VELK_TRY_ASSIGN(description.display, records::read_text(f[2], "/display"));
  VELK_TRY_ASSIGN(description.version, records::read_text_or_empty(f[3], "/version"));
  if (auto failure = read_record_map<CapData>(f[4], "/caps", read_cap, description.caps)) return *failure;
  if (auto failure = read_record_map<Explain>(f[5], "/explain", read_explain, description.explain)) return *failure;
  return description;
}

}  // namespace

// All or nothing: a single level of 256 in one equation empties the entire description, and the
// reason is dropped. Callers notice only that caps is empty, so lookups by capability id find
// nothing.
ModelDescription parse_model_description(std::string_view text) {
  Result<ModelDescription> read = read_description(text);
  if (!read) return ModelDescription{};
  return std::move(read).value();
}

std::string_view model_description_document() {
  return embedded::as_text(embedded::model_description());
}

std::vector<std::string_view> description_documents() { return {model_description_document()}; }

// With the one document listed above, slot 0 is parsed and slot 1 or higher takes the early
// return.
ModelDescription load_model_description(std::size_t slot) {
  const std::vector<std::string_view> documents = description_documents();
  if (slot >= documents.size()) return ModelDescription{};
  return parse_model_description(documents[slot]);
}

// Initialization of a local static runs once, with other first callers waiting for it, so no lock
// is needed. A document that does not fit yields the empty description, which is then kept for the
// rest of the run and not read again.
const ModelDescription& model_description() {
  // Never destroyed: worker threads may still read it while the process exits.
  static const ModelDescription* const description = new ModelDescription(load_model_description(0));
  return *description;
}

// The id is compared first, so a foreign id does not set off the parse. The pointer leads into the
// shared description, which is neither changed nor destroyed, so callers may hold on to it.
// TextHash and std::equal_to<> let the map be searched with the view itself, without building a
// string.
const CapData* capability_data(std::string_view model_id, std::string_view capability_id) {
  if (model_id != kModelId) return nullptr;
  const ModelDescription& description = model_description();
  const auto found = description.caps.find(capability_id);
  return found == description.caps.end() ? nullptr : &found->second;
}

}  // namespace telmor
