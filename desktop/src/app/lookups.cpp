/*
 * Resolves the text of an action to catalogue ids and answers questions about the open page. Model
 * and capability text is compared in normalised form, and the id handed back is the one the
 * catalogue stores, not the text that was typed. Lookups that can miss return either a null
 * pointer or a velk error with a message. The page queries only read the App, starting from its
 * open capability page.
 */
#include "app/lookups.h"

#include <fmt/format.h>

#include <algorithm>

#include "action/item_picker.h"
#include "velk/text.h"

namespace telmor {

std::string normalised(std::string_view name) {
  std::string text = velk::lower_unicode(velk::trim_unicode(name));
  // With the trimming and lower case above, " Heat-Flow " becomes "heat_flow". Inner spaces stay,
  // so "heat flow" is a different name.
  std::replace(text.begin(), text.end(), '-', '_');
  return text;
}

bool same_ascii(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  // The size test has to come first: this form of std::equal takes no end for b and would read
  // past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

const IndexModel* index_entry(std::string_view model) {
  for (const IndexModel& entry : model_index()) {
    if (entry.id == model) return &entry;
  }
  return nullptr;
}

velk::Result<std::string_view> resolve_model(std::string_view text) {
  const std::string name = normalised(text);
  // kModelId is compared as it stands, so it has to be in normalised form already.
  if (name == kModelId) return kModelId;
  if (const IndexModel* entry = index_entry(kModelId); entry != nullptr && normalised(entry->display) == name) {
    return kModelId;
  }
  return velk::fail(fmt::format("no model \"{}\" in this app", text));
}

velk::Result<std::string> find_capability_in_model(std::string_view model, std::string_view text) {
  const IndexModel* entry = index_entry(model);
  if (entry == nullptr) return velk::fail("this model has no index");
  const std::string name = normalised(text);
  // Ids get a full pass before names, so an id in the last topic beats an equal name in the first.
  // Within a pass the first match in catalogue order wins.
  for (const IndexTopic& topic : entry->topics) {
    for (const IndexCap& cap : topic.caps) {
      if (cap.id == text || normalised(cap.id) == name) return cap.id;
    }
  }
  for (const IndexTopic& topic : entry->topics) {
    for (const IndexCap& cap : topic.caps) {
      if (normalised(cap.name) == name) return cap.id;
    }
  }
  return velk::fail(fmt::format("no capability \"{}\" in {}", text, entry->display));
}

const QuestionReading* open_capability_entry(const App& app) {
  const CapabilityPage* page = capability_page(app);
  if (page == nullptr || !app.reading_path || !app.reading) return nullptr;
  const std::string_view model = page->model.id;
  // The path holds the model and capability the reading led to; once another page is open it no
  // longer matches.
  if (app.reading_path->first != model || app.reading_path->second != page->capability) return nullptr;
  const auto is_page = [&](const SearchHit& hit) { return hit.model == model && hit.key == page->capability; };
  const QuestionReading& reading = *app.reading;
  if (is_page(reading.hit) || std::any_of(reading.alternatives.begin(), reading.alternatives.end(), is_page)) {
    return &reading;
  }
  return nullptr;
}

std::vector<SearchHit> readings_other_than(const QuestionReading& reading, std::string_view model,
                                           std::string_view capability) {
  std::vector<SearchHit> hits;
  const auto keep = [&](const SearchHit& hit) {
    if (!(hit.model == model && hit.key == capability)) hits.push_back(hit);
  };
  keep(reading.hit);
  for (const SearchHit& hit : reading.alternatives) keep(hit);
  return hits;
}

velk::Result<std::vector<std::string>> figure_titles_on_screen(const App& app) {
  const CapabilityPage* page = capability_page(app);
  if (page == nullptr) return velk::fail("no capability is open");
  if (page->figures.empty()) return velk::fail("there is no figure on screen");
  std::vector<std::string> titles;
  titles.reserve(page->figures.size());
  for (const FigureView& view : page->figures) titles.push_back(view.figure.title);
  return titles;
}

velk::Result<std::size_t> picked_figure(const App& app, const ItemSelector& selector) {
  // An error returns from here, so pick_item gets at least one title.
  VELK_TRY(titles, figure_titles_on_screen(app));
  return pick_item(selector, titles);
}

}  // namespace telmor
