/*
 * Keeps control rows from being shown cut, using the positions noted in the previous frame to set
 * this frame's clip. Positions are stored relative to the content's top and turned back into
 * screen positions on use.
 */
#include "app/whole_rows.h"

#include <imgui.h>

#include "app/drawing_area.h"

namespace telmor {

WholeRowScope::WholeRowScope(App& app, std::string_view area) : app_(app) {
  const float origin = ImGui::GetCursorScreenPos().y;
  std::vector<Span> rows;
  if (const auto last = app.previous_regions.whole_rows.find(area); last != app.previous_regions.whole_rows.end()) {
    for (const Span& row : last->second.rows) rows.push_back({row.top + origin, row.bottom + origin});
  }
  const Rect view = whole_rows_view(visible_area(), rows);
  ImGui::PushClipRect({view.left, view.top}, {view.right, view.bottom}, true);
  // Starts this frame's list empty; note_whole_row fills it for the next frame.
  app.regions.whole_rows.insert_or_assign(std::string(area), WholeRows{origin, {}});
  app.regions.open_row_scopes.emplace_back(area);
}

// Scopes must close in reverse order of opening, as both stacks drop their last entry.
WholeRowScope::~WholeRowScope() {
  ImGui::PopClipRect();
  app_.regions.open_row_scopes.pop_back();
}

void note_whole_row(App& app, const Rect& row) {
  for (const std::string& area : app.regions.open_row_scopes) {
    WholeRows& rows = app.regions.whole_rows[area];
    // A row at 340 under an origin of 300 is stored as 40.
    rows.rows.push_back({row.top - rows.origin, row.bottom - rows.origin});
  }
}

void keep_whole_rows(App& app, std::string_view area, float origin) {
  const auto last = app.previous_regions.whole_rows.find(area);
  if (last == app.previous_regions.whole_rows.end()) return;
  const std::vector<Span> rows = last->second.rows;
  app.regions.whole_rows.insert_or_assign(std::string(area), WholeRows{origin, rows});
  // Passes the rows on to the enclosing scopes still open.
  for (const Span& row : rows) note_whole_row(app, {0, row.top + origin, 0, row.bottom + origin});
}

}  // namespace telmor
