// The open page as the state report describes it:
//
//   reading      the latest question, while its banner belongs to the page
//   answer       the page's result, or that it is being computed
//   inputs       the symbol to find and the input fields
//   figures      the figures and whether they are shown one at a time
//   explanation  the result's explanation, the equation, the purpose and the conditions
//   enlarged     the enlarged figure
#include "automation/page_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/answer_card.h"
#include "app/app.h"
#include "app/lookups.h"
#include "automation/state_report.h"
#include "theme/widgets.h"
#include "velk/text.h"

namespace telmor {
namespace {

// ---------------------------------------------------------------------------------------------
// Reading

bool is_page(const SearchHit& hit, const CapabilityPage& page) {
  // Both parts have to match: the same capability key under another model is a different page.
  return hit.model == page.model.id && hit.key == page.capability;
}

// A question that was only near a capability reads "closest match".
std::string_view reading_status(const QuestionReading& reading, bool your_choice) {
  // your_choice is tested first, so a page other than the one the question was read as gets "read
  // as", even when the reading itself was only near.
  return !your_choice && is_closest_match(reading) ? "closest match" : "read as";
}

// The answer box already shows a refusal with the same words.
bool repeats_refusal(const std::optional<ComputeResult>& result, std::string_view message) {
  // A missing or solved result repeats nothing. Both texts are trimmed, so spaces around either
  // one do not make them differ.
  return result && !result->solved && velk::trim_unicode(result->message) == velk::trim_unicode(message);
}

velk::Json reading_message(const QuestionReading& reading, bool your_choice, const CapabilityPage& page) {
  // The message is null as soon as one reason holds: the page is not the one the question was read
  // as, the question was answered, there is nothing to say, or the page's own refusal says it
  // already.
  if (your_choice || reading.answered || reading.message.empty() || repeats_refusal(page.result, reading.message)) {
    return velk::Json();
  }
  return reading.message;
}

velk::Json placed_values_json(const std::vector<InputText>& inputs) {
  velk::Json values = velk::Json::array();
  for (const InputText& input : inputs) {
    velk::Json value = velk::Json::object();
    value.set("symbol", input.symbol);
    value.set("value", number_text(input.value));
    value.set("unit", input.unit);
    values.push_back(std::move(value));
  }
  return values;
}

// Null when there is no reading for the open page. Otherwise the reading's hit is compared with
// the page, and the outcome steers three members. With a hit on key "a" and key "b" of the same
// model open, your_choice is true, the status is "read as", the values are an empty array and the
// message is null.
velk::Json reading_json(const App& app, const CapabilityPage& page) {
  const QuestionReading* reading = open_capability_entry(app);
  if (reading == nullptr) return velk::Json();
  const bool your_choice = !is_page(reading->hit, page);
  velk::Json json = velk::Json::object();
  json.set("question", app.last_question);
  json.set("status", reading_status(*reading, your_choice));
  json.set("capability", page.title);
  json.set("your_choice", your_choice);
  // The values were read for the hit's inputs and would be wrong under another page's. An empty
  // array keeps the member an array in both cases.
  json.set("values", your_choice ? velk::Json::array() : placed_values_json(reading->inputs));
  json.set("message", reading_message(*reading, your_choice, page));
  // The open page's ids are passed here, not the hit's, so the list is relative to what is on
  // screen even when the reading pointed elsewhere.
  json.set("other_readings", index_entries_json(readings_other_than(*reading, page.model.id, page.capability)));
  return json;
}

// ---------------------------------------------------------------------------------------------
// Answer

velk::Json result_values_json(const std::vector<ResultValue>& values) {
  velk::Json json = velk::Json::array();
  for (const ResultValue& value : values) {
    velk::Json item = velk::Json::object();
    // The report's names differ from the struct's: "symbol" is name, "value" is text and "digits"
    // is exact.
    item.set("symbol", value.name);
    item.set("meaning", value.meaning);
    item.set("value", value.text);
    item.set("unit", value.unit);
    item.set("digits", value.exact);
    json.push_back(std::move(item));
  }
  return json;
}

velk::Json texts_json(const std::vector<std::string>& texts) {
  velk::Json json = velk::Json::array();
  for (const std::string& text : texts) json.push_back(text);
  return json;
}

// Declared ahead because answer_json calls it before its definition.
velk::Json answer_state_json(const App& app, const CapabilityPage& page);

// One mark feeds two members, told apart by the flag: the frame count as a whole number, or the
// milliseconds. A mark not yet made gives null in both.
velk::Json mark_json(const std::optional<TimingMark>& mark, bool frames) {
  if (!mark) return velk::Json();
  if (frames) return velk::Json(static_cast<unsigned long>(mark->frames));
  // Rounded to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
  return velk::Json(std::round(mark->ms * 10.0) / 10.0);
}

// The latest question's way to the screen; null before any question.
velk::Json timing_json(const std::optional<QuestionTiming>& timing) {
  if (!timing) return velk::Json();
  velk::Json json = velk::Json::object();
  // The two marks are separate optionals, so the card can have numbers while the figures are still
  // null.
  json.set("card_ms", mark_json(timing->card, false));
  json.set("card_frames", mark_json(timing->card, true));
  json.set("figures_ms", mark_json(timing->figures, false));
  json.set("figures_frames", mark_json(timing->figures, true));
  return json;
}

// A recomputation keeps showing the result it replaces.
velk::Json answer_json(const App& app, const CapabilityPage& page) {
  velk::Json json = answer_state_json(app, page);
  // Set here and not in answer_state_json, which returns early while there is no result; this way
  // the member is present in that state too.
  json.set("timing", timing_json(app.timing));
  return json;
}

velk::Json answer_state_json(const App& app, const CapabilityPage& page) {
  velk::Json json = velk::Json::object();
  // Everything below dereferences the result, so this return comes first. The object then holds
  // just the state and the title, with no outcome or values.
  if (!page.result) {
    json.set("state", "computing");
    json.set("title", "Computing");
    return json;
  }
  const ComputeResult& result = *page.result;
  // Computing wins over the result's own state. A solved result under recomputation reads
  // "computing" and still carries its values below, so a reader of the report cannot tell from the
  // state alone which members are there.
  json.set("state", page.computing ? "computing" : result.solved ? "answer" : "refused");
  json.set("title", answer_title(app, page));
  json.set("outcome", result.outcome);
  json.set("worked_example", !page.edited);
  // The split follows the result and not the state: a refusal that is being recomputed keeps its
  // message.
  if (result.solved) {
    json.set("values", result_values_json(result.values));
    json.set("method", result.title);
    json.set("assumptions", texts_json(result.assumptions));
  } else {
    json.set("message", result.message);
  }
  return json;
}

// ---------------------------------------------------------------------------------------------
// Inputs

velk::Json field_json(const InputField& field) {
  // A unit of "1" is no unit: the editor shows none, whatever it holds.
  const bool unit = has_unit(field);
  velk::Json json = velk::Json::object();
  json.set("symbol", field.symbol);
  json.set("meaning", field.meaning);
  json.set("value", field.value);
  // Both unit members stay in the object as empty strings when there is no unit, so a field's
  // members are the same for every input.
  json.set("unit", unit ? field.unit : std::string());
  json.set("unit_default", unit ? field.si_unit : std::string());
  json.set("type", field.type);
  json.set("optional", !field.required);
  json.set("choices", texts_json(field.choices));
  return json;
}

// Takes the first input with the symbol. Without a match the meaning is empty, which is no error.
std::string meaning_of(const std::vector<InputField>& inputs, std::string_view symbol) {
  const auto input = std::find_if(inputs.begin(), inputs.end(), [&](const InputField& f) { return f.symbol == symbol; });
  return input != inputs.end() ? input->meaning : std::string();
}

// A procedure has nothing to find.
velk::Json find_json(const CapabilityInfo& info) {
  if (!info.formula) return velk::Json();
  velk::Json json = velk::Json::object();
  // A formula without a target still gives an object, with two empty strings; null is kept for
  // procedures.
  json.set("symbol", info.target.value_or(std::string()));
  json.set("meaning", info.target ? meaning_of(info.inputs, *info.target) : std::string());
  return json;
}

velk::Json page_inputs_json(const CapabilityInfo& info) {
  velk::Json json = velk::Json::object();
  // The meaning is looked up in the full list of inputs, because the fields below leave the target
  // out.
  json.set("find", find_json(info));
  json.set("fields", inputs_json(info.inputs, info.target));
  return json;
}

// ---------------------------------------------------------------------------------------------
// Figures

velk::Json figure_items_json(const std::vector<FigureView>& figures) {
  velk::Json items = velk::Json::array();
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const ResultFigure& figure = figures[i].figure;
    velk::Json item = velk::Json::object();
    // Positions are counted from 1 in the report and from 0 in the code; "current" and the
    // enlarged figure's index are shifted the same way.
    item.set("index", i + 1);
    item.set("title", figure.title);
    item.set("kind", figure.slug);
    item.set("caption", figure.caption);
    items.push_back(std::move(item));
  }
  return items;
}

// Whether they were shown one at a time is the previous frame's, which may be another page's.
velk::Json figures_json(const CapabilityPage& page, bool one_at_a_time_drawn) {
  const bool none = page.figures.empty();
  // The flag says nothing about this page's figures, so an empty list overrides it. With three
  // figures, the flag set and selected_figure 1, the report reads count 3, "one at a time",
  // current 2; with the flag clear it reads "all" and current is null.
  const bool one_at_a_time = !none && one_at_a_time_drawn;
  velk::Json json = velk::Json::object();
  json.set("count", page.figures.size());
  json.set("shown", none ? "none" : one_at_a_time ? "one at a time" : "all");
  json.set("current", one_at_a_time ? velk::Json(page.selected_figure + 1) : velk::Json());
  json.set("items", figure_items_json(page.figures));
  return json;
}

// ---------------------------------------------------------------------------------------------
// Explanation

// Raised and lowered runs are bracketed: r, s lowered, " = r", 1 lowered reads "r_(s) = r_(1)".
velk::Json formula_json(const std::vector<EqRun>& runs) {
  std::string text;
  for (const EqRun& run : runs) {
    // Level 1 is raised and 2 is lowered; any other level is plain text. The runs x and a raised 2
    // read "x^(2)".
    if (run.level == 1) {
      text += "^(" + run.text + ")";
    } else if (run.level == 2) {
      text += "_(" + run.text + ")";
    } else {
      text += run.text;
    }
  }
  const std::string_view trimmed = velk::trim_unicode(text);
  // No runs, or plain runs of nothing but spaces, give null. An empty raised run does not, since
  // its brackets "^()" remain.
  return trimmed.empty() ? velk::Json() : velk::Json(trimmed);
}

velk::Json conditions_json(const std::vector<velk::Json>& conditions) {
  velk::Json json = velk::Json::array();
  for (const velk::Json& condition : conditions) {
    // A condition that is not a string is written out as JSON text, so the array holds strings
    // throughout.
    json.push_back(condition.is_string() ? condition.as_string() : velk::write_json(condition));
  }
  return json;
}

velk::Json explanation_text(const std::optional<ComputeResult>& result) {
  // A refusal has no explanation to show, even if the result carries one. During a recomputation
  // the previous result's explanation stays, as its values do.
  if (!result || !result->solved || !result->explanation) return velk::Json();
  return *result->explanation;
}

velk::Json explanation_json(const CapabilityPage& page) {
  // The page may have no description. The members are set all the same, each with its own empty
  // form: null for the formula, an empty string for the purpose, an empty array for the
  // conditions.
  const CapData* data = page.description;
  velk::Json json = velk::Json::object();
  json.set("text", explanation_text(page.result));
  json.set("formula", data != nullptr ? formula_json(data->eq) : velk::Json());
  json.set("purpose", data != nullptr ? data->purpose : std::string());
  json.set("holds_when", data != nullptr ? conditions_json(data->conditions) : velk::Json::array());
  return json;
}

// ---------------------------------------------------------------------------------------------
// Enlarged

velk::Json enlarged_json(const App& app, const CapabilityPage& page) {
  // The index is kept in the App and not in the page, so it can lie past the end of this page's
  // figures. With two figures, index 1 reports 2 of 2 and index 2 gives null; the subscript below
  // relies on this test.
  if (!app.enlarged_figure || *app.enlarged_figure >= page.figures.size()) return velk::Json();
  const std::size_t position = *app.enlarged_figure;
  const ResultFigure& figure = page.figures[position].figure;
  velk::Json json = velk::Json::object();
  json.set("index", position + 1);
  json.set("of", page.figures.size());
  json.set("title", figure.title);
  json.set("caption", figure.caption);
  return json;
}

}  // namespace

velk::JsonArray inputs_json(std::span<const InputField> inputs, const std::optional<std::string>& find) {
  velk::JsonArray fields;
  for (const InputField& field : inputs) {
    // Without a symbol to find nothing is skipped, and the fields match the inputs one for one.
    if (find && field.symbol == *find) continue;
    fields.push_back(field_json(field));
  }
  return fields;
}

velk::JsonObject page_report(const App& app, const CapabilityPage& page) {
  return {
      {"reading", reading_json(app, page)},
      {"answer", answer_json(app, page)},
      {"inputs", page_inputs_json(page.info)},
      {"figures", figures_json(page, app.previous_regions.figures_one_at_a_time)},
      {"explanation", explanation_json(page)},
      {"enlarged", enlarged_json(app, page)},
  };
}

}  // namespace telmor
