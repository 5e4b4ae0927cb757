/*
 * Works out a capability's page by editing a ScreenContext in place, in two steps.
 * reset_view_to_capability empties the page, lists the inputs and sets answer_stale;
 * open_model_page takes that flag as its cue to compute the capability and fill in the figure
 * texts. Inputs may be changed in the view between the two calls, because the computation takes
 * its values from there.
 */
#include "intent/screen_prediction.h"

#include "front/compute.h"
#include "front/data.h"
#include "front/figure_image.h"

namespace telmor {
namespace {

// One text per figure of the engine's list: its title or its caption.
std::vector<std::string> figure_texts(std::string_view figures, std::string_view member) {
  std::vector<std::string> texts;
  velk::Result<velk::Json> list = velk::parse_json(figures);
  if (!list || !list->is_array()) return texts;
  for (const velk::Json& figure : list->as_array()) {
    const velk::Json* text = figure.find(member);
    // A figure without the member adds an empty text, which keeps titles and captions in step by
    // index.
    texts.push_back(text != nullptr ? json_display_text(*text) : std::string());
  }
  return texts;
}

}  // namespace

void reset_view_to_capability(ScreenContext& view, std::string_view model, std::string_view capability) {
  view.view = "capability";
  view.model_id = std::string(model);
  view.open_capability = std::string(model) + "/" + std::string(capability);
  view.inputs.clear();
  view.answer_values.clear();
  view.answer_state.clear();
  view.figure_titles.clear();
  view.figure_captions.clear();
  view.enlarged_figure.reset();
  view.explanation.reset();
  view.reading_shown = false;
  view.answer_stale = true;
  view.regions_stale = true;
  // The lists are already cleared here, so another model's page keeps no inputs or figures of the
  // page before it. capability_by_name takes no model, so the model has to be checked first.
  if (model != kModelId) return;
  const std::optional<CapabilityInfo> info = capability_by_name(capability);
  if (!info) return;
  const CapData* data = capability_data(model, capability);
  view.capability_name = data != nullptr ? data->name : std::string();
  view.finding = info->formula;
  view.finding_symbol.clear();
  view.finding_meaning.clear();
  for (const InputField& field : info->inputs) {
    // The target is left out of the inputs, and for a formula it becomes the quantity being solved
    // for. With inputs KE, m and v and target m, the view lists KE and v, and finding_symbol is
    // "m".
    if (info->target && field.symbol == *info->target) {
      if (info->formula) {
        view.finding_symbol = field.symbol;
        view.finding_meaning = field.meaning;
      }
      continue;
    }
    const bool unit = has_unit(field);
    view.inputs.push_back(
        ScreenInput{field.symbol, field.meaning, field.value, unit ? field.unit : std::string(), field.type,
                    field.choices, unit});
  }
}

void open_model_page(ScreenContext& view) {
  if (!view.answer_stale) return;
  // Cleared before the checks below, so a page that cannot be computed is tried once and a second
  // call returns at once.
  view.answer_stale = false;
  if (!view.open_capability) return;
  const std::string_view path = *view.open_capability;
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos || path.substr(0, slash) != kModelId) return;
  std::optional<CapabilityInfo> info = capability_by_name(path.substr(slash + 1));
  if (!info) return;
  // Carries the view's values over to a fresh CapabilityInfo, matched by symbol. The target is not
  // in the view, so its field stays as it was loaded, and an input without a unit leaves the
  // field's unit alone.
  for (const ScreenInput& input : view.inputs) {
    for (InputField& field : info->inputs) {
      if (field.symbol != input.symbol) continue;
      field.value = input.value;
      if (input.has_unit) field.unit = input.unit;
      break;
    }
  }
  const ModelLink link = this_model_link();
  const Computation computation = compute_capability(link, *info);
  // Without a solution the figure texts stay as they are, which after a reset means empty.
  if (!computation.result.solved) return;
  const std::string figures = engine_figures(link.model(), computation.request);
  view.figure_titles = figure_texts(figures, "title");
  view.figure_captions = figure_texts(figures, "caption");
}

}  // namespace telmor
