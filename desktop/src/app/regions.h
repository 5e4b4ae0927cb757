// What the window drew in one frame, for the automation and the scroll memory: named
// rectangles (regions), the navigation rows (screen items) and the scroll offset of every named
// scroll area. The update keeps the previous frame's record; everything reads that one.
//
// Names are lower case with underscores: panels and scroll areas a plain noun ("navigation"),
// widgets a noun with "_button", "_box" or "_menu", list entries a prefix, a colon and their
// number or key ("result:3", "capability:kinetic_energy").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "action/action.h"
#include "ui/rect.h"

namespace telmor {

// Ordered by name, compared as bytes; a name recorded again replaces its rectangle.
using RegionMap = std::map<std::string, Rect, std::less<>>;

// One row of the navigation list as drawn, in drawing order.
struct ScreenItem {
  std::string label;
  std::optional<std::string> id;  // "corvel" or "corvel/{key}"; none for a topic
  std::string kind;               // "overview", "topic" or "capability"
  Rect rect;
  bool selected = false;
  bool visible = false;  // touches or overlaps the list's clip rectangle, edges included
  std::optional<bool> expanded;  // topics only
  friend bool operator==(const ScreenItem&, const ScreenItem&) = default;
};

// A scroll area as drawn: what of it is visible, how tall its content is, and whether it shows
// a scroll bar.
struct ScrollView {
  Rect visible;
  float content = 0;  // points
  bool bar = false;
  friend bool operator==(const ScrollView&, const ScrollView&) = default;
};

// A stretch of a scroll area's content, from its top to its bottom, in points below the content's
// top edge.
struct Span {
  float top = 0;
  float bottom = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// The rows of controls that a scroll area shows whole or not at all, as the frame drew them.
struct WholeRows {
  float origin = 0;  // the content's top edge on screen
  std::vector<Span> rows;
  friend bool operator==(const WholeRows&, const WholeRows&) = default;
};

// How tall the capability page's cards must be to show all of their content without scrolling,
// as the frame measured them (points, 0 when not drawn).
struct SectionNeeds {
  std::string page;  // "corvel/{key}" of the page measured
  float card = 0;          // with the first row in its large form
  float compact_card = 0;  // with the first row compact, in a low card
  float inputs = 0;
  float explanation = 0;
  friend bool operator==(const SectionNeeds&, const SectionNeeds&) = default;
};

struct FrameRegions {
  std::vector<ScreenItem> items;
  std::unordered_map<std::string, float> scroll_offsets;
  std::string layout;  // "wide", "wide, figures and explanation as tabs" or "narrow"; empty until drawn
  RegionMap regions;
  bool figures_one_at_a_time = false;
  // The figure images the frame shows, and whether each is at the pixel width and theme it is
  // shown at (or could not be drawn there).
  std::size_t figures_shown = 0;
  bool figures_final = true;
  std::map<std::string, ScrollView, std::less<>> scroll_views;
  std::map<std::string, WholeRows, std::less<>> whole_rows;
  std::vector<std::string> open_row_scopes;  // the scroll areas drawing now that keep rows whole
  SectionNeeds needs;
  // The page was laid out from sizes that this frame found changed: one more frame settles it.
  bool layout_settling = false;
};

FrameRegions new_frame_regions();

// By an amount, to the top or to the bottom: the Scroll action's own kinds.
using ScrollKind = ScrollAmount::Kind;

// A scroll waiting for its region to be drawn.
struct ScrollRequest {
  std::string region;
  ScrollKind kind = ScrollKind::By;
  float amount = 0;  // points, for By only
  friend bool operator==(const ScrollRequest&, const ScrollRequest&) = default;
};

// Far past any end: the scroll area clamps it.
inline constexpr float kScrollToBottom = 10'000'000.0f;

// The region names that the update itself enters.
inline constexpr std::string_view kTopBarRegion = "top_bar";
inline constexpr std::string_view kNavigationRegion = "navigation";
inline constexpr std::string_view kContentRegion = "content";
inline constexpr std::string_view kEnlargedRegion = "enlarged";
inline constexpr std::string_view kAboutRegion = "about";

// The widget's rectangle cut to the visible area; nothing is recorded when that is empty, so a
// widget scrolled out of sight has no region in that frame.
void record_region(RegionMap& regions, std::string_view name, const Rect& rect, const Rect& visible);

void record_screen_item(std::vector<ScreenItem>& items, const Rect& clip, std::string kind, std::string label,
                        std::optional<std::string> id, std::optional<bool> expanded, bool selected,
                        const Rect& rect);

// The offset to force on the scroll area `region` this frame, taking the request out of the
// slot when it names this region: 0 for the top, kScrollToBottom for the bottom, else the
// offset remembered in the previous frame plus the amount, never below 0.
std::optional<float> scroll_request_for(std::optional<ScrollRequest>& slot, const FrameRegions& previous,
                                        std::string_view region);

void remember_scroll(FrameRegions& current, std::string_view region, float offset);

// The offset remembered under the name, 0 when there is none.
float remembered_scroll(const FrameRegions& regions, std::string_view region);

void remember_scroll_view(FrameRegions& current, std::string_view region, const ScrollView& view);

// The visible rectangle narrowed so that no row is cut by its top or bottom edge: a row that an
// edge would cut is left out whole. Rows at least as tall as the view are left to be cut.
Rect whole_rows_view(const Rect& visible, const std::vector<Span>& rows);

}  // namespace telmor
