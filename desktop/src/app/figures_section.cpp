// The figures card.
//
//   drawings   the wanted pixel width, whether a slot needs a drawing, the worker's start
//   layout     grid or one at a time, chip titles
//   header     "Figures", the count and the hint; the status line without figures
//   cells      the title, the framed image, its click, its tooltip, its drawing
//   the card   card, header, chips and cells
#include "app/figures_section.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/drawing_area.h"
#include "app/page_pieces.h"
#include "app/panel_frames.h"
#include "theme/widgets.h"
#include "ui/cursor.h"
#include "ui/row.h"
#include "ui/spinner.h"
#include "ui/text_layout.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr float kFiguresHeadingSize = 15;
constexpr float kFiguresCountSize = 12.5f;
constexpr float kHintSize = 12;
constexpr float kFiguresRowSpacing = 8;
constexpr float kFiguresBelowHeader = 4;

constexpr float kGap = 12;             // between cells
constexpr float kTitleRoom = 24;       // above the image in a grid cell
constexpr float kFiguresTitleSize = 13.5f;
constexpr float kMinBoxHeight = 40;
// Keeps a drawing from shrinking to nothing in a tiny cell; the image may then reach past its box.
constexpr float kMinScale = 0.05f;
constexpr float kBelowChips = 10;
constexpr std::size_t kChipTitleKept = 32;
constexpr float kImageRadius = 10;
constexpr float kHoverBorderFade = 0.6f;
constexpr float kFailedSize = 13;
constexpr std::string_view kFailed = "This figure could not be drawn.";

// ---------------------------------------------------------------------------------------------
// Header

void draw_figures_header(const Palette& palette, std::size_t figures, float width) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float height = ImGui::GetFrameHeight();
  LeftToRightRow place(start.x, start.y, height, kFiguresRowSpacing);
  const WidgetSize heading = text_size("Figures", FontFamily::Bold, kFiguresHeadingSize);
  const Rect at = place.place(heading.width, heading.height);
  layout_text(at.left, at.top, "Figures", kFiguresHeadingSize, palette.text, heading.width + 1, true);
  // Without figures the row holds the heading alone, as there is nothing to count or click.
  if (figures > 0) {
    const std::string count = fmt::format("{}", figures);
    const WidgetSize count_size = text_size(count, FontFamily::Proportional, kFiguresCountSize);
    const Rect count_at = place.place(count_size.width, count_size.height);
    layout_text(count_at.left, count_at.top, count, kFiguresCountSize, palette.subtle, count_size.width + 1, false);
    // draw_figure_hint
    const std::string_view hint = "click a figure to enlarge";
    RightToLeftRow right(start.x + width, start.y, height, kFiguresRowSpacing);
    const WidgetSize hint_size = text_size(hint, FontFamily::Proportional, kHintSize);
    const Rect hint_at = right.place(hint_size.width, hint_size.height);
    // The hint is laid out from the right and dropped when it would run into the count.
    if (hint_at.left > place.next_x()) {
      layout_text(hint_at.left, hint_at.top, hint, kHintSize, palette.subtle, hint_size.width + 1, false);
    }
  }
  // The texts were placed by coordinates; one item of the full width now claims the row, so the
  // header has the same height with and without the hint.
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, height});
}

// The order of the tests matters: a running computation outranks an older result, and the result
// may be read only after the test for its absence.
std::string_view figures_status(const CapabilityPage& page) {
  if (page.computing || page.figures_pending) return "Drawing the figures";
  if (!page.result) return "The figures appear with the answer.";
  return page.result->solved ? "No figure is drawn for these inputs." : "No figure: these inputs were not computed.";
}

void draw_figures_status(WindowContext& context, const Palette& palette, const CapabilityPage& page, float width) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float height = ImGui::GetFrameHeight();
  LeftToRightRow place(start.x, start.y, height, kFiguresRowSpacing);
  // The same condition as the first one in figures_status, so the spinner turns exactly while the
  // text speaks of drawing.
  if (page.computing || page.figures_pending) {
    SpinnerStyle spinner;
    spinner.colour = imgui_colour(palette.muted);
    const Rect at = place.place(2 * spinner.radius, 2 * spinner.radius);
    draw_spinner(context, *ImGui::GetWindowDrawList(), (at.left + at.right) / 2, (at.top + at.bottom) / 2, spinner);
  }
  const std::string_view status = figures_status(page);
  const float size = ImGui::GetFontSize();
  const WidgetSize text = text_size(status, FontFamily::Proportional, size);
  const Rect at = place.place(text.width, text.height);
  // The text gets what is left of the row after the spinner, if there is one.
  layout_text(at.left, at.top, status, size, palette.subtle, start.x + width - at.left, false);
  ImGui::SetCursorScreenPos(start);
  ImGui::Dummy({width, height});
}

// ---------------------------------------------------------------------------------------------
// Cells

struct FigureCell {
  // In a grid cell this includes the title's room above the image.
  Rect rect;
  // Counts from zero; region names and actions use the index plus one.
  std::size_t index = 0;
  bool titled = false;  // grid cells show the title above the image
};

// Borrows everything by reference for one frame's drawing, so it must not be kept beyond the call
// that builds it.
struct SectionState {
  App& app;
  WindowContext& context;
  const Palette& palette;
  CapabilityPage& page;
  FrameContext& frame;
  Rect visible;
  std::optional<std::size_t> reveal;  // the figure to scroll into view this frame
};

// Fits the figure into the box without distorting it, centred across and flush with the top. A 400
// x 300 figure in a box of 300 x 150 gets the scale min(0.75, 0.5) = 0.5, so it is 200 x 150 with
// 50 points free on either side.
Rect image_rect(const FigureCell& cell, const std::array<float, 2>& size, float box_top) {
  const float box_width = cell.rect.width();
  const float box_height = std::max(cell.rect.bottom, box_top + kMinBoxHeight) - box_top;
  const float width = std::max(size[0], 1.0f);
  const float height = std::max(size[1], 1.0f);
  const float scale = std::max(std::min(box_width / width, box_height / height), kMinScale);
  const float left = cell.rect.left + (box_width - width * scale) / 2;
  return {left, box_top, left + width * scale, box_top + height * scale};
}

// The click area is laid out before anything is painted in the frame, because the border's colour
// depends on the hover state.
void draw_figure_cell(SectionState& state, const FigureCell& cell) {
  FigureView& view = state.page.figures[cell.index];
  const Palette& palette = state.palette;
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const Rect& r = cell.rect;
  if (cell.titled) {
    layout_text(r.left + 2, r.top + 2, view.figure.title, kFiguresTitleSize, palette.muted, r.width() - 4, true);
  }
  const float box_top = cell.titled ? r.top + kTitleRoom : r.top;
  const Rect image = image_rect(cell, view.size, box_top);

  // Scrolls only when part of the image is hidden, so revealing a figure in full view doesn't move
  // the page.
  if (state.reveal == cell.index && intersect(image, state.visible) != image) {
    // ImGui takes a position relative to the window here, hence the subtraction; 0.5 puts the
    // image's top at the middle of the view.
    ImGui::SetScrollFromPosY(image.top - ImGui::GetWindowPos().y, 0.5f);
  }
  // Only the visible part takes clicks. A figure scrolled out of sight leaves an empty rectangle
  // and gets no button, as InvisibleButton does not accept a zero size.
  const Rect clickable = intersect(image, state.visible);
  bool hovered = false;
  bool clicked = false;
  if (!clickable.empty()) {
    ImGui::SetCursorScreenPos({clickable.left, clickable.top});
    // The button has the same label in each cell, so the index has to tell the ids apart.
    ImGui::PushID(static_cast<int>(cell.index));
    clicked = ImGui::InvisibleButton("figure", {clickable.width(), clickable.height()});
    hovered = ImGui::IsItemHovered();
    ImGui::PopID();
  }
  enter_region(state.app, fmt::format("figure:{}", cell.index + 1), image, state.visible);

  const Rgba border = hovered ? fade(palette.accent, kHoverBorderFade) : palette.border;
  // The frame is as wide as the cell but ends with the image, so a wide figure doesn't leave an
  // empty box below it.
  draw.AddRectFilled({r.left, box_top}, {r.right, image.bottom}, imgui_colour(palette.field), kImageRadius);
  // Half a point inwards, so that the one-point line lies within the fill.
  draw.AddRect({r.left + 0.5f, box_top + 0.5f}, {r.right - 0.5f, image.bottom - 0.5f}, imgui_colour(border),
               kImageRadius, 0, 1);

  const std::uint32_t wanted = wanted_pixel_width(image.width(), state.context.pixels_per_point());
  // While new figures are pending no drawing is started for the present ones; the slot goes on
  // showing what it has.
  if (!state.page.figures_pending) {
    start_figure_worker(view.inline_slot,
                        {view.figure.svg, view.size[0], wanted, state.app.dark, state.app.compute_serial, cell.index,
                         false},
                        state.app.worker_sender, state.context.repaint_handle());
  }
  // Comes after the worker's start, so a drawing begun in this very frame already counts as
  // unfinished.
  note_figure_shown(state.app.regions, view.inline_slot, wanted, state.app.dark);
  // The texture is tested before the pending mark, so an older picture stays up, scaled to the new
  // rectangle, while its replacement is drawn.
  if (view.inline_slot.texture) {
    draw.AddImage(view.inline_slot.texture->texture_id(), {image.left, image.top}, {image.right, image.bottom});
  } else if (view.inline_slot.pending) {
    // Its first picture is being drawn: the empty frame holds its place.
  } else {
    const WidgetSize text = text_size(kFailed, FontFamily::Proportional, kFailedSize);
    layout_text((image.left + image.right - text.width) / 2, (image.top + image.bottom - text.height) / 2, kFailed,
                kFailedSize, palette.bad, image.width(), false);
  }
  if (hovered) {
    set_pointer(Pointer::PointingHand);
    if (!view.figure.caption.empty()) hover_tooltip(view.figure.caption);
  }
  // The click is queued as an action rather than applied in the middle of the layout.
  if (clicked) state.frame.actions.push_back(Enlarge{ItemSelector::number(cell.index + 1)});
}

// The cells of `figures` in `columns`, row by row.
std::vector<FigureCell> grid_cells(const Rect& area, std::size_t figures, std::size_t columns) {
  // Rounds up: five figures in two columns take (5 + 2 - 1) / 2 = 3 rows. The column count must
  // not be zero.
  const std::size_t rows = (figures + columns - 1) / columns;
  // The gaps come off first: 612 points in two columns leave (612 - 12) / 2 = 300 for each cell.
  const float width = (area.width() - static_cast<float>(columns - 1) * kGap) / static_cast<float>(columns);
  const float height = (area.height() - static_cast<float>(rows - 1) * kGap) / static_cast<float>(rows);
  std::vector<FigureCell> cells;
  for (std::size_t k = 0; k < figures; ++k) {
    // Remainder and quotient give column and row: figure 3 of two columns lands in column 1 of row
    // 1, all counted from zero.
    const float left = area.left + static_cast<float>(k % columns) * (width + kGap);
    const float top = area.top + static_cast<float>(k / columns) * (height + kGap);
    cells.push_back({{left, top, left + width, top + height}, k, true});
  }
  return cells;
}

void draw_grid(SectionState& state, const Rect& area, std::size_t columns) {
  for (const FigureCell& cell : grid_cells(area, state.page.figures.size(), columns)) draw_figure_cell(state, cell);
}

// Sides below one point are raised to one, so the ratio taken from them never divides by zero.
std::array<float, 2> shown_size(const ResultFigure& figure) {
  return {std::max(figure.size[0], 1.0f), std::max(figure.size[1], 1.0f)};
}

// The pixel widths the page laid out in `sections` shows the figures at, 0 each where the
// layout is not known beforehand (one at a time, a scrolled page, a tab).
std::vector<std::uint32_t> widths_in(const Rect& sections, float header, float pixels_per_point,
                                     const ComputeResult& result, const std::vector<ResultFigure>& figures) {
  // Zero is the answer for "not known", so each early return below hands back a full list, one
  // entry per figure.
  std::vector<std::uint32_t> widths(figures.size(), 0);
  if (figures.empty()) return widths;
  const std::array<float, 2> first = shown_size(figures.front());
  const float ratio = first[1] / first[0];
  const SectionPlan plan =
      plan_sections(sections, estimate_card_height(result), figures.size(), ratio, PageTab::Inputs, false);
  // A plan that reaches below the sections means a scrolled page; half a point is allowed for
  // rounding.
  if (plan.figures.empty() || plan_bottom(plan) > sections.bottom + 0.5f) return widths;
  const Rect inner = inset(plan.figures, kCardInner);
  if (inner.empty()) return widths;
  // Has to match the area that draw_figures_section leaves below its header, or the foreseen
  // widths differ from the drawn ones.
  const Rect area{inner.left, inner.top + header, inner.right, inner.bottom};
  const FigureGrid grid = choose_figure_grid(figures.size(), area.width(), area.height(), ratio);
  if (grid.one_at_a_time) return widths;
  // Uses the same cells, title room and fitting as draw_figure_cell; a change to one has to be
  // made in the other, or figures are prepared at a width that the card then asks to have redrawn.
  for (const FigureCell& cell : grid_cells(area, figures.size(), grid.columns)) {
    const Rect image = image_rect(cell, shown_size(figures[cell.index]), cell.rect.top + kTitleRoom);
    widths[cell.index] = wanted_pixel_width(image.width(), pixels_per_point);
  }
  return widths;
}

// Needs at least one figure: with none, the size less one below would wrap round to a huge index.
void draw_one_at_a_time(SectionState& state, const Rect& area) {
  CapabilityPage& page = state.page;
  WrappingRow chips(area.left, area.top, area.width(), kFiguresRowSpacing, kFiguresRowSpacing);
  for (std::size_t i = 0; i < page.figures.size(); ++i) {
    const std::string title = chip_title(page.figures[i].figure.title);
    const WidgetSize size = plain_button_size(title);
    chips.place(size.width, size.height);
    // Two figures may have the same shortened title, so the index goes into the id.
    ImGui::PushID(static_cast<int>(i));
    const WidgetResponse chip = chip_button(state.palette, title, i == page.selected_figure);
    ImGui::PopID();
    enter_region(state.app, fmt::format("figure_tab:{}", i + 1), chip.rect, state.visible);
    // The selection itself isn't changed here; the chip stays as it is drawn for the rest of this
    // frame.
    if (chip.clicked) state.frame.actions.push_back(Figure{ItemSelector::number(i + 1)});
  }
  // The selection may outlast a longer list of figures: selection 4 with three figures left shows
  // the last one, index 2.
  const std::size_t shown = std::min(page.figures.size() - 1, page.selected_figure);
  // The cell takes what the chips leave, however many lines they wrapped to, and goes untitled
  // because the chips name the figures.
  draw_figure_cell(state, {{area.left, chips.bottom() + kBelowChips, area.right, area.bottom}, shown, false});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawings

std::uint32_t wanted_pixel_width(float points, float pixels_per_point) {
  // Rounds the pixel width up to a whole step, so small changes in the layout mostly ask for the
  // same width and need no new drawing. The minimum is applied before the rounding.
  const float pixels = std::max(points * pixels_per_point, kFigureMinPixels);
  const double steps = std::ceil(static_cast<double>(pixels) / kFigureWidthStep);
  // Written as a negated "less than" because every comparison with NaN is false: NaN ends here too
  // and never reaches the integer conversion, which would be undefined for it.
  if (!(steps * kFigureWidthStep < kFigurePixelLimit)) return kFigurePixelLimit;  // NaN too
  return static_cast<std::uint32_t>(steps) * kFigureWidthStep;
}

// Counts the figure and clears figures_final when its slot isn't settled. The flag is never set
// here, so a single unfinished figure decides for the whole frame. A failed drawing at the right
// width and theme counts as settled.
void note_figure_shown(FrameRegions& regions, const FigureSlot& slot, std::uint32_t wanted, bool dark) {
  ++regions.figures_shown;
  const bool final = !slot.pending && slot.width == wanted && slot.dark == dark && (slot.texture || slot.failed);
  if (!final) regions.figures_final = false;
}

// A failure is remembered like a picture: at the same width and theme it isn't tried again, but a
// new width or theme gives it another chance. A pending slot waits for its present drawing even if
// the wanted width has changed meanwhile.
bool needs_drawing(const FigureSlot& slot, std::uint32_t wanted, bool dark) {
  if (slot.pending) return false;
  return wanted != slot.width || dark != slot.dark || (!slot.texture && !slot.failed);
}

// Meant to be called every frame. The slot is marked before the job starts, so the next frame
// finds it pending and doesn't start a second one.
void start_figure_worker(FigureSlot& slot, const FigureDrawing& drawing, const WorkerSender& sender, Repaint repaint) {
  if (!needs_drawing(slot, drawing.wanted, drawing.dark)) return;
  // Holds the theme being drawn, and it is its presence that counts: a light drawing stores false
  // and is pending all the same.
  slot.pending = drawing.dark;
  slot.drawing_width = drawing.wanted;
  // The job gets its own copy of the SVG text, so it doesn't depend on the page that the view
  // points into. The scale turns the figure's own width into the wanted one: 1200 pixels for a
  // figure 400 wide make 3.
  FigureJob job{.sender = sender,
                .svg = std::string(drawing.svg),
                .repaint = std::move(repaint),
                .serial = drawing.serial,
                .index = drawing.index,
                .scale = static_cast<float>(drawing.wanted) / std::max(drawing.figure_width, 1.0f),
                .width = drawing.wanted,
                .enlarged = drawing.enlarged,
                .dark = drawing.dark};
  if (start_figure_job(std::move(job))) return;
  // No thread, no message: the slot counts as failed at this width rather than pending for ever.
  slot.pending.reset();
  slot.drawing_width.reset();
  // With the width and theme noted, needs_drawing answers no from now on, so the start isn't
  // repeated in each frame. An older picture stays in use, and only a slot without one is marked
  // as failed.
  slot.width = drawing.wanted;
  slot.dark = drawing.dark;
  slot.failed = !slot.texture;
}

// ---------------------------------------------------------------------------------------------
// Layout

FigureGrid choose_figure_grid(std::size_t figures, float width, float height, float ratio) {
  // A single figure, or none, is never worth the chips, however small the card is.
  if (figures <= 1) return {.one_at_a_time = false, .columns = 1};
  float best = -1;
  std::size_t best_columns = 1;
  // Tries each column count and keeps the one with the widest images. Four figures of ratio 0.5 in
  // 624 x 448: one column allows min(624, 158) = 158, two min(306, 388) = 306, three 200 and four
  // 147, so two columns win.
  for (std::size_t c = 1; c <= figures; ++c) {
    const float columns = static_cast<float>(c);
    const float rows = std::ceil(static_cast<float>(figures) / columns);
    const float by_columns = (width - (columns - 1) * kGap) / columns;
    // The height left for an image once gaps and title are off, turned into a width by the ratio
    // of height to width.
    const float by_rows = ((height - (rows - 1) * kGap) / rows - kTitleRoom) / ratio;
    const float candidate = std::min(by_columns, by_rows);
    // Strictly greater, so on a tie the smaller number of columns stays.
    if (candidate > best) {
      best = candidate;
      best_columns = c;
    }
  }
  // Even the best grid would make the images too narrow, so the figures are shown singly; this
  // also covers an area with no usable room, where the best value is negative.
  if (best < kFigureWidthGoal) return {.one_at_a_time = true, .columns = 1};
  return {.one_at_a_time = false, .columns = best_columns};
}

FigureWidths foreseen_figure_widths(const App& app, float pixels_per_point) {
  // The header's height is recorded by draw_figures_section when it lays figures out; until both
  // measures exist the result is an empty function, which the caller has to test for.
  if (!app.page_sections || !app.figures_header) return nullptr;
  // Copies the measures instead of holding on to the App, so the function stays valid whatever
  // happens to the App later, and answers for the layout as it was when it was made.
  return [sections = *app.page_sections, header = *app.figures_header, pixels_per_point](
             const ComputeResult& result, const std::vector<ResultFigure>& figures) {
    return widths_in(sections, header, pixels_per_point, result, figures);
  };
}

std::string chip_title(std::string_view title) {
  // Counted in code points rather than bytes, so the cut never splits a UTF-8 sequence.
  const std::vector<char32_t> characters = velk::code_points(title);
  if (characters.size() <= kChipTitleLimit) return std::string(title);
  std::string cut;
  // Reads 32 characters unchecked, which relies on kChipTitleLimit not being below 31.
  for (std::size_t i = 0; i < kChipTitleKept; ++i) velk::append_utf8(cut, characters[i]);
  return cut + "…";
}

// ---------------------------------------------------------------------------------------------
// The card

void draw_figures_section(App& app, WindowContext& context, const Palette& palette, const Rect& section,
                          CapabilityPage& page, FrameContext& frame) {
  enter_region(app, "figures", section, visible_area());
  const CardContent card(section, visible_area(), palette);
  // Leaves before the reveal request is taken, so the request waits for a frame in which the card
  // has room for its content.
  if (!card.open()) return;
  const Rect& inner = card.inner();
  const Rect& clip = card.clip();
  draw_figures_header(palette, page.figures.size(), inner.width());
  add_space(kFiguresBelowHeader);
  if (page.figures.empty()) {
    draw_figures_status(context, palette, page, inner.width());
  } else {
    const Rect area{inner.left, ImGui::GetCursorScreenPos().y, inner.right, inner.bottom};
    // The heading row and the space below it, as measured this frame; foreseen_figure_widths plans
    // later pages with it.
    app.figures_header = area.top - inner.top;
    const std::array<float, 2>& first = page.figures.front().size;
    // The first figure's ratio stands for all of them in choosing the grid; image_rect then fits
    // each by its own size.
    const FigureGrid grid =
        choose_figure_grid(page.figures.size(), area.width(), area.height(), first[1] / std::max(first[0], 1.0f));
    // Taking the request out makes it act in one frame only, so the user can scroll away
    // afterwards.
    SectionState state{app, context, palette, page, frame, clip, std::exchange(page.reveal_figure, std::nullopt)};
    if (grid.one_at_a_time) {
      app.regions.figures_one_at_a_time = true;
      draw_one_at_a_time(state, area);
    } else {
      draw_grid(state, area, grid.columns);
    }
    // The cells moved the cursor about, so it goes back to the area's start and one item claims
    // the area as a whole, at least a point high.
    ImGui::SetCursorScreenPos({area.left, area.top});
    ImGui::Dummy({area.width(), std::max(area.height(), 1.0f)});
  }
}

}  // namespace telmor
