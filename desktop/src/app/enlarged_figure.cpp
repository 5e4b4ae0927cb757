// The enlarged figure.
//
//   header    the buttons and the figure count from the right, the title to their left
//   image     the enlarged drawing, else the card's, else the failure text; the caption
#include "app/enlarged_figure.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>

#include "app/figures_section.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "theme/widgets.h"
#include "ui/row.h"
#include "ui/text_layout.h"

namespace telmor {
namespace {

constexpr float kWidthShare = 0.86f;
constexpr float kHeightShare = 0.8f;
constexpr float kHeightRoom = 90;  // for the header and the caption
constexpr float kRowSpacing = 8;
constexpr float kCountSize = 12.5f;
constexpr float kTitleSize = 17;
constexpr float kTitleGap = 12;
constexpr float kBelowHeader = 6;
constexpr float kBeforeCaption = 4;
constexpr float kCaptionSize = 13;

// Both views borrow their text; the string literals in draw_figure_buttons outlive the list.
struct HeaderButton {
  std::string_view text;
  std::string_view region;
  Action action;
};

// From the right: Close, then with several figures Next, Previous and the count. Returns the
// left end of what was placed.
float draw_figure_buttons(App& app, const Palette& palette, const Rect& row, const Rect& screen, std::size_t index,
                          std::size_t count, std::optional<Action>& pending) {
  RightToLeftRow place(row.right, row.top, row.height(), kRowSpacing);
  std::vector<HeaderButton> buttons{{"Close", "close_button", Close{}}};
  if (count > 1) {
    buttons.push_back({"Next ›", "next_button", NextFigure{}});
    buttons.push_back({"‹ Previous", "previous_button", PreviousFigure{}});
  }
  // Moves left with each piece placed, so the caller learns where the room for the title ends.
  float left = row.right;
  for (const HeaderButton& button : buttons) {
    const WidgetSize size = plain_button_size(button.text);
    left = place.place(size.width, size.height).left;
    const WidgetResponse clicked = plain_button(palette.border, palette.muted, button.text);
    enter_region(app, button.region, clicked.rect, screen);
    // The click is only noted; without one, pending keeps what the caller had in it.
    if (clicked.clicked) pending = button.action;
  }
  if (count > 1) {
    // The index counts from zero: index 1 of four figures reads "2 of 4".
    const std::string text = fmt::format("{} of {}", index + 1, count);
    const WidgetSize size = text_size(text, FontFamily::Proportional, kCountSize);
    left = place.place(size.width, size.height).left;
    layout_text(left, (row.top + row.bottom - size.height) / 2, text, kCountSize, palette.subtle, size.width + 1,
                false);
  }
  return left;
}

// The buttons go first because the title wraps in the width they leave. With the row starting at
// 100 and the buttons at 500, the title gets 500 - 12 - 100 = 388 points, and never less than 40.
void draw_enlarged_header(App& app, const Palette& palette, const Rect& screen, const FigureView& view,
                          std::size_t index, std::size_t count, float width, std::optional<Action>& pending) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float height = ImGui::GetFrameHeight();
  const Rect row{start.x, start.y, start.x + width, start.y + height};
  const float buttons_left = draw_figure_buttons(app, palette, row, screen, index, count, pending);
  const TextStyle style{.family = FontFamily::Bold, .size = kTitleSize, .colour = imgui_colour(palette.text)};
  const TextLayout title = layout_plain(
      view.figure.title, style, {.max_width = std::max(buttons_left - kTitleGap - start.x, 40.0f), .overflow = TextOverflow::Wrap});
  // A title lower than the row is centred in it; a wrapped, higher one starts at the row's top and
  // grows downwards.
  const float title_top = title.height < height ? start.y + (height - title.height) / 2 : start.y;
  paint_text_layout(*ImGui::GetWindowDrawList(), title, start.x, title_top);
  // The pieces were put at explicit positions, so one item from the row's start claims the whole
  // header; its height follows a wrapped title and pushes the image down.
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, std::max(height, title.height)});
}

}  // namespace

// The tighter of the two limits wins. A 400 x 300 figure on a 1000 x 800 screen could grow 860 /
// 400 = 2.15 times by width but only (640 - 90) / 300 = 1.83 times by height, so 1.83 is used.
// Sides below one point count as one, which keeps the divisions finite, and the lower bound also
// catches a screen too low for the 90 points.
float enlarged_scale(const Rect& screen, const std::array<float, 2>& figure) {
  const float width = std::max(figure[0], 1.0f);
  const float height = std::max(figure[1], 1.0f);
  return std::max(std::min(kWidthShare * screen.width() / width, (kHeightShare * screen.height() - kHeightRoom) / height),
                  kEnlargedMinScale);
}

// Needs an open page and an index within its figures; neither is checked here.
void draw_enlarged_figure(App& app, WindowContext& context, const Palette& palette, const Rect& screen,
                          std::size_t index, std::optional<Action>& pending) {
  CapabilityPage& page = *capability_page(app);
  FigureView& view = page.figures[index];
  const float scale = enlarged_scale(screen, view.size);
  const float width = view.size[0] * scale;
  const float height = view.size[1] * scale;
  ImGui::BeginGroup();
  draw_enlarged_header(app, palette, screen, view, index, page.figures.size(), width, pending);
  add_space(kBelowHeader);

  // Asked every frame; start_figure_worker returns at once unless the pixel width or the theme no
  // longer matches the slot.
  const std::uint32_t wanted = wanted_pixel_width(width, context.pixels_per_point());
  if (!page.figures_pending) {
    start_figure_worker(view.enlarged_slot,
                        {view.figure.svg, view.size[0], wanted, app.dark, app.compute_serial, index, true},
                        app.worker_sender, context.repaint_handle());
  }
  // Until the enlarged drawing arrives, the card's picture is stretched over the same rectangle,
  // so the panel keeps its size when the sharper one replaces it.
  const std::optional<TextureHandle>& texture =
      view.enlarged_slot.texture ? view.enlarged_slot.texture : view.inline_slot.texture;
  if (texture) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy({width, height});
    ImGui::GetWindowDrawList()->AddImage(texture->texture_id(), at, {at.x + width, at.y + height});
    enter_region(app, "enlarged_figure", {at.x, at.y, at.x + width, at.y + height}, screen);
  } else if (view.enlarged_slot.pending || view.inline_slot.pending) {
    // Being drawn: its place stays empty meanwhile.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy({width, height});
    // The region is recorded as with a finished image, so it can be found before the drawing is
    // done.
    enter_region(app, "enlarged_figure", {at.x, at.y, at.x + width, at.y + height}, screen);
  } else {
    // Reached only when neither slot has a picture or a drawing under way.
    text_block("This figure could not be drawn.", FontFamily::Proportional, ImGui::GetFontSize(), palette.bad, width);
  }
  if (!view.figure.caption.empty()) {
    add_space(kBeforeCaption);
    text_block(view.figure.caption, FontFamily::Proportional, kCaptionSize, palette.muted, width);
  }
  ImGui::EndGroup();
}

}  // namespace telmor
