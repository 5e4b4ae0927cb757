// The state report: everything the window shows as one JSON object, built from the App and the
// record of the previous frame. Building it lays nothing out, changes nothing and cannot fail.
#pragma once

#include <cstddef>
#include <vector>

#include "front/search.h"
#include "velk/json.h"

namespace telmor {

struct App;
class WindowContext;

// The window's screen rectangle in points and its pixels per point.
struct ScreenGeometry {
  float width = 0;
  float height = 0;
  float pixels_per_point = 1;
};

velk::Json state_report(const App& app, const ScreenGeometry& screen);
// The geometry of the current toolkit context (0 × 0 without one) and the window's scale.
velk::Json state_report(const App& app, const WindowContext& context);

// {"index", "name", "model", "topic", "open"}; the index counts from 1.
velk::Json index_entry_json(const SearchHit& hit, std::size_t position);
// One entry per hit, in order.
velk::Json index_entries_json(const std::vector<SearchHit>& hits);

// The shortest text that reads back as the same float, "2.0" for a whole value; null when not
// finite.
velk::Json float_json(float value);

}  // namespace telmor
