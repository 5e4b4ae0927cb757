/*
 * Draws the search box by hand and lays a frameless text field over it, reporting what the field
 * did in this frame. The outer function paints the frame, passes the inner row on for the
 * magnifier and the field, then claims the whole box as one layout item and records its region.
 * The field edits the App's search text directly, and the caller reads the returned flags to
 * react.
 */
#include "app/search_box.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <utility>

#include "app/drawing_area.h"
#include "fonts/fonts.h"

namespace telmor {
namespace {

constexpr float kFrameRadius = 10;
constexpr float kFrameStroke = 1;
constexpr Margins kFrameMargins{10, 10, 2, 2};
constexpr float kIconSide = 16;
constexpr float kLensOffset = 1.5f;  // the lens sits up and left of the icon's centre
constexpr float kLensRadius = 5;
constexpr float kLensStroke = 1.6f;
constexpr float kHandleFrom = 3.6f;  // along both axes from the lens centre
constexpr float kHandleTo = 7.0f;
constexpr float kHandleStroke = 1.8f;
constexpr float kFieldPaddingX = 2;
constexpr float kFieldPaddingY = 6;

void draw_magnifier(ImDrawList& draw, ImVec2 icon_min, Rgba colour) {
  // The lens centre lies 8 - 1.5 = 6.5 from the icon's corner. The handle runs from 10.1 to 13.5
  // on both axes, starting just outside the circle of radius 5 and ending inside the 16 point
  // icon.
  const float centre_offset = kIconSide / 2 - kLensOffset;
  const ImVec2 lens(icon_min.x + centre_offset, icon_min.y + centre_offset);
  const ImU32 ink = imgui_colour(colour);
  draw.AddCircle(lens, kLensRadius, ink, 0, kLensStroke);
  draw.AddLine({lens.x + kHandleFrom, lens.y + kHandleFrom}, {lens.x + kHandleTo, lens.y + kHandleTo}, ink,
               kHandleStroke);
}

// The icon and the field side by side in the box's row, both centred on its height.
SearchField draw_search_field(App& app, WindowContext& context, const Palette& palette, const Rect& row) {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const float middle = (row.top + row.bottom) / 2;
  draw_magnifier(draw, {row.left, middle - kIconSide / 2}, palette.subtle);

  const float field_left = row.left + kIconSide + ImGui::GetStyle().ItemSpacing.x;
  ImGui::SetCursorScreenPos({field_left, row.top});
  // At least 1, because the toolkit reads a negative width as a distance from the right edge.
  ImGui::SetNextItemWidth(std::max(row.right - field_left, 1.0f));
  // Reading the request also clears it; left set, it would pull the focus back in every frame. The
  // focus call refers to the next widget, so it must stay ahead of the field.
  if (std::exchange(app.focus_search, false)) {
    ImGui::SetKeyboardFocusHere();
    context.request_repaint();  // the toolkit hands the focus over in the next frame
  }
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {kFieldPaddingX, kFieldPaddingY});
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
  for (ImGuiCol fill : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive}) {
    // Transparent in all three states, so the rounded frame painted earlier shows through. The
    // three colours and two style values are popped below by count, which must match.
    ImGui::PushStyleColor(fill, IM_COL32(0, 0, 0, 0));
  }
  SearchField field;
  field.changed = ImGui::InputTextWithHint("##search", kSearchHint.data(), &app.search_text);  // a literal: ends in NUL
  note_drawn_text(app.search_text);
  // These queries refer to the last item submitted, so no other item may come between them and the
  // field. In the frame that ends the editing the field is no longer active, hence the second half
  // of had_focus.
  field.lost_focus = ImGui::IsItemDeactivated();
  field.had_focus = ImGui::IsItemActive() || field.lost_focus;
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(2);
  return field;
}

}  // namespace

SearchField draw_search_box(App& app, WindowContext& context, const Palette& palette) {
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
  // Mirrors the toolkit's own field height, so the padding must be the one pushed for the field. A
  // font size of 14 gives 14 + 12 = 26, and the frame's margins make the box 30 tall.
  const float field_height = ImGui::GetFontSize() + 2 * kFieldPaddingY;
  const Rect frame{origin.x, origin.y, origin.x + width,
                   origin.y + field_height + kFrameMargins.top + kFrameMargins.bottom};

  ImDrawList& draw = *ImGui::GetWindowDrawList();
  // Painted before the icon and the field, as later drawing in the same list covers earlier
  // drawing.
  draw.AddRectFilled({frame.left, frame.top}, {frame.right, frame.bottom}, imgui_colour(palette.field), kFrameRadius);
  draw.AddRect({frame.left, frame.top}, {frame.right, frame.bottom}, imgui_colour(palette.border), kFrameRadius, 0,
               kFrameStroke);
  const Rect row{frame.left + kFrameMargins.left, frame.top + kFrameMargins.top, frame.right - kFrameMargins.right,
                 frame.bottom - kFrameMargins.bottom};
  SearchField field = draw_search_field(app, context, palette, row);
  field.frame = frame;

  // The box as one item of the panel's layout.
  ImGui::SetCursorScreenPos(origin);
  // Replaces whatever position the field left behind, so the next widget starts below the frame
  // and not below the text field.
  ImGui::Dummy({frame.width(), frame.height()});
  record_region(app.regions.regions, kSearchBoxRegion, frame, visible_area());
  return field;
}

}  // namespace telmor
