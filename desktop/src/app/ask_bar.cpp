/*
 * Draws the ask bar in a bottom panel: a centred box with the question editor and its button, and
 * a line below it with key hints or the reading spinner. A click is passed up through the box and
 * joined with the caller's key press, so asking itself is left to the caller. The box's height
 * follows from the editor's, so its frame is painted after its content but on a lower draw
 * channel. Low screens get a one-row editor, a shortened example and no key hints.
 */
#include "app/ask_bar.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/frame.h"
#include "app/operations.h"
#include "app/panel_frames.h"
#include "theme/widgets.h"
#include "ui/shadow.h"
#include "ui/spinner.h"
#include "platform/input_gate.h"
#include "ui/text_editor.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr float kMaxBarWidth = 1040;
constexpr Margins kBoxMargins{.left = 16, .right = 10, .top = 10, .bottom = 10};
constexpr float kBoxRadius = 16;
constexpr float kButtonColumn = 96;
constexpr float kButtonHeight = 42;
constexpr float kColumnGap = 12;
constexpr float kEditorMaxHeight = 132;
constexpr float kEditorTextSize = 15.5f;
constexpr float kHintSize = 12;
constexpr float kHintGap = 4;
constexpr float kHintIndent = 6;
constexpr float kFocusedBorder = 1.5f;
constexpr float kFocusedBorderFade = 0.8f;
constexpr std::uint8_t kShadowDark = 90;
constexpr std::uint8_t kShadowLight = 18;
// An estimated width per character, not a measured one; hint_example divides the editor's width by
// it.
constexpr float kExampleCharWidth = 7.4f;
constexpr std::size_t kExampleReserve = 18;
constexpr std::size_t kExampleMinimum = 20;

constexpr std::string_view kHints = "Enter to ask  ·  Shift+Enter for a new line  ·  ↑ ↓ earlier questions  ·  Ctrl+K search";

// Steps of 1/32 are exact in binary floating point: 10.01 becomes 320.32, rounds to 320 and gives
// 10.0.
float to_32nds(float value) { return std::round(value * 32) / 32; }

bool blank(std::string_view text) { return velk::trim_unicode(text).empty(); }

// The box's frame, painted under its content once the content's height is known.
void paint_box(ImDrawList& list, const Palette& palette, const Rect& box, bool focused) {
  ShadowStyle shadow;
  shadow.offset_y = 4;
  shadow.blur = 16;
  shadow.spread = 0;
  shadow.rounding = kBoxRadius;
  shadow.colour = black(palette.dark ? kShadowDark : kShadowLight);
  // Shadow, fill and border share one channel, so they must be drawn in this order for the border
  // to stay on top.
  draw_shadow(list, box, shadow);
  list.AddRectFilled({box.left, box.top}, {box.right, box.bottom}, imgui_colour(palette.card), kBoxRadius);
  const Rgba border = focused ? fade(palette.accent, kFocusedBorderFade) : palette.border;
  list.AddRect({box.left, box.top}, {box.right, box.bottom}, imgui_colour(border), kBoxRadius, 0,
               focused ? kFocusedBorder : 1.0f);
}

struct Box {
  Rect rect;
  bool ask_clicked = false;
};

TextEditorResult draw_editor(App& app, const Palette& palette, float width, bool compact, bool window_focused) {
  const std::string example = hint_example(example_question(app), width, compact);
  const std::string hint = fmt::format("Ask in words, e.g. {}", example);
  TextEditorOptions options;
  options.id = kAskEditorId;
  options.width = width;
  options.min_rows = compact ? 1 : 2;
  options.max_height = kEditorMaxHeight;
  options.text_size = kEditorTextSize;
  options.hint = hint;
  options.window_focused = window_focused;
  options.text_colour = imgui_colour(palette.text);
  options.hint_colour = imgui_colour(palette.subtle);
  options.selection_colour = imgui_colour(fade(palette.accent, 0.35f));
  options.caret_colour = imgui_colour(palette.text);
  // The request is cleared as it is read, so it holds for one frame and does not take the focus
  // back on later ones.
  options.focus_request = std::exchange(app.focus_ask, false);
  TextEditorResult editor = text_editor(app.ask_text, app.ask_editor, options);
  // Changed text is no longer the history entry the cursor pointed at, so browsing starts afresh.
  if (editor.changed) app.history_cursor.reset();
  return editor;
}

bool draw_ask_button(App& app, const Palette& palette, const Rect& screen, const Rect& row) {
  // Text of nothing but whitespace disables the button as empty text does.
  const bool enabled = !blank(app.ask_text);
  const char* label = app.asking ? "Reading" : "Ask";
  // Centres the button in the row: for a row from 100 to 160, (260 - 42) / 2 puts its top at 109,
  // with 9 points above and below.
  ImGui::SetCursorScreenPos({row.right - kButtonColumn, (row.top + row.bottom - kButtonHeight) / 2});
  const WidgetResponse button = accent_button(palette, label, kButtonColumn, kButtonHeight, enabled);
  if (button.hovered) ImGui::SetTooltip("Enter");
  enter_region(app, "ask_button", button.rect, screen);
  return button.clicked;
}

// The box: the editor on the left, the button at the right edge, centred in the box's height.
Box draw_box(App& app, WindowContext& context, const Palette& palette, const Rect& screen, float left, float width,
             bool compact) {
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const float top = ImGui::GetCursorScreenPos().y;
  // The bottom is left at 0 because the height is not known yet; only the left, top and width are
  // used until row is built.
  const Rect inner{left + kBoxMargins.left, top + kBoxMargins.top, left + width - kBoxMargins.right, 0};
  // Content goes to channel 1 and the frame later to channel 0; the merge puts channel 0
  // underneath. Without the split, the box's fill would cover the editor and the button.
  list.ChannelsSplit(2);
  list.ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos({inner.left, inner.top});
  const float editor_width = std::max(inner.width() - kButtonColumn - kColumnGap, 1.0f);
  const TextEditorResult editor = draw_editor(app, palette, editor_width, compact, context.input().window_focused());
  if (editor.wants_repaint) context.request_repaint_after(std::chrono::milliseconds(500));
  // The button's height is the minimum, so an editor lower than 42 points still gives a box 62
  // high with its margins.
  const float content = std::max(editor.rect.height(), kButtonHeight);
  const Rect row{inner.left, inner.top, inner.right, inner.top + content};
  const bool clicked = draw_ask_button(app, palette, screen, row);
  const Rect box{left, top, left + width, row.bottom + kBoxMargins.bottom};
  list.ChannelsSetCurrent(0);
  paint_box(list, palette, box, editor.focused);
  list.ChannelsMerge();
  // The widgets were placed by absolute positions, so the cursor returns to the top left and one
  // dummy item claims the whole box; the hint line then starts below it.
  ImGui::SetCursorScreenPos({left, top});
  ImGui::Dummy({width, box.height()});
  enter_region(app, "ask_box", box, screen);
  return {box, clicked};
}

void draw_hint_line(WindowContext& context, const Palette& palette, float left, bool asking) {
  ImGui::Dummy({0, kHintGap});
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float x = left + kHintIndent;
  if (asking) {
    const WidgetSize text = text_size("Reading the question", FontFamily::Proportional, kHintSize);
    SpinnerStyle spinner;
    spinner.colour = imgui_colour(palette.muted);
    // The spinner is placed by its centre, so adding the radius keeps its left edge on the indent;
    // the text starts 8 points past its diameter.
    draw_spinner(context, *ImGui::GetWindowDrawList(), x + spinner.radius, at.y + text.height / 2, spinner);
    layout_text(x + 2 * spinner.radius + 8, at.y, "Reading the question", kHintSize, palette.muted, 1000, false);
    ImGui::Dummy({0, std::max(text.height, 2 * spinner.radius)});
  } else {
    const WidgetSize text = text_size(kHints, FontFamily::Proportional, kHintSize);
    layout_text(x, at.y, kHints, kHintSize, palette.subtle, 2000, false);
    ImGui::Dummy({0, text.height});
  }
}

}  // namespace

// Only a compact bar shortens the example. At width 395 the estimate is 53 characters, less 18 in
// reserve leaves 35; kDefaultQuestion is then cut after "What " and its trailing space is trimmed
// before the ellipsis. At width 200 the count would be 9, so the minimum of 20 applies.
std::string hint_example(std::string_view example, float width, bool compact) {
  if (!compact) return std::string(example);
  const double fit = std::floor(width / kExampleCharWidth);
  // A negative value must not be converted to an unsigned type, and the subtraction below is
  // guarded so that it cannot wrap round to a huge limit.
  const std::size_t whole = fit > 0 ? static_cast<std::size_t>(fit) : 0;
  const std::size_t limit = std::max(whole > kExampleReserve ? whole - kExampleReserve : 0, kExampleMinimum);
  // Counting and cutting by code points keeps a multi-byte UTF-8 character from being split.
  const std::vector<char32_t> characters = velk::code_points(example);
  if (characters.size() <= limit) return std::string(example);
  std::string cut;
  for (std::size_t i = 0; i < limit; ++i) velk::append_utf8(cut, characters[i]);
  return std::string(velk::trim_unicode_end(cut)) + "…";
}

bool draw_ask_bar(App& app, WindowContext& context, const Palette& palette, ScreenLayout& layout, bool asked_by_key) {
  const bool compact = layout.screen.height() < kCompactAskBarHeight;
  begin_bottom_panel(layout, app.panels, "ask_bar", panel_frame(palette.panel, {18, 18, 8, 10}));
  const Rect area = available_rect();
  const float width = std::min(area.width(), kMaxBarWidth);
  // Shares the spare width between both sides: an area 1400 wide leaves 180 on each side of a 1040
  // box. A narrower area is filled from its left edge.
  const float left = area.left + to_32nds(std::max((area.width() - width) / 2, 0.0f));
  ImGui::SetCursorScreenPos({left, area.top});
  ImGui::BeginGroup();
  const Box box = draw_box(app, context, palette, layout.screen, left, width, compact);
  // A compact bar still shows this line while a question is being read, so the bar grows for that
  // time.
  if (!compact || app.asking) draw_hint_line(context, palette, left, app.asking);
  ImGui::EndGroup();
  if (end_panel(app.panels)) context.request_repaint();
  return asked_by_key || box.ask_clicked;
}

}  // namespace telmor
