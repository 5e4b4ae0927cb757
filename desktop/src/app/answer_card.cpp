// The answer card.
//
//   texts     the status, the time and the shown value
//   header    dot, caption, the worked-example mark, the time or a spinner; a number that
//             answers only the form under an unread or closely matched question is headed by
//             what it is, in a neutral colour
//   rows      the first row compact or large, the further rows, method and assumptions
//   the card  card, header, the scroll area "answer" and the Copy button's region
#include "app/answer_card.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/drawing_area.h"
#include "app/lookups.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "app/whole_rows.h"
#include "front/captions.h"
#include "theme/widgets.h"
#include "ui/frame.h"
#include "ui/row.h"
#include "ui/spinner.h"
#include "ui/text_layout.h"
#include "velk/text.h"

namespace telmor {
namespace {

// One key for the card's region, its scroll requests, its remembered offset and its whole rows; a
// scroll request made for another key does not move this card.
constexpr std::string_view kAnswerRegion = "answer";  // the card and its scroll area
constexpr std::string_view kCopyRegion = "copy_button";

constexpr float kBelowHeader = 4;
constexpr float kRowSpacing = 8;

constexpr float kDotCell = 10;
constexpr float kDotRadius = 4.5f;
constexpr float kStatusSize = 15;
constexpr float kMarkSize = 12;
constexpr float kTimeSize = 12;

constexpr float kCardBodySize = 14.5f;
constexpr float kRefusalRadius = 10;
constexpr Margins kRefusalMargins{14, 14, 10, 10};
constexpr float kRefusalSize = 15;

constexpr float kCompactSymbolSize = 15;
constexpr float kCompactValueSize = 22;
constexpr float kCompactLongValueSize = 15;
constexpr float kCompactUnitSize = 15;
constexpr float kCompactValueRoom = 150;  // kept beside the value for the meaning and Copy
constexpr float kLargeSymbolSize = 14;
constexpr float kLargeMeaningSize = 13;
constexpr float kLargeValueSize = 30;
constexpr float kLargeLongValueSize = 17;
// Applied to the value size actually chosen, so the unit shrinks with a long value: 30 gives 18.6,
// 17 gives about 10.5.
constexpr float kLargeUnitShare = 0.62f;
constexpr float kLargeValueRoom = 70;  // kept at the right for Copy
constexpr float kMeaningSize = 12.5f;
constexpr float kSeparatorSpace = 6;
constexpr float kSeparatorHeight = 6;

constexpr float kRowSymbolCell = 70;
constexpr float kRowSymbolHeight = 20;
constexpr float kRowSymbolSize = 13.5f;
constexpr float kRowValueSize = 15.5f;
constexpr float kRowUnitSize = 13.5f;
constexpr float kRowValueMin = 120;
constexpr float kNoteSize = 12.5f;
constexpr float kBeforeMethod = 4;

// ---------------------------------------------------------------------------------------------
// Pieces

struct Cursor {
  float x = 0;
  float y = 0;
};

Cursor cursor() {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  return {at.x, at.y};
}

// Moves the layout on past a row `height` high that the caller painted by hand.
void end_row(const Cursor& start, float width, float height) {
  // Painting through the draw list does not advance ImGui's layout, and a Copy button leaves the
  // cursor at its own place. Going back to the row's start and adding one dummy item of the row's
  // size puts the next item below the whole row. It also makes the row the last item, which
  // draw_answer_section relies on after the header. The floor of 1 keeps the item from being empty
  // or negative.
  ImGui::SetCursorScreenPos({start.x, start.y});
  ImGui::Dummy({std::max(width, 1.0f), std::max(height, 1.0f)});
}

// Callers pass whatever width is left over, which can be negative in a narrow card; the floor of
// 10 keeps the limit positive.
TextLayout one_line(std::string_view text, FontFamily family, float size, Rgba colour, float width) {
  const TextStyle style{.family = family, .size = size, .colour = imgui_colour(colour)};
  return layout_plain(text, style, {.max_width = std::max(width, 10.0f), .overflow = TextOverflow::Ellipsis});
}

// The value and, when there is one, its unit after `gap` in a smaller muted size.
TextLayout value_layout(const std::string& value, const std::string& unit, std::string_view gap, float size,
                        float unit_size, const Palette& palette, float width, TextOverflow overflow) {
  const std::string unit_text = fmt::format("{}{}", gap, unit);
  // Value and unit are laid out as one text, so both count against the same width and share the
  // wrapping or the ellipsis.
  std::vector<TextRun> runs{{value, {.family = FontFamily::Bold, .size = size, .colour = imgui_colour(palette.text)}}};
  if (!unit.empty()) {
    runs.push_back({unit_text, {.family = FontFamily::Proportional, .size = unit_size,
                                .colour = imgui_colour(palette.muted)}});
  }
  return layout_runs(runs, {.max_width = std::max(width, 10.0f), .overflow = overflow});
}

void paint(const TextLayout& layout, float x, float y) { paint_text_layout(*ImGui::GetWindowDrawList(), layout, x, y); }

// A tooltip while the pointer is over the rectangle in the current window.
void tooltip_over(const Rect& rect, std::string_view text) {
  // The window test keeps the tip away while another window covers this one or the pointer is
  // outside the scroll area, where a scrolled row's rectangle may still reach.
  if (ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect({rect.left, rect.top}, {rect.right, rect.bottom})) {
    // The length is passed because a string_view need not end in a null, and the fixed format
    // keeps a percent sign in the text from being read as a format code.
    ImGui::SetTooltip("%.*s", static_cast<int>(text.size()), text.data());
  }
}

// ---------------------------------------------------------------------------------------------
// Header

// A number that answers only the form is not shown as a success.
Rgba status_colour(const App& app, const CapabilityPage& page, const Palette& palette) {
  // The missing result is tested first, so the line below can read it. A refusal is not a form
  // answer, so it keeps its own colour even under an unread question.
  if (!page.result || shows_form_answer(app, page)) return palette.muted;
  return page.result->solved ? palette.good : palette.bad;
}

void draw_compute_time(WindowContext& context, const Palette& palette, const CapabilityPage& page, bool scripted,
                       const Rect& row) {
  RightToLeftRow place(row.right, row.top, row.height(), kRowSpacing);
  // The spinner takes precedence over the time: during a recompute the earlier result may still be
  // on the card, and its time would describe the wrong run.
  if (page.computing) {
    SpinnerStyle spinner;
    spinner.colour = imgui_colour(palette.muted);
    // The spinner is placed by its diameter but drawn from its centre, hence the doubling here and
    // the halving below.
    const Rect at = place.place(2 * spinner.radius, 2 * spinner.radius);
    draw_spinner(context, *ImGui::GetWindowDrawList(), (at.left + at.right) / 2, (at.top + at.bottom) / 2, spinner);
  } else if (page.result && page.result->solved && !scripted) {
    const std::string text = compute_time_text(page.result->elapsed_ms);
    const WidgetSize size = text_size(text, FontFamily::Proportional, kTimeSize);
    const Rect at = place.place(size.width, size.height);
    layout_text(at.left, at.top, text, kTimeSize, palette.subtle, size.width + 1, false);
  }
}

// The dot, caption and mark are placed from the left and the time or spinner from the right, all
// in one row as high as an ImGui frame. They are painted by hand, so the closing end_row is what
// moves the layout past them.
void draw_answer_status(const App& app, WindowContext& context, const Palette& palette, const CapabilityPage& page,
                        float width) {
  const Cursor start = cursor();
  const float height = ImGui::GetFrameHeight();
  const Rect row{start.x, start.y, start.x + width, start.y + height};
  const Rgba colour = status_colour(app, page, palette);
  LeftToRightRow place(row.left, row.top, height, kRowSpacing);
  const Rect dot = place.place(kDotCell, kDotCell);
  ImGui::GetWindowDrawList()->AddCircleFilled({(dot.left + dot.right) / 2, (dot.top + dot.bottom) / 2}, kDotRadius,
                                              imgui_colour(colour));
  const std::string_view status = answer_title(app, page);
  const WidgetSize status_size = text_size(status, FontFamily::Bold, kStatusSize);
  const Rect caption = place.place(status_size.width, status_size.height);
  layout_text(caption.left, caption.top, status, kStatusSize, colour, status_size.width + 1, true);
  // The caption already says it.
  if (!page.edited && status != kWorkedExampleTitle) {
    // The mark goes away with the first edit, when draw_capability sets page.edited.
    const WidgetSize mark = text_size("worked example", FontFamily::Proportional, kMarkSize);
    const Rect at = place.place(mark.width, mark.height);
    layout_text(at.left, at.top, "worked example", kMarkSize, palette.subtle, mark.width + 1, false);
  }
  draw_compute_time(context, palette, page, app.scripted, row);
  end_row(start, width, height);
}

// ---------------------------------------------------------------------------------------------
// Rows

// The Copy button with its top left at (x, y); its rectangle.
Rect draw_copy_button(const Palette& palette, float x, float y, FrameContext& frame) {
  // This moves the layout cursor to the button, so each caller must finish with end_row. A click
  // is queued in the frame and reaches the app's actions after the layout, so nothing changes
  // while the card is being drawn.
  ImGui::SetCursorScreenPos({x, y});
  const WidgetResponse copy = plain_button(palette.border, palette.muted, "Copy");
  if (copy.hovered) ImGui::SetTooltip("Copy every digit");
  if (copy.clicked) frame.actions.push_back(CopyAnswer{});
  return copy.rect;
}

float value_size(const std::string& value, float normal, float long_size) {
  // Counted in characters rather than bytes: a multiplication sign takes two bytes in UTF-8 but
  // counts once. Callers pass the already shortened text, so its added ellipsis counts too.
  return velk::code_points(value).size() <= kLargeValueLimit ? normal : long_size;
}

// Everything sits on one line: symbol and value from the left, Copy at the right edge, and the
// meaning in what remains. The value is cut with an ellipsis to keep the others their room: at
// width 400 with a symbol 20 wide it may take 400 - 150 - 20 - 8 = 222.
Rect draw_compact_first(const Palette& palette, const ResultValue& row, float width, FrameContext& frame) {
  const Cursor start = cursor();
  const std::string value = shown_value(row.text);
  const TextLayout symbol = one_line(row.name, FontFamily::Monospace, kCompactSymbolSize, palette.accent, width / 4);
  const float size = value_size(value, kCompactValueSize, kCompactLongValueSize);
  const TextLayout shown = value_layout(value, row.unit, "  ", size, kCompactUnitSize, palette,
                                        width - kCompactValueRoom - symbol.width - kRowSpacing, TextOverflow::Ellipsis);
  const WidgetSize copy = plain_button_size("Copy");
  // All three are measured before anything is painted, because each is centred on the height of
  // the tallest.
  const float height = std::max({symbol.height, shown.height, copy.height});
  const float middle = start.y + height / 2;
  paint(symbol, start.x, middle - symbol.height / 2);
  const float value_left = start.x + symbol.width + kRowSpacing;
  paint(shown, value_left, middle - shown.height / 2);
  // The tip spans the row's full height and shows the exact text, since the painted value may have
  // been shortened twice, by shown_value and by the ellipsis.
  tooltip_over({value_left, start.y, value_left + shown.width, start.y + height}, row.exact);
  const float copy_left = start.x + width - copy.width;
  const Rect button = draw_copy_button(palette, copy_left, middle - copy.height / 2, frame);
  const float meaning_room = copy_left - kRowSpacing - (value_left + shown.width + kRowSpacing);
  // With 20 points or less the meaning is left out. The test also catches negative room, which
  // one_line would raise to 10 and paint over the value.
  if (meaning_room > 20) {
    const TextLayout meaning = one_line(row.meaning, FontFamily::Proportional, kMeaningSize, palette.muted, meaning_room);
    paint(meaning, copy_left - kRowSpacing - meaning.width, middle - meaning.height / 2);
  }
  end_row(start, width, height);
  return button;
}

Rect draw_large_first(const Palette& palette, const ResultValue& row, float width, FrameContext& frame) {
  const Cursor top = cursor();
  const TextLayout symbol = one_line(row.name, FontFamily::Monospace, kLargeSymbolSize, palette.accent, width / 3);
  const TextLayout meaning = one_line(row.meaning, FontFamily::Proportional, kLargeMeaningSize, palette.muted,
                                      width - symbol.width - kRowSpacing);
  // Symbol and meaning differ in size, so their bottoms are aligned: with heights 18 and 16 the
  // meaning starts 2 lower.
  const float first = std::max(symbol.height, meaning.height);
  paint(symbol, top.x, top.y + first - symbol.height);
  paint(meaning, top.x + symbol.width + kRowSpacing, top.y + first - meaning.height);
  end_row(top, width, first);

  // Read again after end_row, so the value starts below the line of symbol and meaning.
  const Cursor start = cursor();
  const std::string value = shown_value(row.text);
  const float size = value_size(value, kLargeValueSize, kLargeLongValueSize);
  // Here the value wraps instead of being cut, so a long one makes the row higher; the width kept
  // at the right leaves Copy beside it.
  const TextLayout shown = value_layout(value, row.unit, "  ", size, size * kLargeUnitShare, palette,
                                        width - kLargeValueRoom, TextOverflow::Wrap);
  paint(shown, start.x, start.y);
  tooltip_over({start.x, start.y, start.x + shown.width, start.y + shown.height}, row.exact);
  const WidgetSize copy = plain_button_size("Copy");
  // Copy is centred on the first line of a wrapped value, not on the whole block. A line of 36 and
  // a button of 24 put it 6 lower; when the button is the taller, it starts level with the value.
  const float line = shown.rows.empty() ? shown.height : shown.rows.front().ascent + shown.rows.front().descent;
  const float copy_top = start.y + std::max((line - copy.height) / 2, 0.0f);
  const Rect button = draw_copy_button(palette, start.x + width - copy.width, copy_top, frame);
  // The row must also hold a button that reaches below a short value, or the next row would
  // overlap it.
  end_row(start, width, std::max(shown.height, button.bottom - start.y));
  return button;
}

void draw_separator(const Palette& palette, float width) {
  add_space(kSeparatorSpace);
  const Cursor start = cursor();
  // The half point centres the one-point line on a single pixel row at normal scale: a middle of
  // 103.3 becomes 103.5, covering 103 to 104 instead of blurring over two rows.
  const float middle = std::floor(start.y + kSeparatorHeight / 2) + 0.5f;
  ImGui::GetWindowDrawList()->AddLine({start.x, middle}, {start.x + width, middle}, imgui_colour(palette.border), 1);
  end_row(start, width, kSeparatorHeight);
}

void draw_further_row(const Palette& palette, const ResultValue& row, float width) {
  const Cursor start = cursor();
  layout_text(start.x, start.y, row.name, kRowSymbolSize, palette.accent, kRowSymbolCell, false);
  // The symbol has a fixed cell, so the values of successive rows start in one column, 78 points
  // from the left.
  const float value_left = start.x + kRowSymbolCell + kRowSpacing;
  // The value may take half the width but at least 120: at width 400 it gets 200, at 200 it gets
  // 120.
  const TextLayout shown = value_layout(shown_value(row.text), row.unit, " ", kRowValueSize, kRowUnitSize, palette,
                                        std::max(width / 2, kRowValueMin), TextOverflow::Wrap);
  paint(shown, value_left, start.y);
  tooltip_over({value_left, start.y, value_left + shown.width, start.y + shown.height}, row.exact);
  const float meaning_left = value_left + shown.width + kRowSpacing;
  const float meaning_room = start.x + width - meaning_left;
  if (meaning_room > 20) {
    const TextLayout meaning = one_line(row.meaning, FontFamily::Proportional, kMeaningSize, palette.subtle, meaning_room);
    // The meaning is smaller than the value, so it is lowered until both stand on the baseline of
    // the value's first line. A layout without a baseline uses its full height.
    const float baseline = shown.first_baseline.value_or(shown.height);
    paint(meaning, meaning_left, start.y + baseline - meaning.first_baseline.value_or(meaning.height));
  }
  end_row(start, width, std::max(shown.height, kRowSymbolHeight));
}

// The rows, the method and the assumptions; the Copy button's rectangle.
std::optional<Rect> draw_solved(const Palette& palette, const ComputeResult& result, bool compact, float width,
                                FrameContext& frame) {
  // Stays empty when a solved result has no values; the caller then records no Copy region.
  std::optional<Rect> copy;
  for (std::size_t i = 0; i < result.values.size(); ++i) {
    const ResultValue& row = result.values[i];
    if (i > 0) {
      draw_further_row(palette, row, width);
      continue;
    }
    copy = compact ? draw_compact_first(palette, row, width, frame) : draw_large_first(palette, row, width, frame);
    if (!compact && result.values.size() > 1) draw_separator(palette, width);
  }
  if (!result.title.empty()) {
    add_space(kBeforeMethod);
    text_block(result.title, FontFamily::Proportional, kNoteSize, palette.subtle, width);
  }
  // estimate_card_height counts this prefix and a two-character separator per assumption, so a
  // change of wording or note size here must be matched there.
  if (!result.assumptions.empty()) {
    text_block(fmt::format("Assumes: {}", fmt::join(result.assumptions, "; ")), FontFamily::Proportional, kNoteSize,
               palette.subtle, width);
  }
  return copy;
}

void draw_refusal(const Palette& palette, const ComputeResult& result, float width) {
  const FrameStyle style{.fill = imgui_colour(palette.bad_soft), .margins = kRefusalMargins, .rounding = kRefusalRadius};
  ScopedFrame box(style, width);
  // The frame is given the full width, so the text must give up both side margins: 300 leaves 272.
  text_block(result.message, FontFamily::Proportional, kRefusalSize, palette.text,
             width - kRefusalMargins.left - kRefusalMargins.right);
}

std::optional<Rect> draw_answer_value(const Palette& palette, const CapabilityPage& page, bool compact,
                                      FrameContext& frame) {
  // Measured inside the scroll area, so a vertical scroll bar is already taken off and Copy does
  // not lie under it.
  const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
  if (!page.result) {
    text_row("The answer appears here.", FontFamily::Proportional, kCardBodySize, palette.subtle, width);
  } else if (!page.result->solved) {
    draw_refusal(palette, *page.result, width);
  } else {
    return draw_solved(palette, *page.result, compact, width, frame);
  }
  return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts

std::string compute_time_text(double milliseconds) {
  // The limits are tested before rounding: 0.4567 shows as 0.46, 12.34 as 12.3 and 250.6 as 251,
  // while 99.96 still takes the middle form and shows as 100.0.
  if (milliseconds < 1) return fmt::format("{:.2f} ms on this computer", milliseconds);
  if (milliseconds < 100) return fmt::format("{:.1f} ms on this computer", milliseconds);
  return fmt::format("{:.0f} ms on this computer", milliseconds);
}

std::string shown_value(std::string_view value) {
  // Cutting by code points keeps a multi-byte character from being split. The result may exceed
  // the limit by two characters, the space and the ellipsis.
  const std::vector<char32_t> characters = velk::code_points(value);
  if (characters.size() <= kShownValueLimit) return std::string(value);
  std::string cut;
  for (std::size_t i = 0; i < kShownValueLimit; ++i) velk::append_utf8(cut, characters[i]);
  return cut + " …";
}

std::string_view answer_status(const std::optional<ComputeResult>& result) {
  // This follows the result, not page.computing: while a new run replaces an earlier result, the
  // earlier caption stays.
  if (!result) return "Computing";
  return result->solved ? std::string_view("Answer") : outcome_caption(result->outcome);
}

bool shows_form_answer(const App& app, const CapabilityPage& page) {
  // An edit clears answers_form_only in draw_capability, after which the number counts as an
  // ordinary answer. Refusals are left out so that they keep their own caption.
  if (!page.answers_form_only || !page.result || !page.result->solved) return false;
  return app.not_read.has_value() || open_capability_entry(app) != nullptr;
}

std::string_view answer_title(const App& app, const CapabilityPage& page) {
  if (!shows_form_answer(app, page)) return answer_status(page.result);
  return page.edited ? kFormInputsTitle : kWorkedExampleTitle;
}

// ---------------------------------------------------------------------------------------------
// The card

void draw_answer_section(App& app, WindowContext& context, const Palette& palette, const Rect& card,
                         const CapabilityPage& page, FrameContext& frame) {
  enter_region(app, kAnswerRegion, card, visible_area());
  paint_card(card, palette, kCardRadius);
  const Rect inner = inset(card, kCardInner);
  // Leaving here is possible without EndGroup because the group is not open yet. The needs carried
  // over from the last frame stay in place.
  if (inner.empty()) return;
  ImGui::SetCursorScreenPos({inner.left, inner.top});
  ImGui::BeginGroup();  // rows start at the card's inner edge
  draw_answer_status(app, context, palette, page, inner.width());
  note_whole_row(app, last_item_rect());
  add_space(kBelowHeader);
  const float body_top = ImGui::GetCursorScreenPos().y;
  // ImGui reads a child height of zero or less as a request to fill the remaining space, so a card
  // with no room below its header must stop here, closing the group first.
  if (body_top >= inner.bottom) {
    ImGui::EndGroup();
    return;
  }
  if (const std::optional<float> offset = scroll_request_for(app.scroll_request, app.previous_regions, kAnswerRegion)) {
    // Must come before BeginChild, as it applies to the next window; -1 leaves the horizontal
    // offset alone.
    ImGui::SetNextWindowScroll({-1, *offset});
  }
  std::optional<Rect> copy;
  if (ImGui::BeginChild("answer", {inner.width(), inner.bottom - body_top}, false, ImGuiWindowFlags_NoBackground)) {
    {
      const WholeRowScope whole(app, kAnswerRegion);
      copy = draw_answer_value(palette, page, shows_compact_first_row(card), frame);
      if (copy) {
        // Clipped to the card, one point inside its edge, because a scrolled button's rectangle
        // can reach beyond it.
        record_region(app.regions.regions, kCopyRegion, intersect(*copy, inset(card, 1)), visible_area());
        note_whole_row(app, *copy);
      }
    }
    remember_scroll(app.regions, kAnswerRegion, ImGui::GetScrollY());
    // The card's need is what lies above the scroll area, the full content and the bottom margin:
    // 44, 200 and 12 make 256. It is stored for the form just drawn, so the other form keeps its
    // earlier figure, and plan_sections chooses between the two next frame.
    const ScrollView view = current_scroll_view();
    remember_scroll_view(app.regions, kAnswerRegion, view);
    (shows_compact_first_row(card) ? app.regions.needs.compact_card : app.regions.needs.card) =
        body_top - card.top + view.content + kCardInner.bottom;
  } else {
    // The child is out of sight and drew no rows. Its content would start at the area's top less
    // the remembered offset: 300 with an offset of 40 gives 260.
    keep_whole_rows(app, kAnswerRegion, body_top - remembered_scroll(app.previous_regions, kAnswerRegion));
  }
  // ImGui requires this call even when BeginChild returned false.
  ImGui::EndChild();
  ImGui::EndGroup();
}

}  // namespace telmor
