// The widget styles.
//
//   text       one row of text on the window's text layout
//   items      the clickable item that buttons and rows draw into
//   buttons    one framed button drawn from a ButtonLook: chips, plain and accent buttons
//   rows       section headings and clickable rows
//   numbers    number_text and upper case
#include "theme/widgets.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "fonts/fonts.h"
#include "theme/theme.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

// Shared by chips and plain buttons, as is the least height below, so the two line up when placed
// side by side.
constexpr float kChipTextSize = 13;
constexpr float kChipMinHeight = 28;
constexpr float kChipRadius = 255;  // clamped by the toolkit to half the height: a pill
constexpr float kPlainRadius = 8;
constexpr float kAccentTextSize = 14.5f;
constexpr float kAccentRadius = 10;
// Used only while an accent button is enabled; a disabled one takes its colours from the palette.
constexpr Rgba kAccentFill = rgb(0xe02a6f);  // both themes
constexpr Rgba kAccentText = rgb(0xffffff);
constexpr float kDisabledTextFade = 0.75f;
constexpr float kSelectedChipBorderFade = 0.5f;
constexpr float kHeadingSize = 11.5f;
constexpr float kRowHeight = 27;
constexpr float kRowRadius = 7;
constexpr float kRowTextSize = 13.5f;
constexpr float kRowTextLeft = 10;
// Places the top of the text, not its baseline: in a row 27 high the middle is at 13.5, so the
// text starts 4.5 below the row's top.
constexpr float kRowTextAboveMiddle = 9;
// Covers the left inset of 10 and leaves 8 free at the right edge.
constexpr float kRowTextMargin = 18;  // the text's width is the row's less this
constexpr float kMarkLeft = 0;
// With a height of 15 in a row of 27, this leaves 6 above and 6 below, so the mark is centred.
// Changing one of the three values means adjusting the others.
constexpr float kMarkTop = 6;
constexpr float kMarkWidth = 3;
constexpr float kMarkHeight = 15;
constexpr float kMarkRadius = 2;
// The least width layout_text passes to one_row. A width of zero there means no cutting at all, so
// without this floor a very narrow row would show its whole text.
constexpr float kMinTextWidth = 10;

// ---------------------------------------------------------------------------------------------
// Text

// Times the style's alpha, so that a disabled block looks disabled.
std::uint32_t draw_colour(std::uint32_t colour) { return ImGui::GetColorU32(static_cast<ImU32>(colour)); }

// One row of text in draw-list units; cut with "…" to max_pixels when that is above 0.
TextLayout one_row(std::string_view text, FontFamily family, float points, std::uint32_t colour, float max_pixels = 0) {
  // The style's alpha is applied here, at layout time, and stored in the row. Callers pass plain
  // packed colours, and any change to the style's alpha has to come before this call.
  const TextStyle style{.family = family, .size = points, .colour = draw_colour(colour), .shift = 0, .oblique = false};
  return layout_plain(text, style, {.max_width = max_pixels, .overflow = TextOverflow::Ellipsis, .atlas = nullptr});
}

// Joins the placed pieces in their stored order, so a row that was cut yields the text it displays
// and not the text it was given.
std::string shown_text(const TextLayout& layout) {
  std::string shown;
  for (const PlacedText& piece : layout.pieces) shown += piece.text;
  return shown;
}

Rect to_rect(const ImRect& box) { return {box.Min.x, box.Min.y, box.Max.x, box.Max.y}; }

// ---------------------------------------------------------------------------------------------
// Clickable items

// A clickable item of `size` (pixels) at the cursor, its id from `label`; the buttons and the
// rows draw into its box. `shown` is false when it is clipped: nothing to draw, no hover, no click.
struct PressedItem {
  // Valid even when the item is clipped, since press_item computes it before the clipping test.
  ImRect box;
  bool shown = false;
  bool hovered = false;
  bool clicked = false;
};

// Reserves the space, registers the item and then tests the pointer, in the order the toolkit
// expects. The caller does the drawing afterwards, when the hover state is already known.
PressedItem press_item(ImGuiWindow* window, std::string_view label, ImVec2 size) {
  // The box must be taken before ItemSize, which moves the cursor on to the next item.
  PressedItem item{.box = ImRect(window->DC.CursorPos, window->DC.CursorPos + size)};
  // Both ends are passed because a string_view need not end in a zero byte. The id depends on the
  // label and the current id stack, so two equal labels in one scope collide unless the caller
  // pushes an id around them.
  const ImGuiID id = window->GetID(label.data(), label.data() + label.size());
  ImGui::ItemSize(size);
  item.shown = ImGui::ItemAdd(item.box, id);
  bool held = false;
  // Skipped for a clipped item, which leaves hovered and clicked at false.
  if (item.shown) item.clicked = ImGui::ButtonBehavior(item.box, id, &item.hovered, &held);
  return item;
}

// ---------------------------------------------------------------------------------------------
// The framed button

struct ButtonLook {
  FontFamily family = FontFamily::Proportional;
  float text_size = 0;     // points
  std::uint32_t fill = 0;  // the toolkit's packed colours
  std::uint32_t border = 0;
  float border_width = 0;
  std::uint32_t text = 0;
  float corner_radius = 0;
  // The least sizes apply to the outer frame, padding included, and not to the label.
  float min_width = 0;
  float min_height = 0;
  bool pointing_hand = false;
};

// Used for drawing as well as by the functions that only measure, so a measured size matches the
// button drawn later. A label 40 by 14 becomes 64 wide and 26 high, and a least height of 28 then
// raises it to 28.
WidgetSize framed_size(const TextLayout& label, const ButtonLook& look) {
  return {std::max(label.width + 2 * kButtonPadding.x, look.min_width),
          std::max(label.height + 2 * kButtonPadding.y, look.min_height)};
}

// Zero fill and zero border width make framed_button paint the label alone. The button padding
// still counts, so the clickable box is 24 wider and 12 higher than the text.
ButtonLook text_look(FontFamily family, float size, Rgba colour, bool pointing_hand) {
  return {.family = family,
          .text_size = size,
          .fill = 0,
          .border = 0,
          .border_width = 0,
          .text = imgui_colour(colour),
          .corner_radius = 0,
          .min_width = 0,
          .min_height = 0,
          .pointing_hand = pointing_hand};
}

ButtonLook plain_look(Rgba border, Rgba text_colour) {
  return {.family = FontFamily::Proportional,
          .text_size = kChipTextSize,
          .fill = 0,
          .border = imgui_colour(border),
          .border_width = 1,
          .text = imgui_colour(text_colour),
          .corner_radius = kPlainRadius,
          .min_width = 0,
          .min_height = kChipMinHeight,
          .pointing_hand = false};
}

// Lays out the label, sizes the frame around it, registers the item and paints fill, border and
// text in that order, so that later parts lie on top. The public buttons differ only in the look
// they pass in.
WidgetResponse framed_button(std::string_view label, const ButtonLook& look, bool enabled) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // The toolkit sets this when the window's contents are not needed, for instance while it is
  // collapsed. No space is reserved and the response is an empty one.
  if (window->SkipItems) return {};
  // Has to come before one_row: this lowers the style's alpha, and the label's colour is
  // multiplied by that alpha as it is laid out. Placed later, it would dim the frame but not the
  // text.
  if (!enabled) ImGui::BeginDisabled();
  const TextLayout text_row = one_row(label, look.family, look.text_size, look.text);
  const ImVec2 label_size(text_row.width, text_row.height);
  const WidgetSize framed = framed_size(text_row, look);
  const ImVec2 size(framed.width, framed.height);
  const PressedItem item = press_item(window, label, size);
  const ImRect& box = item.box;
  if (item.shown) {
    ImDrawList* draw = window->DrawList;
    const float radius = look.corner_radius;
    // The top byte is the alpha, so a fully transparent fill adds no shape to the draw list; the
    // border is tested the same way.
    if (look.fill >> 24) draw->AddRectFilled(box.Min, box.Max, draw_colour(look.fill), radius);
    if (look.border_width > 0 && look.border >> 24) {
      draw->AddRect(box.Min, box.Max, draw_colour(look.border), radius, 0, look.border_width);
    }
    // Centres the label, then rounds down to whole pixels to keep the glyphs sharp. A label 51
    // wide in a box 100 wide that starts at 10 lands at 34.5 and is drawn at 34.
    const ImVec2 text_pos = ImFloor(box.Min + (size - label_size) * 0.5f);
    paint_text_layout(*draw, text_row, text_pos.x, text_pos.y);
  }
  // Pairs with BeginDisabled under the same condition and follows the painting, so that fill and
  // border are dimmed too.
  if (!enabled) ImGui::EndDisabled();
  if (item.hovered && look.pointing_hand) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  // Checks enabled once more, so a disabled button cannot report a click whatever the toolkit
  // returned.
  return {to_rect(box), item.hovered, item.clicked && enabled};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buttons

WidgetResponse chip_button(const Palette& palette, std::string_view text, bool selected) {
  // Selection changes colours only; border width, text size and padding stay equal, so
  // neighbouring chips do not shift. The selected border is the accent at alpha 128, half of 255
  // rounded up.
  return framed_button(text,
                       {.family = FontFamily::Proportional,
                        .text_size = kChipTextSize,
                        .fill = imgui_colour(selected ? palette.accent_soft : palette.field),
                        .border = selected ? imgui_colour(palette.accent, kSelectedChipBorderFade)
                                           : imgui_colour(palette.border),
                        .border_width = 1,
                        .text = imgui_colour(selected ? palette.accent : palette.text),
                        .corner_radius = kChipRadius,
                        .min_width = 0,
                        .min_height = kChipMinHeight,
                        .pointing_hand = true},
                       true);
}

WidgetResponse plain_button(Rgba border, Rgba text_colour, std::string_view text) {
  return framed_button(text, plain_look(border, text_colour), true);
}

WidgetSize plain_button_size(std::string_view text) {
  // The empty colours are harmless here because framed_size reads only the look's least sizes.
  const ButtonLook look = plain_look({}, {});
  // Measuring draws nothing but still needs a current toolkit context, because one_row reads the
  // style's alpha.
  return framed_size(one_row(text, look.family, look.text_size, 0), look);
}

WidgetResponse text_button(std::string_view text, FontFamily family, float size, Rgba colour, bool pointing_hand) {
  return framed_button(text, text_look(family, size, colour, pointing_hand), true);
}

WidgetSize text_button_size(std::string_view text, FontFamily family, float size) {
  // Repeats the family and size that text_button uses; a caller must pass the same values to both
  // for the sizes to agree.
  return framed_size(one_row(text, family, size, 0), text_look(family, size, {}, false));
}

// The bare extent of the text, without the padding that the two button measurements add.
WidgetSize text_size(std::string_view text, FontFamily family, float size) {
  const TextLayout row = one_row(text, family, size, 0);
  return {row.width, row.height};
}

WidgetResponse accent_button(const Palette& palette, std::string_view text, float min_width, float min_height,
                             bool enabled) {
  // When disabled, the text is already faded to alpha 191 here, and framed_button then dims text
  // and fill further through the style's alpha.
  return framed_button(text,
                       {.family = FontFamily::Bold,
                        .text_size = kAccentTextSize,
                        .fill = imgui_colour(enabled ? kAccentFill : palette.accent_soft),
                        .border = 0,
                        .border_width = 0,
                        .text = enabled ? imgui_colour(kAccentText) : imgui_colour(palette.accent, kDisabledTextFade),
                        .corner_radius = kAccentRadius,
                        .min_width = min_width,
                        .min_height = min_height,
                        .pointing_hand = true},
                       enabled);
}

// ---------------------------------------------------------------------------------------------
// Rows

void section_heading(Rgba colour, std::string_view text) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return;
  // Case is changed before layout because it can alter the width, and the space reserved below
  // comes from this row.
  const TextLayout heading = one_row(upper_case(text), FontFamily::Bold, kHeadingSize, imgui_colour(colour));
  const ImVec2 size(heading.width, heading.height);
  const ImRect box(window->DC.CursorPos, window->DC.CursorPos + size);
  ImGui::ItemSize(size);
  // An id of 0 registers the heading for layout and clipping only, so it takes no clicks or
  // keyboard focus. ItemSize has already run, so a heading scrolled out of view still takes up its
  // space.
  if (!ImGui::ItemAdd(box, 0)) return;
  paint_text_layout(*window->DrawList, heading, box.Min.x, box.Min.y);
}

WidgetResponse clickable_row(const Palette& palette, std::string_view text, bool selected, bool accent) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return {};
  // The row spans the width left in the window; the floor of zero keeps a negative remainder from
  // producing an inverted box.
  const ImVec2 size(std::max(ImGui::GetContentRegionAvail().x, 0.0f), kRowHeight);
  const PressedItem item = press_item(window, text, size);
  const ImRect& box = item.box;
  if (item.shown) {
    ImDrawList* draw = window->DrawList;
    // Selection wins over hover, so a selected row keeps its soft accent fill under the pointer.
    if (selected || item.hovered) {
      draw->AddRectFilled(box.Min, box.Max, draw_colour(imgui_colour(selected ? palette.accent_soft : palette.hover)),
                          kRowRadius);
    }
    if (selected) {
      // Drawn after the row's fill, which would otherwise cover it.
      const ImVec2 mark = box.Min + ImVec2(kMarkLeft, kMarkTop);
      draw->AddRectFilled(mark, mark + ImVec2(kMarkWidth, kMarkHeight), draw_colour(imgui_colour(palette.accent)),
                          kMarkRadius);
    }
    const Rect row = to_rect(box);
    // For a row from 100 to 127 the text starts at 113.5 - 9 = 104.5. The id came from the full
    // text in press_item, so cutting the visible text does not change it.
    layout_text(row.left + kRowTextLeft, (row.top + row.bottom) / 2 - kRowTextAboveMiddle, text, kRowTextSize,
                selected || accent ? palette.accent : palette.text, row.width() - kRowTextMargin, false);
  }
  if (item.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return {to_rect(box), item.hovered, item.clicked};
}

// Paints straight into the current window's draw list and leaves the layout cursor alone, so the
// caller must reserve the space. The returned string lets a caller tell whether the text was cut.
std::string layout_text(float x, float y, std::string_view text, float size, Rgba colour, float max_width, bool bold) {
  if (text.empty()) return {};
  const TextLayout row = one_row(text, bold ? FontFamily::Bold : FontFamily::Proportional, size, imgui_colour(colour),
                                 std::max(max_width, kMinTextWidth));
  paint_text_layout(*ImGui::GetWindowDrawList(), row, x, y);
  return shown_text(row);
}

// ---------------------------------------------------------------------------------------------
// Numbers and case

std::string number_text(std::string_view text) {
  // Only a literal ".0" ending is dropped: "7.0" becomes "7", while "2.50" and a bare ".0" come
  // back unchanged.
  if (text.size() <= 2 || !text.ends_with(".0")) return std::string(text);
  std::string_view body = text.substr(0, text.size() - 2);
  // The sign is set aside for the digit test only; the result is cut from the original text, so
  // "-3.0" becomes "-3".
  if (body.starts_with('-')) body.remove_prefix(1);
  // Catches "-.0": all_of is true for an empty range, which would leave just the minus sign.
  if (body.empty()) return std::string(text);
  // Anything but digits before the ending keeps the text whole, so "1.2.0" is not mistaken for a
  // number and shortened.
  const bool whole = std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
  return std::string(whole ? text.substr(0, text.size() - 2) : text);
}

// Goes through Unicode text because upper case is not a byte-by-byte change: "ß" becomes "SS", so
// the result can differ in length from the input.
std::string upper_case(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale makes the result independent of the system language; under Turkish rules "i"
  // would become a dotted capital.
  unicode.toUpper(icu::Locale::getRoot());
  std::string upper;
  // This call appends to its target, so the string has to start out empty.
  unicode.toUTF8String(upper);
  return upper;
}

}  // namespace telmor
