// The names an action uses, looked up the way the window's user means them: models and
// capabilities by id or name, symbols by ASCII case, and the readings of the latest question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "front/data.h"
#include "front/search.h"
#include "velk/result.h"

namespace telmor {

// Models and capabilities: trimmed, Unicode lower case, "-" read as "_".
std::string normalised(std::string_view name);
// Symbols and choices: ASCII case only, no trimming.
bool same_ascii(std::string_view a, std::string_view b);

// The catalogue entry of the model id, byte for byte; none without one.
const IndexModel* index_entry(std::string_view model);
// The model id named by its id or its display name.
velk::Result<std::string_view> resolve_model(std::string_view text);
// The capability id named by its id or name; an id match anywhere wins over a name match.
velk::Result<std::string> find_capability_in_model(std::string_view model, std::string_view text);

// The latest question's reading while its banner belongs to the open page.
const QuestionReading* open_capability_entry(const App& app);
// The question's reading, then its alternatives, leaving out the given capability.
std::vector<SearchHit> readings_other_than(const QuestionReading& reading, std::string_view model,
                                           std::string_view capability);

// The titles of the open page's figures; an error without a page or without figures.
velk::Result<std::vector<std::string>> figure_titles_on_screen(const App& app);
// The figure position (from 0) that the selector picks among those titles.
velk::Result<std::size_t> picked_figure(const App& app, const ItemSelector& selector);

}  // namespace telmor
