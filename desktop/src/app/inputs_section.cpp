// The inputs card.
//
//   texts      columns, label width, closed texts and hints
//   header     "Inputs", the note, Compute and Reset
//   find       the drop-down of the symbol to solve for
//   editors    label cell, value field or drop-down, unit field
//   the list   rows of one or two editors in the scroll area "inputs", their regions
#include "app/inputs_section.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/drawing_area.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "app/whole_rows.h"
#include "fonts/fonts.h"
#include "theme/widgets.h"
#include "ui/row.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

constexpr std::string_view kInputsRegion = "inputs";  // the card and its scroll area
// Put before the field's symbol to name the region of its row: the symbol "m" gives "input:m".
constexpr std::string_view kInputPrefix = "input:";

constexpr float kInputsHeadingSize = 15;
constexpr float kNoteSize = 12;
constexpr float kRoomForNote = 420;
constexpr std::string_view kNote = "the answer follows every change";
constexpr float kComputeMinWidth = 96;
constexpr float kComputeMinHeight = 32;
constexpr float kAccentTextSize = 14.5f;  // the accent button's
constexpr float kInputsRowSpacing = 8;
constexpr float kInputsBelowHeader = 4;
constexpr float kBelowFind = 2;
constexpr float kFindMaxWidth = 420;
constexpr float kFindRoom = 4;

constexpr float kInputsScrollBarRoom = 6;
constexpr float kInputsColumnGap = 12;
constexpr float kBelowRow = 2;
constexpr float kLabelShare = 0.42f;
constexpr float kLabelMin = 96;
constexpr float kLabelMax = 250;
constexpr float kLabelMinHeight = 32;
constexpr float kSymbolSize = 13.5f;
constexpr float kInputsLabelSize = 12.5f;
constexpr float kEditorGap = 6;
constexpr float kUnitField = 74;
constexpr float kUnitFieldMax = 140;
constexpr float kFieldRoom = 16;  // a field's inner margins, left and right together
constexpr float kValueMin = 50;
const ImVec2 kFieldPadding{8, 6};

// ---------------------------------------------------------------------------------------------
// Header

// Buttons take their size from the text; the region from where they were drawn.
void draw_input_buttons(App& app, const Palette& palette, const Rect& row, FrameContext& frame) {
  const Rect visible = visible_area();
  // The row fills from its right end, so Compute, placed first, stands rightmost and Reset to the
  // left of it.
  RightToLeftRow place(row.right, row.top, row.height(), kInputsRowSpacing);
  const WidgetSize text = text_button_size("Compute", FontFamily::Bold, kAccentTextSize);
  // The same minimums go to accent_button below; the place reserved and the button drawn would
  // differ in size if one of the two calls were changed alone.
  place.place(std::max(text.width, kComputeMinWidth), std::max(text.height, kComputeMinHeight));
  const WidgetResponse compute = accent_button(palette, "Compute", kComputeMinWidth, kComputeMinHeight, true);
  if (compute.hovered) ImGui::SetTooltip("Ctrl+Enter");
  enter_region(app, "compute_button", compute.rect, visible);
  if (compute.clicked) frame.actions.push_back(Compute{});

  const WidgetSize reset_size = plain_button_size("Reset");
  place.place(reset_size.width, reset_size.height);
  const WidgetResponse reset = plain_button(palette.border, palette.muted, "Reset");
  if (reset.hovered) ImGui::SetTooltip("Back to the worked example");
  enter_region(app, "reset_button", reset.rect, visible);
  if (reset.clicked) frame.actions.push_back(Reset{});
}

void draw_inputs_header(App& app, const Palette& palette, float width, FrameContext& frame) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float height = std::max(ImGui::GetFrameHeight(), kComputeMinHeight);
  const Rect row{start.x, start.y, start.x + width, start.y + height};
  LeftToRightRow place(row.left, row.top, height, kInputsRowSpacing);
  const WidgetSize heading = text_size("Inputs", FontFamily::Bold, kInputsHeadingSize);
  const Rect at = place.place(heading.width, heading.height);
  layout_text(at.left, at.top, "Inputs", kInputsHeadingSize, palette.text, heading.width + 1, true);
  // The buttons are drawn later from the other end of this same row, so the note appears just when
  // more than 420 is left after the heading, room that it shares with them.
  if (row.right - place.next_x() > kRoomForNote) {
    const WidgetSize note = text_size(kNote, FontFamily::Proportional, kNoteSize);
    const Rect note_at = place.place(note.width, note.height);
    layout_text(note_at.left, note_at.top, kNote, kNoteSize, palette.subtle, note.width + 1, false);
  }
  draw_input_buttons(app, palette, row, frame);
  note_whole_row(app, row);
  // The pieces above were put at positions of their own. Going back to the start and adding one
  // item of the full row size makes the next content begin below the row, wherever the last button
  // left the cursor.
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, height});
}

// ---------------------------------------------------------------------------------------------
// Find

std::string find_entry(const InputField& field) { return fmt::format("{}   {}", field.symbol, field.meaning); }

// The text of the closed drop-down: empty without a target, the same entry as in the open list
// when an input has that symbol, and the bare symbol when none does.
std::string find_closed_text(const CapabilityInfo& info) {
  if (!info.target) return {};
  for (const InputField& field : info.inputs) {
    if (field.symbol == *info.target) return find_entry(field);
  }
  return *info.target;
}

// The symbol chosen in the open list, if another than the target.
std::optional<std::string> draw_find_entries(const CapabilityInfo& info) {
  std::optional<std::string> chosen;
  for (const InputField& field : info.inputs) {
    const bool selected = info.target == field.symbol;
    ImGui::PushID(field.symbol.c_str());
    // Selectable also reports a click on the entry already chosen; leaving that out keeps such a
    // click from marking the page as edited.
    if (ImGui::Selectable(find_entry(field).c_str(), selected) && !selected) chosen = field.symbol;
    ImGui::PopID();
  }
  return chosen;
}

void draw_find_selector(App& app, const Palette& palette, CapabilityInfo& info, float width, FrameContext& frame) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, imgui_colour(palette.muted));
  ImGui::TextUnformatted("Find");
  ImGui::PopStyleColor();
  ImGui::SameLine();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // The drop-down takes what the word "Find" leaves, up to 420: with a width of 600 and 50 used up
  // to here, 600 - 50 - 4 = 546 is cut to 420. Where it is used, it is held to at least 1, because
  // ImGui reads a negative item width as a distance from the right edge.
  const float combo = std::min(width - (at.x - start.x) - kFindRoom, kFindMaxWidth);
  // Worked out by hand before the drop-down is drawn, so the region covers the closed box whether
  // or not its list is open.
  const Rect closed{at.x, at.y, at.x + std::max(combo, 1.0f), at.y + ImGui::GetFrameHeight()};
  ImGui::SetNextItemWidth(std::max(combo, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, imgui_colour(palette.text));
  std::optional<std::string> chosen;
  if (ImGui::BeginCombo("##find", find_closed_text(info).c_str())) {
    chosen = draw_find_entries(info);
    ImGui::EndCombo();
  }
  ImGui::PopStyleColor();
  enter_region(app, "find", closed, visible_area());
  note_whole_row(app, {start.x, closed.top, start.x + width, closed.bottom});
  // Applied once the loop over the inputs is over. The list of editors is drawn after this
  // selector, so it already leaves out the new target, and shows the former one again, in the same
  // frame.
  if (chosen) {
    info.target = std::move(*chosen);
    frame.edited = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Editors

void draw_input_label(const Palette& palette, const InputField& field, float width, float height) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const std::string label = field.required ? field.meaning : fmt::format("{} (optional)", field.meaning);
  const TextStyle symbol_style{.family = FontFamily::Monospace, .size = kSymbolSize, .colour = imgui_colour(palette.accent)};
  const TextLayout symbol =
      layout_plain(field.symbol, symbol_style, {.max_width = width, .overflow = TextOverflow::Ellipsis});
  const TextStyle label_style{.family = FontFamily::Proportional, .size = kInputsLabelSize, .colour = imgui_colour(palette.muted)};
  // The symbol takes its width first and the meaning gets the rest: of 160 with a symbol 20 wide,
  // 160 - 20 - 6 = 134 remain. At 12 or less the meaning is not painted, and the tooltip still
  // gives it whole.
  const float label_room = width - symbol.width - kEditorGap;
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  paint_text_layout(draw, symbol, start.x, start.y + (height - symbol.height) / 2);
  if (label_room > 12) {
    const TextLayout text = layout_plain(label, label_style, {.max_width = label_room, .overflow = TextOverflow::Ellipsis});
    paint_text_layout(draw, text, start.x + symbol.width + kEditorGap, start.y + (height - text.height) / 2);
  }
  // Text painted into the draw list is no ImGui item. This one takes up the label cell in the
  // layout and is what the hover test below refers to.
  ImGui::Dummy({width, height});
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", fmt::format("{}: {}", field.symbol, label).c_str());
}

// The "default" entry of an optional input, then the values offered.
bool draw_choice_entries(InputField& field) {
  // Static so that the reference below can bind to either list without copying the field's choices
  // in each frame.
  static const std::vector<std::string> kBooleans{"true", "false"};
  const std::vector<std::string>& values = field.type == "boolean" ? kBooleans : field.choices;
  bool changed = false;
  // "default" is stored as an empty value. Choosing it when the value is already empty is no
  // change, just as choosing the present value again is none below.
  if (!field.required && ImGui::Selectable("default", field.value.empty()) && !field.value.empty()) {
    field.value.clear();
    changed = true;
  }
  for (const std::string& value : values) {
    ImGui::PushID(value.c_str());
    if (ImGui::Selectable(value.c_str(), field.value == value) && field.value != value) {
      field.value = value;
      changed = true;
    }
    ImGui::PopID();
  }
  return changed;
}

bool draw_choice_editor(const Palette& palette, InputField& field, float width) {
  ImGui::SetNextItemWidth(width);
  ImGui::PushStyleColor(ImGuiCol_Text, imgui_colour(palette.text));
  bool changed = false;
  // The closed text is a string_view, which need not end in a null; the temporary string supplies
  // one and lives until BeginCombo has returned.
  if (ImGui::BeginCombo("##value", std::string(choice_closed_text(field)).c_str())) {
    changed = draw_choice_entries(field);
    ImGui::EndCombo();
  }
  ImGui::PopStyleColor();
  return changed;
}

// The two outcomes are kept apart because they lead to different things: a change marks the page
// as edited, while Enter in a value field asks for a computation.
struct FieldEdit {
  bool changed = false;
  bool entered = false;
};

FieldEdit draw_text_field(const char* id, std::string& text, std::string_view hint, float width, Rgba colour,
                          bool focus) {
  // ImGui gives the focus to the next item submitted, so this must stay ahead of the input field.
  if (focus) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(width);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, kFieldPadding);
  ImGui::PushStyleColor(ImGuiCol_Text, imgui_colour(colour));
  // With EnterReturnsTrue the field's result tells of Enter and not of edits, so a change is found
  // by comparing the text with this copy.
  const std::string before = text;
  const std::string hint_text(hint);
  const bool entered = ImGui::InputTextWithHint(id, hint_text.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
  note_drawn_text(text);
  ImGui::PopStyleColor();
  ImGui::PopStyleVar();
  return {text != before, entered};
}

// One editor; true when it changed the field.
bool draw_input_editor(const Palette& palette, InputField& field, float width, bool focus, FrameContext& frame) {
  // GetFrameHeight counts the style's own padding; the second term swaps it for kFieldPadding. The
  // sum is the font size plus 12, at least 32: a font of 15 gives 32, one of 22 gives 34.
  const float height = std::max(ImGui::GetFrameHeight() + 2 * (kFieldPadding.y - ImGui::GetStyle().FramePadding.y),
                                kLabelMinHeight);
  const float label = input_label_width(width);
  const ImVec2 start = ImGui::GetCursorScreenPos();
  draw_input_label(palette, field, label, height);
  // The unit field widens to show its whole unit, as far as the value field keeps its least width.
  const float unit_needs = has_unit(field) ? ImGui::CalcTextSize(field.unit.c_str()).x + kFieldRoom + 2 : 0;
  // At a width of 500 the label has 210, leaving 500 - 210 - 12 - 50 - 16 = 212, cut to 140. At
  // 200 the label has 96 and just 26 is left, so the outer max raises it to 74; std::clamp below
  // needs an upper bound no less than its lower one.
  const float unit_room = std::max(kUnitField, std::min(kUnitFieldMax, width - label - 2 * kEditorGap - kValueMin - kFieldRoom));
  const float unit_width = std::clamp(unit_needs, kUnitField, unit_room);
  const float reserve = has_unit(field) ? unit_width + kEditorGap : 0;
  // Continuing with 500 and a unit that needs 100: the reserve is 106 and the value gets 500 - 210
  // - 6 - 106 - 16 = 162, drawn 178 wide with its margins. Label, gap, value, gap and unit then
  // add up to 210 + 6 + 178 + 6 + 100 = 500.
  const float value_width = std::max(width - label - kEditorGap - reserve - kFieldRoom, kValueMin);
  // Centres the fields in the row and rounds down to a whole coordinate offset: height 32 and font
  // 15 give (32 - 15 - 12) / 2 = 2.5, so 2.
  const float field_top = start.y + std::floor((height - ImGui::GetFontSize() - 2 * kFieldPadding.y) / 2);
  ImGui::SetCursorScreenPos({start.x + label + kEditorGap, field_top});
  bool changed = false;
  // A drop-down takes no keyboard focus here: the focus argument reaches text fields alone.
  if (field.type == "choice" || field.type == "boolean") {
    changed = draw_choice_editor(palette, field, value_width + kFieldRoom);
  } else {
    const FieldEdit edit =
        draw_text_field("##value", field.value, value_hint(field), value_width + kFieldRoom, palette.text, focus);
    changed = edit.changed;
    if (edit.entered) frame.actions.push_back(Compute{});
  }
  if (reserve > 0) {
    ImGui::SetCursorScreenPos({start.x + width - unit_width, field_top});
    // The call stands left of || on purpose of order: were `changed` tested first, the unit field
    // would not be drawn in a frame where the value changed. Enter in this field is not acted on,
    // as just its change is read.
    changed = draw_text_field("##unit", field.unit, field.si_unit, unit_width, palette.muted, false).changed || changed;
    if (ImGui::IsItemHovered()) {
      // A unit too long for its field is named whole in the tooltip.
      const std::string cut = unit_needs > unit_width ? fmt::format("{}: ", field.unit) : std::string();
      ImGui::SetTooltip("%s", fmt::format("{}Unit (any unit of the same kind, e.g. {})", cut, field.si_unit).c_str());
    }
  }
  // One item over the whole editor must come last, because draw_input_row takes the row's
  // rectangle from the last item.
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, height});
  return changed;
}

// ---------------------------------------------------------------------------------------------
// The list

struct CollectedRegion {
  std::string name;
  Rect rect;
};

void draw_input_row(const Palette& palette, InputField& field, float width, const std::optional<std::string>& focus,
                    const std::optional<std::string>& reveal, std::vector<CollectedRegion>& regions,
                    FrameContext& frame) {
  // Each editor uses the same ids "##value" and "##unit"; the symbol pushed here keeps the fields
  // of different inputs apart.
  ImGui::PushID(field.symbol.c_str());
  if (draw_input_editor(palette, field, width, focus == field.symbol, frame)) frame.edited = true;
  ImGui::PopID();
  const Rect row = last_item_rect();
  const Rect visible = visible_area();
  // The row counts as hidden as soon as a part of it is cut off, since the intersection then
  // differs from the row itself.
  if (reveal == field.symbol && intersect(row, visible) != row) {
    // Scrolls the list, and the page around it when the list holds all of its rows.
    ImGui::ScrollToRect(ImGui::GetCurrentWindow(), ImRect{row.left, row.top, row.right, row.bottom},
                        ImGuiScrollFlags_AlwaysCenterY);
  }
  // A row wholly out of view gets no region. One partly in view is collected with its full
  // rectangle, and the clip is handed over when the regions are entered.
  if (!intersect(row, visible).empty()) regions.push_back({fmt::format("{}{}", kInputPrefix, field.symbol), row});
}

void draw_input_list(App& app, const Palette& palette, CapabilityPage& page, const std::optional<std::string>& focus,
                     const std::optional<std::string>& reveal, std::vector<CollectedRegion>& regions,
                     FrameContext& frame) {
  const float width = std::max(ImGui::GetContentRegionAvail().x - kInputsScrollBarRoom, 1.0f);
  const std::vector<std::size_t> shown = shown_inputs(page.info);
  if (shown.empty()) {
    text_row("This capability needs no inputs.", FontFamily::Proportional, ImGui::GetFontSize(), palette.subtle, width);
    return;
  }
  const std::size_t columns = static_cast<std::size_t>(input_columns(width));
  // The gaps between columns are taken off before dividing: a width of 812 in two columns gives
  // (812 - 12) / 2 = 400 each.
  const float column = (width - static_cast<float>(columns - 1) * kInputsColumnGap) / static_cast<float>(columns);
  for (std::size_t first = 0; first < shown.size(); first += columns) {
    const ImVec2 top = ImGui::GetCursorScreenPos();
    float bottom = top.y;
    // The second condition ends a last row that is not full: five inputs in two columns make three
    // rows, the third with one editor.
    for (std::size_t c = 0; c < columns && first + c < shown.size(); ++c) {
      ImGui::SetCursorScreenPos({top.x + static_cast<float>(c) * (column + kInputsColumnGap), top.y});
      // `shown` holds indices into the page's inputs, so the editor works on the page's own field
      // and its edits last beyond the frame.
      InputField& field = page.info.inputs[shown[first + c]];
      draw_input_row(palette, field, column, focus, reveal, regions, frame);
      bottom = std::max(bottom, last_item_rect().bottom);
    }
    // Each editor moved the cursor on its own. One item from the row's top to its lowest bottom
    // sets the next row below the tallest editor.
    ImGui::SetCursorScreenPos({top.x, top.y});
    ImGui::Dummy({width, bottom - top.y});
    note_whole_row(app, {top.x, top.y, top.x + width, bottom});
    add_space(kBelowRow);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts

std::vector<std::size_t> shown_inputs(const CapabilityInfo& info) {
  // Indices are returned instead of fields so that callers can edit the originals. The target is
  // left out because it is what gets solved for; without a target each input is listed.
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < info.inputs.size(); ++i) {
    if (!(info.target && info.inputs[i].symbol == *info.target)) shown.push_back(i);
  }
  return shown;
}

int input_columns(float list_width) { return list_width >= kTwoInputColumns ? 2 : 1; }

// 42 percent of the editor's width between 96 and 250: 200 gives 84, raised to 96; 400 gives 168;
// 700 gives 294, cut to 250.
float input_label_width(float width) { return std::min(std::max(kLabelShare * width, kLabelMin), kLabelMax); }

// The view may point into field.value, so it must not be kept past a change of the field.
std::string_view choice_closed_text(const InputField& field) {
  if (!field.value.empty()) return field.value;
  return field.required ? "choose" : "default";
}

// A vector or matrix shows how to write it even when optional; other types show "default" when
// optional and no hint when required.
std::string_view value_hint(const InputField& field) {
  if (field.type == "vector") return "e.g. 1, 2, 3";
  if (field.type == "matrix") return "e.g. [[1, 2], [3, 4]]";
  return field.required ? std::string_view() : std::string_view("default");
}

// ---------------------------------------------------------------------------------------------
// The card

void draw_inputs_section(App& app, const Palette& palette, const Rect& section, CapabilityPage& page,
                         const std::optional<std::string>& focus, FrameContext& frame) {
  // Taken out of the page before the early return below, so a request lasts one frame. Left in
  // place, it would pull the list back to that row whenever the user scrolled away.
  const std::optional<std::string> reveal = std::exchange(page.reveal_input, std::nullopt);
  enter_region(app, kInputsRegion, section, visible_area());
  const CardContent card(section, visible_area(), palette);
  if (!card.open()) return;
  const Rect& inner = card.inner();
  std::vector<CollectedRegion> regions;
  draw_inputs_header(app, palette, inner.width(), frame);
  add_space(kInputsBelowHeader);
  if (page.info.formula) {
    draw_find_selector(app, palette, page.info, inner.width(), frame);
    add_space(kBelowFind);
  }
  const float list_top = ImGui::GetCursorScreenPos().y;
  if (list_top < inner.bottom) {
    // The scroll must be set before BeginChild, as it applies to the next window begun. The -1
    // leaves the horizontal position as it is.
    if (const std::optional<float> offset = scroll_request_for(app.scroll_request, app.previous_regions, kInputsRegion)) {
      ImGui::SetNextWindowScroll({-1, *offset});
    }
    if (ImGui::BeginChild("inputs", {inner.width(), inner.bottom - list_top}, false, ImGuiWindowFlags_NoBackground)) {
      {
        // The extra braces end this scope after the rows, before the scroll position is read and
        // the child window is closed.
        const WholeRowScope whole(app, kInputsRegion);
        draw_input_list(app, palette, page, focus, reveal, regions, frame);
      }
      remember_scroll(app.regions, kInputsRegion, ImGui::GetScrollY());
      const ScrollView view = current_scroll_view();
      remember_scroll_view(app.regions, kInputsRegion, view);
      // The card height at which the list needs no scrolling: with the list 80 below the card's
      // top and 300 of content, 380 plus the bottom margin.
      app.regions.needs.inputs = list_top - section.top + view.content + kCardInner.bottom;
    } else {
      // No rows are drawn when the child is not visible, so those known before are kept, measured
      // from where the content would start: a list top at 200 scrolled by 50 gives 150.
      keep_whole_rows(app, kInputsRegion, list_top - remembered_scroll(app.previous_regions, kInputsRegion));
    }
    // ImGui wants EndChild after BeginChild whatever it returned, so this stands outside both
    // branches.
    ImGui::EndChild();
  }
  // Entered after the child window is closed, with the card's clip in place of the list's own
  // visible area.
  for (const CollectedRegion& region : regions) enter_region(app, region.name, region.rect, card.clip());
}

}  // namespace telmor
