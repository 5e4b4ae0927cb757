// Rows of controls that a scroll area shows whole or not at all. A scroll area that opens a
// scope clips away, whole, every row that its edges cut; the rows are those the previous frame
// noted, kept in the content's own coordinates so that scrolling does not change them.
#pragma once

#include <string>
#include <string_view>

#include "app/app.h"
#include "ui/rect.h"

namespace telmor {

// Opened at the top of a scroll area's content, before anything is drawn in it.
class WholeRowScope {
 public:
  WholeRowScope(App& app, std::string_view area);
  ~WholeRowScope();
  WholeRowScope(const WholeRowScope&) = delete;
  WholeRowScope& operator=(const WholeRowScope&) = delete;

 private:
  App& app_;
};

// The row in every scope open now.
void note_whole_row(App& app, const Rect& row);

// For a scroll area that the toolkit skipped this frame (out of sight): its rows as the last
// frame noted them, its content's top edge now at `origin`.
void keep_whole_rows(App& app, std::string_view area, float origin);

}  // namespace telmor
