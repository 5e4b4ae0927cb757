/*
 * Turns a JSON state report into a ScreenContext in one pass. read_screen_context goes through the
 * report section by section and hands its members to small readers, which choose the form: plain
 * text, optional text, optional count or a list. A list that is not an array becomes an empty
 * vector and a null text an empty string, so a partial report still gives a complete context. The
 * readers keep no state and report no errors.
 */
#include "intent/screen_context.h"

namespace telmor {
namespace {

std::string text(const velk::Json& value) { return json_display_text(value); }

// Unlike text(), a number or an object gives no value here instead of its JSON text. An empty
// string still counts as a value.
std::optional<std::string> string_member(const velk::Json& value) {
  if (value.is_string()) return value.as_string();
  return std::nullopt;
}

// Takes a number written in plain digits: "2" gives 2, while "-1", "2.0" and "1e3" give no value.
// Ruling out the minus sign first keeps the cast to std::size_t from wrapping to a huge index.
std::optional<std::size_t> count_member(const velk::Json& value) {
  if (!value.is_number()) return std::nullopt;
  const std::string& written = value.number_text();
  if (written.empty() || written.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::optional<std::int64_t> number = value.as_int64();
  if (!number) return std::nullopt;
  return static_cast<std::size_t>(*number);
}

// The display text of one member of every entry of a list.
std::vector<std::string> texts_of(const velk::Json& list, std::string_view member) {
  std::vector<std::string> texts;
  if (!list.is_array()) return texts;
  // An entry adds a text even when its own is empty, so the titles and captions read from the same
  // list keep equal lengths and matching indexes.
  for (const velk::Json& entry : list.as_array()) texts.push_back(text(entry[member]));
  return texts;
}

ScreenInput read_input(const velk::Json& field) {
  ScreenInput input;
  input.symbol = text(field["symbol"]);
  input.meaning = text(field["meaning"]);
  input.value = text(field["value"]);
  const std::string unit = text(field["unit"]);
  const std::string unit_default = text(field["unit_default"]);
  // The unit in use wins over the default. An empty "unit" with "unit_default" of "kg" gives unit
  // "kg" and has_unit true; with both empty, has_unit is false.
  input.unit = unit.empty() ? unit_default : unit;
  input.type = text(field["type"]);
  if (field["choices"].is_array()) {
    for (const velk::Json& choice : field["choices"].as_array()) input.choices.push_back(text(choice));
  }
  input.has_unit = !unit.empty() || !unit_default.empty();
  return input;
}

ScreenAnswerValue read_answer_value(const velk::Json& value) {
  // Filled by position, and all four are strings: the order must follow the fields of
  // ScreenAnswerValue, since a swap would still compile.
  return {text(value["symbol"]), text(value["meaning"]), text(value["value"]), text(value["unit"])};
}

}  // namespace

std::string json_display_text(const velk::Json& value) {
  if (value.is_null()) return {};
  // Strings are handled before write_json, which would put quotes around them and escape their
  // characters.
  if (value.is_string()) return value.as_string();
  return velk::write_json(value);
}

std::vector<ScreenSearchResult> read_search_results(const velk::Json& state) {
  std::vector<ScreenSearchResult> results;
  const velk::Json& list = state["search"]["results"];
  if (!list.is_array()) return results;
  for (const velk::Json& entry : list.as_array()) results.push_back({text(entry["name"]), text(entry["open"])});
  return results;
}

// last_set_input, answer_stale and regions_stale are not read from the report. They keep their
// defaults, so a freshly read context counts as up to date.
ScreenContext read_screen_context(const velk::Json& state) {
  ScreenContext context;
  context.view = text(state["view"]);
  const velk::Json& theme = state["window"]["theme"];
  // Anything but the exact string "light" counts as dark, a missing theme included, which agrees
  // with the field's default.
  context.dark = !(theme.is_string() && theme.as_string() == "light");
  context.model_id = string_member(state["model"]["id"]);
  const velk::Json& capability = state["capability"];
  context.open_capability = string_member(capability["open"]);
  context.capability_name = text(capability["name"]);
  context.finding = state["inputs"]["find"].is_object();
  context.finding_symbol = text(state["inputs"]["find"]["symbol"]);
  context.finding_meaning = text(state["inputs"]["find"]["meaning"]);
  const velk::Json& fields = state["inputs"]["fields"];
  if (fields.is_array()) {
    for (const velk::Json& field : fields.as_array()) context.inputs.push_back(read_input(field));
  }
  const velk::Json& answer = state["answer"];
  context.answer_state = text(answer["state"]);
  if (answer["values"].is_array()) {
    for (const velk::Json& value : answer["values"].as_array()) context.answer_values.push_back(read_answer_value(value));
  }
  context.answer_message = text(answer["message"]);
  const velk::Json& figures = state["figures"];
  context.figure_titles = texts_of(figures["items"], "title");
  context.figure_captions = texts_of(figures["items"], "caption");
  context.one_at_a_time = figures["shown"].is_string() && figures["shown"].as_string() == "one at a time";
  context.current_figure = count_member(figures["current"]);
  context.enlarged_figure = count_member(state["enlarged"]["index"]);
  context.about_open = state["about"].is_object();
  context.search_text = text(state["search"]["text"]);
  context.search_results = read_search_results(state);
  context.other_readings = texts_of(state["reading"]["other_readings"], "name");
  context.closest_readings = texts_of(state["not_read"]["closest"], "name");
  context.reading_shown = state["reading"].is_object() || state["not_read"].is_object();
  const velk::Json& explanation = state["explanation"]["text"];
  // An empty explanation is left unset, so that has_value() means there is a text to show.
  if (explanation.is_string() && !explanation.as_string().empty()) context.explanation = explanation.as_string();
  if (state["rects"].is_object()) {
    // The keys alone are kept, without their rectangles: the screenshot command looks a part up by
    // its name.
    for (const velk::JsonMember& member : state["rects"].as_object()) context.region_names.push_back(member.key);
  }
  context.app_version = text(state["app"]["version"]);
  context.path_names = texts_of(state["path"], "name");
  context.tab_shown = capability["tab"].is_string();
  const velk::Json& page_bar = state["scroll"]["page"]["bar"];
  context.page_scrolls = page_bar.is_bool() && page_bar.as_bool();
  return context;
}

}  // namespace telmor
