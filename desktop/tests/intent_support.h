// Phrase words for the interpreter's tests: a text cut at blanks, and words back to text; a
// screen written back as the state report it was read from; a phrase's result as one line.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "action/action_json.h"
#include "app/operations.h"
#include "intent/screen_prediction.h"
#include "intent/interpret.h"
#include "intent/screen_context.h"
#include "intent/words.h"
#include "velk/json.h"

namespace intent_test {

// Stream extraction skips runs of blanks and leaves punctuation attached to its word, so a test
// that wants a comma as a word of its own writes blanks around it, as in "next , open ohm".
inline std::vector<telmor::PhraseWord> words_of(const std::string& text) {
  std::vector<telmor::PhraseWord> words;
  std::istringstream stream(text);
  for (std::string raw; stream >> raw;) words.push_back(telmor::phrase_word(raw));
  return words;
}

// The other members keep their defaults, which is enough for matching by symbol or meaning;
// field() below fills in the rest.
inline telmor::ScreenInput input(std::string symbol, std::string meaning = {}) {
  telmor::ScreenInput made;
  made.symbol = std::move(symbol);
  made.meaning = std::move(meaning);
  return made;
}

// Joins the raw spellings with one blank between them, so the original spacing is lost and an
// empty list gives an empty text.
inline std::string text_of(const std::vector<telmor::PhraseWord>& words) {
  std::string text;
  for (const telmor::PhraseWord& word : words) text += (text.empty() ? "" : " ") + word.raw;
  return text;
}

inline telmor::ScreenInput field(std::string symbol, std::string meaning, std::string value, std::string unit,
                                 std::string type = "number", std::vector<std::string> choices = {}) {
  // Read before unit is moved from below; afterwards its content could no longer be relied on.
  const bool has_unit = !unit.empty();
  // The values are matched by position, so this order must follow the order of the members of
  // ScreenInput.
  return {std::move(symbol), std::move(meaning), std::move(value), std::move(unit), std::move(type),
          std::move(choices), has_unit};
}

// This model's capability page as opening it shows it, with the worked example's values.
inline telmor::ScreenContext capability_screen(std::string_view capability) {
  telmor::ScreenContext context;
  context.app_version = "1.5.0";
  telmor::reset_view_to_capability(context, "corvel", capability);
  // Marks the page as up to date, so a lookup does not refresh what the reset has just set.
  // screen_of sets this flag again when it wants the figures.
  context.answer_stale = false;
  context.regions_stale = false;
  return context;
}

// Wraps each text in an object of its own: {"a", "b"} with member "title" becomes [{"title": "a"},
// {"title": "b"}].
inline velk::Json texts_list(const std::vector<std::string>& texts, const char* member) {
  velk::Json list = velk::Json::array();
  for (const std::string& text : texts) {
    velk::Json entry = velk::Json::object();
    entry.set(member, text);
    list.push_back(std::move(entry));
  }
  return list;
}

inline velk::Json object_of(std::initializer_list<std::pair<const char*, velk::Json>> members) {
  velk::Json object = velk::Json::object();
  // The elements of an initializer list are const, so the values are copied here and cannot be
  // moved out.
  for (const auto& [key, value] : members) object.set(key, value);
  return object;
}

// Each figure's title, and its caption when the context has one.
inline velk::Json figure_items(const telmor::ScreenContext& c) {
  velk::Json items = texts_list(c.figure_titles, "title");
  // Both bounds are needed, since there may be fewer captions than titles, or more. A figure past
  // the last caption gets no "caption" member.
  for (std::size_t i = 0; i < items.size() && i < c.figure_captions.size(); ++i) {
    items.as_array()[i].set("caption", c.figure_captions[i]);
  }
  return items;
}

// The state report that reads back as the context (the prediction's own fields aside).
inline velk::Json state_of(const telmor::ScreenContext& c) {
  velk::Json fields = velk::Json::array();
  for (const telmor::ScreenInput& in : c.inputs) {
    velk::Json choices = velk::Json::array();
    for (const std::string& choice : in.choices) choices.push_back(choice);
    fields.push_back(object_of({{"symbol", in.symbol}, {"meaning", in.meaning}, {"value", in.value},
                                {"unit", in.unit}, {"unit_default", ""}, {"type", in.type}, {"choices", choices}}));
  }
  velk::Json values = velk::Json::array();
  for (const telmor::ScreenAnswerValue& v : c.answer_values) {
    values.push_back(object_of({{"symbol", v.symbol}, {"meaning", v.meaning}, {"value", v.value}, {"unit", v.unit}}));
  }
  velk::Json results = velk::Json::array();
  for (const telmor::ScreenSearchResult& r : c.search_results) {
    results.push_back(object_of({{"name", r.name}, {"open", r.open}}));
  }
  velk::Json rects = velk::Json::object();
  // The names of the regions are what counts; their rectangles are left empty.
  for (const std::string& name : c.region_names) rects.set(name, velk::Json::array());
  const auto optional_text = [](const std::optional<std::string>& text) {
    // A missing text is written as a default-made Json, so the key stays in the report.
    return text ? velk::Json(*text) : velk::Json();
  };
  const auto optional_count = [](const std::optional<std::size_t>& n) {
    // The cast gives Json the same integer type whether size_t is unsigned long or unsigned long
    // long on the platform.
    return n ? velk::Json(static_cast<unsigned long long>(*n)) : velk::Json();
  };
  // Several flags are told by what a member holds: "about", "enlarged" and "find" have an object
  // when they are open and a default-made Json when not, and "tab" has "inputs" when the tab is
  // shown.
  velk::Json state = object_of({
      {"view", c.view},
      {"window", object_of({{"theme", c.dark ? "dark" : "light"}})},
      {"model", object_of({{"id", optional_text(c.model_id)}})},
      {"capability", object_of({{"name", c.capability_name}, {"open", optional_text(c.open_capability)},
                                {"tab", c.tab_shown ? velk::Json("inputs") : velk::Json()}})},
      {"inputs", object_of({{"find", c.finding ? object_of({{"symbol", c.finding_symbol}, {"meaning", c.finding_meaning}}) : velk::Json()}, {"fields", fields}})},
      {"answer", object_of({{"state", c.answer_state}, {"message", c.answer_message}, {"values", values}})},
      {"figures", object_of({{"items", figure_items(c)},
                             {"shown", c.one_at_a_time ? "one at a time" : "all"},
                             {"current", optional_count(c.current_figure)}})},
      {"enlarged", c.enlarged_figure ? object_of({{"index", optional_count(c.enlarged_figure)}}) : velk::Json()},
      {"about", c.about_open ? velk::Json::object() : velk::Json()},
      {"search", object_of({{"text", c.search_text}, {"results", results}})},
      {"explanation", object_of({{"text", optional_text(c.explanation)}})},
      {"rects", rects},
      {"app", object_of({{"version", c.app_version}})},
      {"path", texts_list(c.path_names, "name")},
      {"scroll", object_of({{"page", object_of({{"bar", c.page_scrolls}})}})},
  });
  // "reading" is written when there are other readings, and also for a shown reading without
  // others, where the list is empty. Closest readings suppress that second case, because they
  // belong to a phrase that was not read.
  if (!c.other_readings.empty() || (c.reading_shown && c.closest_readings.empty())) {
    state.set("reading", object_of({{"other_readings", texts_list(c.other_readings, "name")}}));
  }
  if (!c.closest_readings.empty()) {
    state.set("not_read", object_of({{"closest", texts_list(c.closest_readings, "name")}}));
  }
  return state;
}

// "[set m 3 kg, set h 14 m]" with the sentence after it, or the error sentence alone.
inline std::string reply_of(const telmor::IntentResult& result) {
  // An error carries no actions, so its sentence stands alone without brackets. It must be taken
  // before std::get, which throws when the result is not a plan.
  if (const auto* error = std::get_if<telmor::PhraseError>(&result)) return error->sentence;
  const auto& plan = std::get<telmor::IntentPlan>(result);
  std::string text = "[";
  // The text already holds the opening bracket, so a size above 1 means that an action came before
  // and a comma is due. A plan without actions gives "[]".
  for (const std::string& line : telmor::format_actions(plan.actions)) text += (text.size() > 1 ? ", " : "") + line;
  text += "]";
  if (plan.say) text += " " + *plan.say;
  return text;
}

// Interprets the phrase against the written state report, not the context itself, so a member that
// state_of leaves out has no effect on the reply.
inline std::string reply_to(const std::string& phrase, const telmor::ScreenContext& context) {
  return reply_of(telmor::interpret_phrase(phrase, state_of(context)));
}

// Phrases and the replies they must give.
using Rows = std::vector<std::pair<std::string, std::string>>;

// The model's home page of this program.
inline telmor::ScreenContext home_screen() {
  telmor::ScreenContext context;
  context.view = "model";
  context.model_id = "corvel";
  context.app_version = "1.5.0";
  return context;
}

// A phrase on one page of this model ("home" or a capability) and the reply it must give.
struct Row {
  std::string page;
  std::string phrase;
  std::string reply;
  // An optional last change to the screen, run after the figures are in place, so it can override
  // anything set before.
  std::function<void(telmor::ScreenContext&)> setup = {};
};

inline telmor::ScreenContext screen_of(const Row& row) {
  // Any page name other than "home" is taken as the name of a capability of this model.
  telmor::ScreenContext context = row.page == "home" ? home_screen() : capability_screen(row.page);
  // The figures that the worked example's answer shows.
  context.answer_stale = true;
  // The flag above must be set before this call, which brings in the figures of the answer.
  telmor::open_model_page(context);
  // Calling an empty std::function would throw, and rows without a setup leave it empty.
  if (row.setup) row.setup(context);
  return context;
}

inline void check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    // An expectation and not an assertion, so one wrong reply does not hide the rows after it; the
    // phrase and page tell which row failed.
    EXPECT_EQ(reply_to(row.phrase, screen_of(row)), row.reply) << row.phrase << " on " << row.page;
  }
}

}  // namespace intent_test
