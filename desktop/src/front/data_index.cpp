// The family catalogue: its text read strictly (a misfit stops the program), this model's
// entries kept, and what the window takes from them: its title, its id and a first question.
#include <array>

#include "front/data.h"
#include "front/embedded.h"
#include "velk/fault.h"
#include "front/record_reader.h"

namespace telmor {
namespace {

using namespace records;

// The three texts are taken by position: id, name, kind. The kind is stored as read, without a
// check against the two values that IndexCap names.
Result<IndexCap> read_cap(const Json& value, const std::string& path) {
  VELK_TRY(triple, records::read_text_tuple(value, 3, path));
  return IndexCap{std::move(triple[0]), std::move(triple[1]), std::move(triple[2])};
}

constexpr std::array<Field, 2> kTopicFields{{{"name", true}, {"caps", true}}};

// Capabilities stay in document order, which matters later: first_capability_with_question takes
// the first one that matches.
Result<IndexTopic> read_topic(const Json& value, const std::string& path) {
  VELK_TRY(f, records::read_fields(value, kTopicFields, "IndexTopic", path));
  IndexTopic topic;
  VELK_TRY_ASSIGN(topic.name, records::read_text(f[0], records::child_path(path, "name")));
  const std::string caps_path = records::child_path(path, "caps");
  VELK_TRY(caps, records::read_array(f[1], caps_path));
  for (std::size_t i = 0; i < caps->size(); ++i) {
    VELK_TRY(cap, read_cap((*caps)[i], records::child_path(caps_path, i)));
    topic.caps.push_back(std::move(cap));
  }
  return topic;
}

// The array form lists the fields in this order.
constexpr std::array<Field, 6> kModelFields{
    {{"id", true}, {"display", true}, {"field", true}, {"summary", true}, {"version", true}, {"topics", true}}};

// As in read_topic, f is indexed by position in the field list above, so the two must change
// together. A misfit in one topic fails the whole entry, and through parse_model_index the whole
// catalogue.
Result<IndexModel> read_model(const Json& value, const std::string& path) {
  VELK_TRY(f, records::read_fields(value, kModelFields, "IndexModel", path));
  auto at = [&path](std::string_view field) { return records::child_path(path, field); };
  IndexModel model;
  VELK_TRY_ASSIGN(model.id, records::read_text(f[0], at("id")));
  VELK_TRY_ASSIGN(model.display, records::read_text(f[1], at("display")));
  VELK_TRY_ASSIGN(model.field, records::read_text(f[2], at("field")));
  VELK_TRY_ASSIGN(model.summary, records::read_text(f[3], at("summary")));
  VELK_TRY_ASSIGN(model.version, records::read_text(f[4], at("version")));
  VELK_TRY(topics, records::read_array(f[5], at("topics")));
  for (std::size_t i = 0; i < topics->size(); ++i) {
    VELK_TRY(topic, read_topic((*topics)[i], records::child_path(at("topics"), i)));
    model.topics.push_back(std::move(topic));
  }
  return model;
}

}  // namespace

// A catalogue without an entry of this model is a success with an empty list, not a failure.
// Several entries with this id are all kept, in document order.
Result<std::vector<IndexModel>> parse_model_index(std::string_view text) {
  VELK_TRY(document, velk::parse_json(text));
  if (!document.is_array()) return records::type_failure(document, "a sequence of struct IndexModel", "");
  std::vector<IndexModel> kept;
  const JsonArray& entries = document.as_array();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Every entry must fit, even those of the other models that are dropped.
    VELK_TRY(model, read_model(entries[i], records::child_path("", i)));
    if (model.id == kModelId) kept.push_back(std::move(model));
  }
  return kept;
}

// Unlike the description, which falls back to an empty one, a bad catalogue is raised as a fault
// that carries the reader's reason.
std::vector<IndexModel> index_from_text(std::string_view text) {
  Result<std::vector<IndexModel>> read = parse_model_index(text);
  if (!read) throw velk::ProgramFault("the bundled index is valid: " + read.error());
  return std::move(read).value();
}

std::string_view model_index_document() {
  return embedded::as_text(embedded::model_index());
}

std::vector<IndexModel> load_model_index() { return index_from_text(model_index_document()); }

// The vector is never deleted, so the returned reference holds until the process ends, even for
// threads still running during exit.
const std::vector<IndexModel>& model_index() {
  // A fault leaves the static unset, so the next caller reads again (and faults again).
  static const std::vector<IndexModel>* const index = new std::vector<IndexModel>(load_model_index());
  return *index;
}

std::string window_title(const std::vector<IndexModel>& index) {
  for (const IndexModel& model : index) {
    if (model.id == kModelId) return "TELMOR " + model.display;
  }
  return "TELMOR";
}

std::string window_title() { return window_title(model_index()); }

std::string app_id() { return "telmor-" + std::string(kModelId); }

// An empty description, which is also what a document that does not fit leaves behind, ends the
// search at once. Otherwise each id is looked up in the description; an id missing there, or one
// whose question is empty, is passed over. If the first has no record, the second an empty
// question and the third a text, the third's text is returned.
std::optional<std::string> first_capability_with_question(const std::vector<IndexCap>& caps,
                                                          const ModelDescription& description) {
  if (description.caps.empty()) return std::nullopt;
  for (const IndexCap& cap : caps) {
    const auto found = description.caps.find(cap.id);
    if (found != description.caps.end() && !found->second.question.empty()) return found->second.question;
  }
  return std::nullopt;
}

// Catalogue order decides which question wins, since the description's map has no order of its
// own.
std::optional<std::string> first_example_question(std::string_view model_id, const std::vector<IndexModel>& index,
                                                  const ModelDescription& description) {
  if (model_id != kModelId) return std::nullopt;
  for (const IndexModel& model : index) {
    if (model.id != model_id) continue;
    for (const IndexTopic& topic : model.topics) {
      if (std::optional<std::string> question = first_capability_with_question(topic.caps, description)) {
        return question;
      }
    }
    // Only the first entry with this id is searched; when it has no question, a later entry with
    // the same id is not tried.
    return std::nullopt;
  }
  return std::nullopt;
}

// The id is tested here as well, before the shared documents are touched, so a foreign id neither
// parses them nor meets a catalogue fault.
std::optional<std::string> first_example_question(std::string_view model_id) {
  if (model_id != kModelId) return std::nullopt;
  return first_example_question(model_id, model_index(), model_description());
}

}  // namespace telmor
