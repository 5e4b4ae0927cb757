// The reading banner.
//
//   texts     placed values, the lead-in, the message rule, labels and whether chips fit
//   rows      the question with its close button, the reading line, the message, the others
#include "app/reading_banner.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/drawing_area.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "app/lookups.h"
#include "theme/widgets.h"
#include "ui/row.h"
#include "ui/text_layout.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Sizes are in the toolkit's points. The text and spacing sizes feed both measuring and drawing,
// so a change to one moves the two together.
constexpr float kBannerLabelSize = 12.5f;
constexpr float kBannerBodySize = 14.5f;
constexpr float kRowSpacing = 4;
constexpr float kBannerItemSpacing = 8;
constexpr float kCloseRoom = 34;
// A floor that wins over the space left: in a very narrow banner the question still gets this much
// to lay out in, and never a zero or negative width.
constexpr float kQuestionMinWidth = 40;
constexpr float kQuestionHeight = 22;
constexpr float kMenuTextSize = 13;
constexpr float kMenuMinWidth = 520;
constexpr float kChipCharacterWidth = 7;
constexpr float kChipPadding = 34;
constexpr float kChipRoom = 120;

// A text item placed in a wrapping row.
void wrapped_item(WrappingRow& row, std::string_view text, FontFamily family, float size, Rgba colour) {
  // The size is measured first because the row needs it to decide whether the item still fits or
  // starts a new line. The text is then laid out one point wider than measured, so a small
  // rounding difference does not break it.
  const WidgetSize item = text_size(text, family, size);
  const Rect at = row.place(item.width, item.height);
  layout_text(at.left, at.top, text, size, colour, item.width + 1, family == FontFamily::Bold);
}

// The row's height once placed: the layout moves on below it.
void end_wrapping(float left, float top, float width, const WrappingRow& row) {
  // The items may have left the layout cursor anywhere in the row, so it goes back to the row's
  // corner and one dummy item claims the whole area. The height is at least 1, even for a row that
  // placed nothing.
  ImGui::SetCursorScreenPos({left, top});
  ImGui::Dummy({width, std::max(row.bottom() - top, 1.0f)});
}

// Places the label, the question and the cross by hand on one middle line, in a row as tall as the
// tallest of them, then claims that row as a single layout item.
void draw_question_row(const Palette& palette, std::string_view question, float width, FrameContext& frame) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const WidgetSize label = text_size("Your question", FontFamily::Proportional, kBannerLabelSize);
  const WidgetSize cross = text_button_size(kCross, FontFamily::Proportional, kBannerBodySize);
  const float height = std::max({kQuestionHeight, label.height, cross.height});
  const float middle = start.y + height / 2;
  layout_text(start.x, middle - label.height / 2, "Your question", kBannerLabelSize, palette.subtle, label.width + 1, false);
  const float question_left = start.x + label.width + kBannerItemSpacing;
  // With a width of 400 and a label 80 wide, the question gets 400 - 80 - 8 - 34 = 278 and starts
  // 88 from the left.
  const float room = std::max(width - label.width - kBannerItemSpacing - kCloseRoom, kQuestionMinWidth);
  const TextStyle style{.family = FontFamily::Proportional, .size = kBannerBodySize, .colour = imgui_colour(palette.text),
                        .oblique = true};
  const TextLayout text = layout_plain(question, style, {.max_width = room, .overflow = TextOverflow::Ellipsis});
  paint_text_layout(*ImGui::GetWindowDrawList(), text, question_left, middle - text.height / 2);
  // The question is painted straight into the draw list and is no toolkit item, so hovering is
  // tested against its rectangle. The window test keeps the tooltip away while another window or
  // popup lies over the banner.
  if (ImGui::IsMouseHoveringRect({question_left, start.y}, {question_left + room, start.y + height}) &&
      ImGui::IsWindowHovered()) {
    // The precision passes the length, as a string_view need not end in NUL. The question must
    // stay an argument and not become the format, or a "%" typed by the user would be read as a
    // conversion.
    ImGui::SetTooltip("%.*s", static_cast<int>(question.size()), question.data());
  }
  // The click is queued and not carried out here, so the reading and the page stay as they are
  // while the rest of the banner draws from them.
  if (close_cross(palette, kBannerBodySize, start.x + width - cross.width, middle - cross.height / 2)) {
    frame.actions.push_back(CloseReading{});
  }
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, height});
}

// Fills one wrapping row from left to right: the lead-in, the page's title, then either the note
// of the user's choice or the placed values. An own reading that placed no values ends after the
// title.
void draw_reading_line(const Palette& palette, const QuestionReading& reading, const CapabilityPage& page, bool own,
                       float width) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  WrappingRow row(start.x, start.y, width, kBannerItemSpacing, kRowSpacing);
  wrapped_item(row, reading_lead_in(reading, own), FontFamily::Proportional, kBannerLabelSize, palette.subtle);
  wrapped_item(row, page.title, FontFamily::Bold, kBannerBodySize, palette.accent);
  if (!own) {
    wrapped_item(row, "(your choice)", FontFamily::Proportional, kBannerLabelSize, palette.muted);
  } else if (const std::vector<std::string> values = reading_input_texts(reading.inputs); !values.empty()) {
    // Values "m = 3 kg" and "n = 2" become "with m = 3 kg, n = 2", placed as one item.
    wrapped_item(row, fmt::format("with {}", fmt::join(values, ", ")), FontFamily::Proportional, kBannerLabelSize,
                 palette.muted);
  }
  end_wrapping(start.x, start.y, width, row);
}

// Adds a single button to the caller's row and, while its popup is open, lists the labels there.
// The caller has already placed the heading and ends the row afterwards.
void draw_readings_menu(App& app, const Palette& palette, WrappingRow& row, const std::vector<std::string>& labels,
                        FrameContext& frame) {
  const std::string text = fmt::format("{} more ▾", labels.size());
  const WidgetSize size = text_button_size(text, FontFamily::Proportional, kMenuTextSize);
  // The button takes no position of its own, so its place in the row must be claimed first, with
  // the size measured from the same text, font and size.
  row.place(size.width, size.height);
  const WidgetResponse button = text_button(text, FontFamily::Proportional, kMenuTextSize, palette.accent, true);
  enter_region(app, "readings_menu", button.rect, visible_area());
  // Opening happens once, on the click; BeginPopup runs in every frame and returns false while the
  // popup is closed. Both calls need the same name at the same level of the ID stack, or the popup
  // never appears.
  if (button.clicked) ImGui::OpenPopup("readings");
  // Applies to the next window begun, so it has to come directly before BeginPopup.
  ImGui::SetNextWindowSizeConstraints({kMenuMinWidth, 0}, {FLT_MAX, FLT_MAX});
  if (!ImGui::BeginPopup("readings")) return;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The index keeps the entries apart when two labels are equal, as the toolkit otherwise
    // derives an entry's identity from its text.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(labels[i].c_str())) {
      // Readings are numbered from 1 in the order of the labels: the first entry sends 1. The
      // chips send the same numbers, so an action means the same in both forms.
      frame.actions.push_back(Reading{ItemSelector::number(i + 1)});
      ImGui::CloseCurrentPopup();
    }
    ImGui::PopID();
  }
  ImGui::EndPopup();
}

// Chooses between chips and the menu before anything is placed, because the heading's height
// depends on the buttons that will follow it.
void draw_other_readings(App& app, const Palette& palette, const std::vector<std::string>& labels, float width,
                         FrameContext& frame) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  WrappingRow row(start.x, start.y, width, kBannerItemSpacing, kRowSpacing);
  const bool chips = reading_chips_fit(labels, width);
  // The label stands in the middle of the buttons' height, as the buttons' own texts do.
  const float buttons = chips ? (labels.empty() ? 0.0f : plain_button_size(labels.front()).height)
                              : text_button_size(fmt::format("{} more ▾", labels.size()), FontFamily::Proportional,
                                                 kMenuTextSize).height;
  const WidgetSize label = text_size("Other readings", FontFamily::Proportional, kBannerLabelSize);
  // The heading claims a slot as tall as the buttons and is centred in it: a label 15 tall beside
  // buttons 25 tall starts 5 below the slot's top.
  const Rect at = row.place(label.width, std::max(label.height, buttons));
  layout_text(at.left, at.top + (at.height() - label.height) / 2, "Other readings", kBannerLabelSize, palette.subtle,
              label.width + 1, false);
  if (chips) {
    const Rect visible = visible_area();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const WidgetSize size = plain_button_size(labels[i]);
      // Chips are placed by their real size, while the choice of chips rests on an estimate; if
      // they turn out wider, the row wraps them onto another line.
      row.place(size.width, size.height);
      ImGui::PushID(static_cast<int>(i));
      const WidgetResponse chip = chip_button(palette, labels[i], false);
      ImGui::PopID();
      // The region carries the number that the action sends, so "reading:2" is the chip that asks
      // for reading 2.
      enter_region(app, fmt::format("reading:{}", i + 1), chip.rect, visible);
      if (chip.clicked) frame.actions.push_back(Reading{ItemSelector::number(i + 1)});
    }
  } else {
    draw_readings_menu(app, palette, row, labels, frame);
  }
  end_wrapping(start.x, start.y, width, row);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts

std::vector<std::string> reading_input_texts(const std::vector<InputText>& inputs) {
  std::vector<std::string> texts;
  for (const InputText& input : inputs) {
    const std::string value = number_text(input.value);
    texts.push_back(input.unit.empty() ? fmt::format("{} = {}", input.symbol, value)
                                       : fmt::format("{} = {} {}", input.symbol, value, input.unit));
  }
  return texts;
}

std::string_view reading_lead_in(const QuestionReading& reading, bool own) {
  return own && is_closest_match(reading) ? "Closest match" : "Read as";
}

bool shows_reading_message(const QuestionReading& reading, bool own, const CapabilityPage& page) {
  if (!own || reading.answered || reading.message.empty()) return false;
  // A missing result or one still being computed cannot stand in for the message, so it shows.
  // Otherwise the two texts are compared without their outer white space: a trailing line break
  // alone does not make the message appear twice.
  return !page.result || page.computing ||
         velk::trim_unicode(page.result->message) != velk::trim_unicode(reading.message);
}

std::vector<std::string> other_reading_labels(const std::vector<SearchHit>& readings, std::string_view model) {
  // One label per reading, in the same order. The numbers sent by the chips and the menu are
  // positions in this list, so leaving out or sorting entries here would make them point at other
  // readings.
  std::vector<std::string> labels;
  for (const SearchHit& hit : readings) {
    // A hit named A of the given model reads "A"; from another model displayed as B it reads "A ·
    // B".
    labels.push_back(hit.model == model ? hit.name : fmt::format("{} · {}", hit.name, hit.model_display));
  }
  return labels;
}

bool reading_chips_fit(const std::vector<std::string>& labels, float width) {
  float estimate = 0;
  // Labels of 10 and 20 characters need 10 x 7 + 34 = 104 and 20 x 7 + 34 = 174, together 278, so
  // chips are used from a width of 398. Code points are counted, not bytes, so accented letters do
  // not inflate the estimate.
  for (const std::string& label : labels) {
    estimate += static_cast<float>(velk::code_points(label).size()) * kChipCharacterWidth + kChipPadding;
  }
  return width - kChipRoom >= estimate;
}

// ---------------------------------------------------------------------------------------------
// The banner

void draw_reading_banner(App& app, const Palette& palette, float width, const QuestionReading& reading,
                         const CapabilityPage& page, bool own, FrameContext& frame) {
  // The ID scope and the spacing hold for the whole banner and are popped in reverse order at its
  // end; a return in between would have to pop both. The vertical spacing also sets the gap
  // between the rows, as each ends in a layout item.
  ImGui::PushID("reading");
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {kBannerItemSpacing, kRowSpacing});
  draw_question_row(palette, app.last_question, width, frame);
  draw_reading_line(palette, reading, page, own, width);
  if (shows_reading_message(reading, own, page)) {
    text_block(reading.message, FontFamily::Proportional, kBannerBodySize, palette.bad, width);
  }
  // Taken against the page that is open, whether or not it is the question's own reading.
  const std::vector<SearchHit> others = readings_other_than(reading, page.model.id, page.capability);
  if (!others.empty()) draw_other_readings(app, palette, other_reading_labels(others, page.model.id), width, frame);
  ImGui::PopStyleVar();
  ImGui::PopID();
}

}  // namespace telmor
