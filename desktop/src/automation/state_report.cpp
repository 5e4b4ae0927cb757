// The state report's members, in the order they are written:
//
//   numbers     floats in shortest form, sizes rounded half away from zero
//   window      "app", "window", "model", "capability", "path"
//   lists       "search", "navigation", "ask", "not_read"
//   boxes       "model_page", "about", "idle", "rects"
//
// The page members between "not_read" and "about" come from page_report.
#include "automation/state_report.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/frame.h"
#include "app/operations.h"
#include "app/lookups.h"
#include "automation/page_report.h"
#include "front/data.h"
#include "velk/text.h"

namespace telmor {
namespace {

// The cap search_json passes to search for the report's result list.
inline constexpr std::size_t kSearchLimit = 60;

// ---------------------------------------------------------------------------------------------
// Numbers

// std::round goes half away from zero and keeps the sign of zero: -0.2 gives -0.0.
velk::Json rounded_json(float value) { return float_json(std::round(value)); }

// The four numbers are left, top, width and height, not right and bottom. Each is scaled and then
// rounded by itself, so left plus width can miss the rounded right edge by one: at scale 1, left
// 10.4 and width 20.4 give 10 and 20, while the right edge 30.8 would round to 31.
velk::Json rect_json(const Rect& rect, float pixels_per_point) {
  velk::Json edges = velk::Json::array();
  edges.push_back(rounded_json(rect.left * pixels_per_point));
  edges.push_back(rounded_json(rect.top * pixels_per_point));
  edges.push_back(rounded_json(rect.width() * pixels_per_point));
  edges.push_back(rounded_json(rect.height() * pixels_per_point));
  return edges;
}

// ---------------------------------------------------------------------------------------------
// Window

std::string_view model_id(const App& app) {
  // A model page names its own model and a capability page goes through its model's id; a page
  // that is neither falls back to kModelId. The result is a view, so keep it no longer than the
  // App it was taken from.
  if (const auto* model = std::get_if<ModelPage>(&app.page)) return model->model;
  if (const CapabilityPage* page = capability_page(app)) return page->model.id;
  return kModelId;
}

// The "model/capability" form that the "open" members use for a capability, also built in
// topic_json and index_entry_json; keep the three alike.
std::string capability_path(const CapabilityPage& page) {
  return fmt::format("{}/{}", page.model.id, page.capability);
}

// "models" is a fixed 1, not a count taken from the index.
velk::Json app_json() {
  velk::Json json = velk::Json::object();
  json.set("title", window_title());
  json.set("version", kProgramVersion);
  json.set("models", 1);
  return json;
}

// Width and height stay in points, unlike the members under "rects" and "scroll", which are in
// pixels. A window 1280 points wide at 2 pixels per point reports 1280.0 here, and a rectangle
// spanning it has width 2560.0.
velk::Json window_json(const App& app, const ScreenGeometry& screen, bool navigation, std::string_view renderer) {
  velk::Json json = velk::Json::object();
  json.set("width", rounded_json(screen.width));
  json.set("height", rounded_json(screen.height));
  json.set("pixels_per_point", float_json(screen.pixels_per_point));
  json.set("theme", app.dark ? "dark" : "light");
  json.set("navigation", navigation);
  json.set("renderer", renderer);
  return json;
}

// The member pointer picks which text of the entry to read. Without an entry the value is null, so
// the key stays in the report.
velk::Json text_or_null(const IndexModel* entry, std::string IndexModel::*text) {
  return entry != nullptr ? velk::Json(entry->*text) : velk::Json();
}

// Falls back to the id when the index has no entry. The view points into the entry or the caller's
// text, and nothing is copied.
std::string_view model_name(std::string_view model, const IndexModel* entry) {
  return entry != nullptr ? std::string_view(entry->display) : model;
}

// A model without an index entry still gets all four keys: its id serves as the name, and field
// and version are null.
velk::Json model_json(std::string_view model, const IndexModel* entry) {
  velk::Json json = velk::Json::object();
  json.set("id", model);
  json.set("name", model_name(model, entry));
  json.set("field", text_or_null(entry, &IndexModel::field));
  json.set("version", text_or_null(entry, &IndexModel::version));
  return json;
}

// The tab in front, in the layouts that show tabs; null in the wide one.
velk::Json tab_json(const CapabilityPage& page, std::string_view layout) {
  // The layout is matched by its exact words, which come from the previous frame's record.
  // Rewording a layout where it is recorded, without changing it here, would turn the tab into
  // null.
  if (layout == "wide, figures and explanation as tabs") return page.wide_shows_explanation ? "explanation" : "figures";
  if (layout != "narrow") return velk::Json();
  // Explanation leaves the switch and shares the return below it, which also covers a value
  // outside the enum.
  switch (page.narrow_tab) {
    case PageTab::Inputs:
      return "inputs";
    case PageTab::Figures:
      return "figures";
    case PageTab::Explanation:
      break;
  }
  return "explanation";
}

// The layout is the one the previous frame recorded, while the other members come from the page as
// it is now.
velk::Json capability_json(const CapabilityPage& page, std::string_view layout) {
  velk::Json json = velk::Json::object();
  json.set("id", page.capability);
  json.set("name", page.title);
  json.set("topic", page.topic);
  json.set("open", capability_path(page));
  // The purpose stays a string, empty when the page has no description, so a reader need not
  // handle null.
  json.set("purpose", page.description != nullptr ? page.description->purpose : std::string());
  json.set("worked_example", !page.edited);
  json.set("layout", layout);
  json.set("tab", tab_json(page, layout));
  return json;
}

// One step of the path: the name to show and the "open" text that leads there, a bare model id or
// "model/capability".
velk::Json path_element(std::string_view name, std::string_view open) {
  velk::Json json = velk::Json::object();
  json.set("name", name);
  json.set("open", open);
  return json;
}

// Outermost first: the model alone on a model page, the model and then the capability on a
// capability page.
velk::Json path_json(std::string_view model, const IndexModel* entry, const CapabilityPage* page) {
  velk::Json path = velk::Json::array();
  path.push_back(path_element(model_name(model, entry), model));
  if (page != nullptr) path.push_back(path_element(page->title, capability_path(*page)));
  return path;
}

// ---------------------------------------------------------------------------------------------
// Lists

velk::Json search_json(const App& app) {
  // The search is run again on the present text, so these results don't depend on what the
  // previous frame drew.
  velk::Json results = index_entries_json(search(app.search_text, kSearchLimit));
  // The selection can point past the end of the list, for example 5 with three results; then no
  // entry is marked. The marked entry is the only one that gets a "selected" key.
  if (app.search_selection < results.size()) results.as_array()[app.search_selection].set("selected", true);
  velk::Json json = velk::Json::object();
  json.set("text", app.search_text);
  json.set("results", std::move(results));
  return json;
}

// "open" and "expanded" are written when the item has a value for them, so a collapsed row says
// "expanded": false and a row without that state has no such key. "selected" is different: it
// appears only when true.
velk::Json navigation_row(const ScreenItem& item) {
  velk::Json row = velk::Json::object();
  row.set("kind", item.kind);
  row.set("text", item.label);
  if (item.id) row.set("open", *item.id);
  if (item.expanded) row.set("expanded", *item.expanded);
  if (item.selected) row.set("selected", true);
  return row;
}

// The rows on screen, top to bottom; rows at the same height keep their drawing order.
velk::Json navigation_rows(const std::vector<ScreenItem>& items) {
  // Pointers are sorted instead of rows, which leaves the record of the frame untouched. They
  // point into items, which must not change until the rows are built.
  std::vector<const ScreenItem*> shown;
  for (const ScreenItem& item : items) {
    if (item.visible) shown.push_back(&item);
  }
  // strong_order ranks every float, NaN included, so the sort has the consistent order it
  // requires; a plain less-than would break that rule on NaN. It also puts -0.0 before 0.0.
  std::stable_sort(shown.begin(), shown.end(), [](const ScreenItem* a, const ScreenItem* b) {
    return std::is_lt(std::strong_order(a->rect.top, b->rect.top));
  });
  velk::Json rows = velk::Json::array();
  for (const ScreenItem* item : shown) rows.push_back(navigation_row(*item));
  return rows;
}

// While a search text is typed the list shows search results, not the tree.
velk::Json navigation_json(const App& app, bool shown) {
  // A text of nothing but white space counts as no search, so the tree is still reported. During a
  // search "shown" keeps telling whether the pane is there, and "rows" is an empty array, not
  // null.
  const bool tree = shown && velk::trim_unicode(app.search_text).empty();
  velk::Json json = velk::Json::object();
  json.set("shown", shown);
  json.set("rows", tree ? navigation_rows(app.previous_regions.items) : velk::Json::array());
  return json;
}

// The placeholder is composed here around the example question, not read back from the screen.
velk::Json ask_json(const App& app) {
  velk::Json json = velk::Json::object();
  json.set("text", app.ask_text);
  json.set("placeholder", fmt::format("Ask in words, e.g. {}", example_question(app)));
  json.set("reading", app.asking);
  return json;
}

// Null unless a question is on record as not read. The closest hits take the same form as the
// search results, numbered from 1.
velk::Json not_read_json(const App& app) {
  if (!app.not_read) return velk::Json();
  velk::Json json = velk::Json::object();
  json.set("question", app.last_question);
  json.set("message", app.not_read->message);
  json.set("closest", index_entries_json(app.not_read->hits));
  return json;
}

// ---------------------------------------------------------------------------------------------
// Boxes

velk::Json topic_json(const IndexModel& entry, const IndexTopic& topic, const RegionMap& regions) {
  // The region name holds the capability's id without its model, the same name the Open action's
  // target uses. "visible" means that the previous frame recorded such a region.
  velk::Json capabilities = velk::Json::array();
  for (const IndexCap& cap : topic.caps) {
    velk::Json json = velk::Json::object();
    json.set("name", cap.name);
    json.set("open", fmt::format("{}/{}", entry.id, cap.id));
    json.set("visible", regions.contains(fmt::format("capability:{}", cap.id)));
    capabilities.push_back(std::move(json));
  }
  velk::Json json = velk::Json::object();
  json.set("name", topic.name);
  json.set("capabilities", std::move(capabilities));
  return json;
}

// "capabilities" is a number here, the sum over all topics, but an array inside each topic: topics
// of 3 and 4 capabilities give 7.
velk::Json model_page_json(const IndexModel& entry, const RegionMap& regions) {
  std::size_t capabilities = 0;
  velk::Json topics = velk::Json::array();
  for (const IndexTopic& topic : entry.topics) {
    capabilities += topic.caps.size();
    topics.push_back(topic_json(entry, topic, regions));
  }
  velk::Json json = velk::Json::object();
  json.set("name", entry.display);
  json.set("field", entry.field);
  json.set("summary", entry.summary);
  json.set("version", entry.version);
  json.set("capabilities", capabilities);
  json.set("topics", std::move(topics));
  return json;
}

// Null while the box is closed. The renderer's name is handed in, so it agrees with the one under
// "window".
velk::Json about_json(const App& app, std::string_view renderer) {
  if (!app.about_open) return velk::Json();
  velk::Json json = velk::Json::object();
  json.set("title", window_title());
  json.set("version", kProgramVersion);
  json.set("renderer", renderer);
  return json;
}

// In ascending byte order of the names, as the map holds them.
velk::Json rects_json(const RegionMap& regions, float pixels_per_point) {
  velk::Json json = velk::Json::object();
  // Scaled and rounded just as named_box does it, so before clipping these numbers are the ones
  // resolve_region finds for the same name.
  for (const auto& [name, rect] : regions) json.set(name, rect_json(rect, pixels_per_point));
  return json;
}

// Every scroll area of the last frame: what of it shows, its content's height, its offset and
// whether it shows a bar, in pixels.
velk::Json scroll_json(const FrameRegions& regions, float pixels_per_point) {
  velk::Json json = velk::Json::object();
  for (const auto& [name, view] : regions.scroll_views) {
    velk::Json area = velk::Json::object();
    area.set("visible", rect_json(view.visible, pixels_per_point));
    area.set("content", rounded_json(view.content * pixels_per_point));
    // The offset is looked up by the area's name, since it is not read from the view like the
    // other three values.
    area.set("offset", rounded_json(remembered_scroll(regions, name) * pixels_per_point));
    area.set("bar", view.bar);
    json.set(name, std::move(area));
  }
  return json;
}

}  // namespace

velk::Json float_json(float value) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(value)) return velk::Json();
  // The shortest form of a float is at most about 15 characters, as in "-1.1754944e-38", so 32 are
  // enough and the result's error code needs no check.
  std::array<char, 32> buffer{};
  const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), written.ptr);
  // Only a text of digits and sign gets the ending: 2 becomes "2.0" and -0 becomes "-0.0", while
  // "0.5" and "1e+10" already show that they are not integers.
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  // The number is handed over as text because widening it to double would bring out extra digits:
  // 0.1f would read 0.10000000149011612.
  return velk::Json::number_from_text(std::move(text));
}

// The position counts from 0 and the written index from 1. "model" is the display name, while
// "open" is built from the model's id and the capability's key.
velk::Json index_entry_json(const SearchHit& hit, std::size_t position) {
  velk::Json json = velk::Json::object();
  json.set("index", position + 1);
  json.set("name", hit.name);
  json.set("model", hit.model_display);
  json.set("topic", hit.topic);
  json.set("open", fmt::format("{}/{}", hit.model, hit.key));
  return json;
}

velk::Json index_entries_json(const std::vector<SearchHit>& hits) {
  velk::Json entries = velk::Json::array();
  for (std::size_t i = 0; i < hits.size(); ++i) entries.push_back(index_entry_json(hits[i], i));
  return entries;
}

velk::Json state_report(const App& app, const ScreenGeometry& screen) {
  const CapabilityPage* page = capability_page(app);
  const std::string_view model = model_id(app);
  const IndexModel* entry = index_entry(model);
  const bool navigation = navigation_shown(app.navigation, screen.width);
  const std::string_view renderer = display_name(current_renderer());
  // Rows, rectangles, scroll areas and the layout come from this record, the rest from the App as
  // it stands. Right after a change the App's values can therefore be a frame ahead of the
  // geometry.
  const FrameRegions& previous = app.previous_regions;

  velk::Json report = velk::Json::object();
  report.set("app", app_json());
  report.set("window", window_json(app, screen, navigation, renderer));
  report.set("view", page != nullptr ? "capability" : "model");
  report.set("model", model_json(model, entry));
  // On a model page this key is left out, unlike "not_read" and "about", which are written as null
  // when they have nothing to say.
  if (page != nullptr) report.set("capability", capability_json(*page, previous.layout));
  report.set("path", path_json(model, entry, page));
  report.set("search", search_json(app));
  report.set("navigation", navigation_json(app, navigation));
  report.set("ask", ask_json(app));
  report.set("not_read", not_read_json(app));
  if (page != nullptr) {
    // The members are moved out of the returned list in its order. Setting a key that is already
    // present replaces its value, so a page member must not reuse a name set above.
    for (velk::JsonMember& member : page_report(app, *page)) report.set(std::move(member.key), std::move(member.value));
  } else if (entry != nullptr) {
    report.set("model_page", model_page_json(*entry, previous.regions));
  }
  report.set("about", about_json(app, renderer));
  report.set("idle", !app_is_busy(app));
  report.set("rects", rects_json(previous.regions, screen.pixels_per_point));
  report.set("scroll", scroll_json(previous, screen.pixels_per_point));
  return report;
}

velk::Json state_report(const App& app, const WindowContext& context) {
  ScreenGeometry screen{0, 0, context.pixels_per_point()};
  // GetIO needs a current context, so without one the size stays 0 × 0 and only the scale is
  // filled in.
  if (ImGui::GetCurrentContext() != nullptr) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    screen.width = size.x;
    screen.height = size.y;
  }
  return state_report(app, screen);
}

}  // namespace telmor
