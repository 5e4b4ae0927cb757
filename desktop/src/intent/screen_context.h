// The phrase interpreter's digest of the screen: what a phrase can refer to (the open page, its
// inputs and answer, the figures, the search results, the readings, the regions on screen),
// updated clause by clause as the interpreter predicts what each action will show.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/json.h"

namespace telmor {

struct ScreenInput {
  std::string symbol;
  std::string meaning;
  std::string value;
  std::string unit;
  std::string type;
  std::vector<std::string> choices;
  bool has_unit = false;
  friend bool operator==(const ScreenInput&, const ScreenInput&) = default;
};

struct ScreenAnswerValue {
  std::string symbol;
  std::string meaning;
  std::string value;
  std::string unit;
  friend bool operator==(const ScreenAnswerValue&, const ScreenAnswerValue&) = default;
};

struct ScreenSearchResult {
  std::string name;
  std::string open;  // "model/capability"
  friend bool operator==(const ScreenSearchResult&, const ScreenSearchResult&) = default;
};

struct ScreenContext {
  std::string view;
  bool dark = true;
  std::optional<std::string> model_id;
  std::optional<std::string> open_capability;  // "model/capability"
  std::string capability_name;
  bool finding = false;  // a formula: the quantity to solve for can be chosen
  std::string finding_symbol;   // the quantity it is solved for now
  std::string finding_meaning;
  std::vector<ScreenInput> inputs;
  std::string answer_state;
  std::vector<ScreenAnswerValue> answer_values;
  std::string answer_message;
  std::vector<std::string> figure_titles;
  std::vector<std::string> figure_captions;  // one per title
  bool one_at_a_time = false;
  std::optional<std::size_t> current_figure;
  std::optional<std::size_t> enlarged_figure;
  bool about_open = false;
  std::string search_text;
  std::vector<ScreenSearchResult> search_results;
  std::vector<std::string> other_readings;
  std::vector<std::string> closest_readings;
  bool reading_shown = false;
  std::optional<std::string> explanation;
  std::vector<std::string> region_names;
  std::string app_version;
  std::vector<std::string> path_names;
  bool tab_shown = false;
  bool page_scrolls = false;  // the capability page's sections scroll as one
  std::optional<std::string> last_set_input;
  bool answer_stale = false;   // the answer and the figure titles no longer describe the page
  bool regions_stale = false;  // the region names no longer describe the screen
};

// Null gives the empty text, a string its text, anything else its compact JSON text.
std::string json_display_text(const velk::Json& value);

// The context of a state report. Members that are missing or of another kind read as empty.
ScreenContext read_screen_context(const velk::Json& state);
// The "name" and "open" texts of each entry of "search"."results".
std::vector<ScreenSearchResult> read_search_results(const velk::Json& state);

// The state report names the home page of this one-model program "model".
inline bool is_home_view(std::string_view view) { return view == "home" || view == "model"; }

}  // namespace telmor
