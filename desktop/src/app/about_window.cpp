// The About window.
//
//   texts      the coverage and renderer lines
//   labels     wrapped labels in the dialog's column, and space
//   content    the column from the title down to the Close button
//   overlay    the modal layer and the Close action
#include "app/about_window.h"

#include <imgui.h>

#include <fmt/format.h>

#include <array>
#include <numeric>
#include <string_view>

#include "app/model_page.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "platform/data_folder.h"
#include "front/data.h"
#include "theme/theme.h"
#include "theme/widgets.h"
#include "platform/input_gate.h"
#include "ui/panels.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

constexpr std::uint8_t kAboutBackdrop = 100;
constexpr float kAboutRadius = 16;
constexpr Margins kAboutInner{24, 24, 24, 24};

constexpr float kColumnWidth = 460;
constexpr float kTitleSize = 24;
constexpr float kBodySize = 14.5f;
constexpr float kSmallSize = 12.5f;
constexpr float kNoticeSize = 11.5f;
constexpr float kSectionSpace = 8;
// draw_about_close measures the text at this size, so it must equal the size plain_button draws
// with; otherwise the button no longer ends at the column's right edge.
constexpr float kCloseTextSize = 13;  // the plain button's

constexpr std::string_view kOffline =
    "Everything is computed on this computer. The app makes no network connection.";
constexpr std::string_view kKeyboard =
    "Enter ask · Shift+Enter new line · ↑ ↓ earlier questions · Ctrl+K search · Ctrl+L ask box · "
    "Ctrl+Enter compute · Esc close";
constexpr std::string_view kFontLicences =
    "Fonts: Liberation Sans and Noto Sans Mono under the SIL Open Font License 1.1; the DejaVu fonts under "
    "the Bitstream Vera licence.";

// ---------------------------------------------------------------------------------------------
// Labels

// The text wrapped at the column's width, as an item the column's width wide.
void label(std::string_view text, FontFamily family, float size, Rgba colour) {
  const TextStyle style{.family = family, .size = size, .colour = imgui_colour(colour)};
  // The layout comes first because the item below needs the height of the wrapped text.
  const TextLayout block = layout_plain(text, style, {.max_width = kColumnWidth, .overflow = TextOverflow::Wrap});
  // The position is read before Dummy, which moves the cursor on to the next item.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // Painting into the draw list takes up no room in the window, so this empty item reserves it. It
  // is submitted even when the text is scrolled out of view, which keeps the content height
  // steady.
  ImGui::Dummy({kColumnWidth, block.height});
  if (ImGui::IsItemVisible()) paint_text_layout(*ImGui::GetWindowDrawList(), block, at.x, at.y);
}

void label(std::string_view text, float size, Rgba colour) { label(text, FontFamily::Proportional, size, colour); }

// ---------------------------------------------------------------------------------------------
// Content

// The Close button at the right end of its row; true when clicked.
bool draw_about_close(const Palette& palette) {
  constexpr std::string_view text = "Close";
  const TextStyle style{.family = FontFamily::Proportional, .size = kCloseTextSize};
  // The button is placed by its left edge, so its width must be known before it is drawn: the text
  // plus the padding on both sides. A width of 60 puts it 460 - 60 = 400 to the right of the
  // column's start.
  const float width = measure_text_width(text, style) + 2 * kButtonPadding.x;
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos({at.x + kColumnWidth - width, at.y});
  return plain_button(palette.border, palette.muted, text).clicked;
}

// True when the Close button was clicked.
bool draw_about(const App& app, const Palette& palette) {
  // Each call draws at the cursor and moves it down, so the order of the calls is the order on
  // screen.
  label(window_title(), FontFamily::Bold, kTitleSize, palette.accent);
  label(fmt::format("Version {}", kProgramVersion), kBodySize, palette.muted);
  add_space(kSectionSpace);
  label(coverage_line(model_index()), kBodySize, palette.text);
  label(kOffline, kBodySize, palette.text);
  add_space(kSectionSpace);
  section_heading(palette.subtle, "Keyboard");
  label(kKeyboard, kSmallSize, palette.muted);
  add_space(kSectionSpace);
  section_heading(palette.subtle, "This computer");
  // The two renderers come from different places: the one reported as current, and the one stored
  // in the app.
  label(renderer_line(current_renderer(), app.active_renderer), kSmallSize, palette.muted);
  label(fmt::format("Crash reports and the log: {}", data_folder().string()), kSmallSize, palette.muted);
  add_space(kSectionSpace);
  label(kFontLicences, kNoticeSize, palette.subtle);
  add_space(kSectionSpace);
  return draw_about_close(palette);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts

std::string coverage_line(const std::vector<IndexModel>& catalogue) {
  // A single model has room for its topics and version. Any other count gives totals, and an empty
  // catalogue reads "0 models, 0 capabilities."
  if (catalogue.size() == 1) {
    const IndexModel& model = catalogue.front();
    return fmt::format("{} capabilities in {} topics (model version {}).", capability_count(model),
                       model.topics.size(), model.version);
  }
  // The typed zero makes the sum a std::size_t; a plain 0 would add up in int. Two models with 12
  // and 30 capabilities give "2 models, 42 capabilities."
  const std::size_t capabilities =
      std::accumulate(catalogue.begin(), catalogue.end(), std::size_t{0},
                      [](std::size_t sum, const IndexModel& model) { return sum + capability_count(model); });
  return fmt::format("{} models, {} capabilities.", catalogue.size(), capabilities);
}

std::string renderer_line(std::optional<Renderer> in_use, Renderer started) {
  // in_use may be empty and is handed on as it is, so display_name chooses the words for that
  // case.
  return fmt::format("Drawn with {} ({}).", display_name(in_use), log_name(started));
}

// ---------------------------------------------------------------------------------------------
// Overlay

void draw_about_window(App& app, InputGate& input, const Palette& palette, const Rect& screen) {
  if (!app.about_open) return;
  const ModalResult modal = begin_modal("about", screen, black(kAboutBackdrop),
                                        panel_frame(palette.card, kAboutInner, &palette, kAboutRadius));
  // The click is only remembered here, because the modal still has to be ended and its region
  // entered in this frame.
  bool close = draw_about(app, palette);
  end_modal();
  enter_region(app, kAboutRegion, modal.rect, screen);
  // A click outside the box counts like the button. For Escape, the topmost test stands before
  // consume_key, so that a modal above this one keeps the key for itself.
  close = close || modal.backdrop_clicked;
  // Escape is taken out of the frame's input only when nothing else closed the box.
  if (!close) close = modal_is_topmost() && input.consume_key(Key::Escape, Modifier::None);
  // about_open is not changed here: closing is requested through the action list, with one Close
  // however many causes came together.
  if (close) app.actions.push_back(Close{});
}

}  // namespace telmor
