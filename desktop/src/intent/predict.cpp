/*
 * Applies the expected effect of one action to a ScreenContext in place, so that calls for
 * successive actions build on each other. The branch is picked by the type of the action: page
 * changes go through reset_page or, for a capability, reset_view_to_capability, while a search or
 * a set edits fields of the present page. The results a search leaves are what a later Choose
 * opens.
 */
#include "intent/predict.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "intent/screen_prediction.h"
#include "front/search.h"

namespace telmor {
namespace {

constexpr std::size_t kPredictedHits = 60;
// The regions of an enlarged figure: its panel and its image.
constexpr std::string_view kEnlargedRegions[] = {"enlarged", "enlarged_figure"};

void show_enlarged_regions(ScreenContext& context, bool shown) {
  std::vector<std::string>& names = context.region_names;
  // Looking before adding or erasing makes a repeated call change nothing: a second enlargement
  // does not add the names again.
  for (std::string_view region : kEnlargedRegions) {
    const auto at = std::find(names.begin(), names.end(), region);
    if (shown && at == names.end()) names.emplace_back(region);
    if (!shown && at != names.end()) names.erase(at);
  }
}

// An empty page with the window's theme and version; the regions on screen are unknown.
void reset_page(ScreenContext& context, std::string_view view, std::optional<std::string> model) {
  // Starting from a fresh context returns each field not copied here to its default, so a field
  // that must survive a page change has to be carried over below.
  ScreenContext fresh;
  fresh.view = std::string(view);
  fresh.dark = context.dark;
  fresh.app_version = std::move(context.app_version);
  fresh.model_id = std::move(model);
  fresh.regions_stale = true;
  context = std::move(fresh);
}

// "model/capability" at its first "/".
void open_path(ScreenContext& context, std::string_view path) {
  // Only the first slash splits: "a/b/c" gives the model "a" and the capability "b/c". A path
  // without a slash leaves the context as it is.
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return;
  const std::string model(path.substr(0, slash));
  const std::string capability(path.substr(slash + 1));
  reset_view_to_capability(context, model, capability);
}

void predict_search(ScreenContext& context, const Search& search) {
  context.search_text = search.text;
  context.search_results.clear();
  // The qualified name is needed because the parameter hides the function. Each path is written in
  // the form that open_path splits.
  for (const SearchHit& hit : telmor::search(search.text, kPredictedHits)) {
    context.search_results.push_back({hit.name, std::string(hit.model) + "/" + hit.key});
  }
}

void predict_set(ScreenContext& context, const Set& set) {
  for (ScreenInput& input : context.inputs) {
    // Only the first input with the symbol takes the value, and its unit stays when the action
    // gives none.
    if (input.symbol != set.input) continue;
    input.value = set.value;
    if (set.unit) input.unit = *set.unit;
    break;
  }
  // Recorded even if no input has the symbol; recognise_relative_change reads it to resolve "it"
  // in a later clause.
  context.last_set_input = set.input;
  // The answer on screen came from the old value, so it is emptied and marked stale;
  // match_figure_reference refreshes a stale one before it reads figure titles.
  context.answer_values.clear();
  context.answer_state.clear();
  context.answer_stale = true;
}

}  // namespace

void predict_action(ScreenContext& context, const Action& action) {
  // The chain has no final else, so an action type without a branch leaves the context unchanged.
  std::visit(
      [&](const auto& act) {
        using A = std::decay_t<decltype(act)>;
        if constexpr (std::is_same_v<A, Home>) {
          // This program's home is the model page, and its report says so.
          reset_page(context, "model", std::string(kModelId));
        } else if constexpr (std::is_same_v<A, Open>) {
          if (act.capability) {
            reset_view_to_capability(context, act.model, *act.capability);
          } else {
            reset_page(context, "model", act.model);
          }
        } else if constexpr (std::is_same_v<A, Search>) {
          predict_search(context, act);
        } else if constexpr (std::is_same_v<A, Choose>) {
          // Results count from 1, so index 0 and an index past the end open nothing; the search is
          // cleared in either case.
          if (act.index >= 1 && act.index <= context.search_results.size()) {
            // A copy, since the string lives in the context that open_path changes.
            const std::string path = context.search_results[act.index - 1].open;
            open_path(context, path);
          }
          context.search_results.clear();
          context.search_text.clear();
        } else if constexpr (std::is_same_v<A, Set>) {
          predict_set(context, act);
        } else if constexpr (std::is_same_v<A, Reset>) {
          if (context.open_capability) {
            const std::string path = *context.open_capability;
            open_path(context, path);
          }
        } else if constexpr (std::is_same_v<A, Enlarge>) {
          // Only a selector by number sets the figure; for other kinds enlarged_figure keeps its
          // earlier value, though the regions are shown.
          if (const auto* number = std::get_if<ItemSelector::Number>(&act.selector.item)) {
            context.enlarged_figure = static_cast<std::size_t>(number->value);
          }
          show_enlarged_regions(context, true);
        } else if constexpr (std::is_same_v<A, CloseReading>) {
          context.reading_shown = false;
        } else if constexpr (std::is_same_v<A, Close>) {
          context.enlarged_figure.reset();
          context.about_open = false;
          show_enlarged_regions(context, false);
        } else if constexpr (std::is_same_v<A, About>) {
          context.about_open = true;
        } else if constexpr (std::is_same_v<A, Theme>) {
          // Toggle works on the theme predicted so far, so two of them in one phrase cancel out.
          if (act.theme == ThemeChoice::Toggle) {
            context.dark = !context.dark;
          } else {
            context.dark = act.theme == ThemeChoice::Dark;
          }
        }
      },
      action);
}

}  // namespace telmor
