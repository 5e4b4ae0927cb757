// The wrapping text editor.
//
//   metrics    the font, the row height and the measure of the text
//   focus      the toolkit's active item: taking it, dropping it, declaring the keys it reads
//   mouse      click, double click, drag and wheel
//   keys       characters, editing keys, moves and the clipboard
//   view       the height, and the scroll that keeps the caret in view
//   drawing    selection, text or hint, caret
//
// The edit state lives in the caller's TextEditorMemory; the toolkit only knows whether the
// editor is its active item.
#include "ui/text_editor.h"

#define IMGUI_DEFINE_MATH_OPERATORS
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/input_gate.h"

namespace telmor {
namespace {

constexpr float kCaretWidth = 1;
constexpr float kLineBreakSelectionWidth = 4;  // a selected "\n" shows as this much selection
constexpr float kWheelRows = 3;
// The caret stays on for a while after it moved, then blinks: on for 0.8 s of every 1.2 s.
constexpr double kBlinkHoldSeconds = 0.3;
constexpr float kBlinkPeriodSeconds = 1.2f;
constexpr float kBlinkOnSeconds = 0.8f;
// Then it stops, lit, until the next edit or move: an idle window draws no frames.
constexpr double kBlinkStopSeconds = 5.0;

// ---------------------------------------------------------------------------------------------
// Metrics

struct Metrics {
  ImFont* font = nullptr;
  float size = 0;  // the draw size, which is also the row height
};

Metrics metrics_for(const TextEditorOptions& options) {
  const FontChoice choice = font_for(options.family, options.text_size);
  // A context without the window fonts draws with its current font.
  if (choice.font == nullptr) return {ImGui::GetFont(), options.text_size};
  return {choice.font, choice.draw_size};
}

MeasureText measure_with(const Metrics& metrics) {
  return [font = metrics.font, size = metrics.size](std::string_view text) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  };
}

// ---------------------------------------------------------------------------------------------
// Focus

ImGuiID editor_id(std::string_view name) {
  // Apart from the ID stack, so that the caller can ask before the editor's window is begun.
  static const ImGuiID seed = ImHashStr("text_editor");
  return ImHashData(name.data(), name.size(), seed);
}

void take_focus(ImGuiID id, ImGuiWindow* window) {
  ImGui::SetActiveID(id, window);
  ImGui::SetFocusID(id, window);
  ImGui::FocusWindow(window);
}

// A request or a click inside takes the focus; a click elsewhere drops it.
void update_focus(ImGuiID id, ImGuiWindow* window, bool hovered, bool requested) {
  const ImGuiContext& g = *GImGui;
  const bool clicked = g.IO.MouseClicked[0];
  if (requested || (hovered && clicked)) {
    if (g.ActiveId != id) take_focus(id, window);
  } else if (g.ActiveId == id && clicked) {
    ImGui::ClearActiveID();
  }
}

// Keeps the toolkit's navigation off the keys the editor reads, as its own text fields do.
void declare_keys(ImGuiContext& g) {
  g.ActiveIdUsingNavDirMask |= (1 << ImGuiDir_Left) | (1 << ImGuiDir_Right) | (1 << ImGuiDir_Up) | (1 << ImGuiDir_Down);
  g.ActiveIdUsingNavInputMask |= 1 << ImGuiNavInput_Cancel;
  g.ActiveIdUsingKeyInputMask |= (ImU64{1} << ImGuiKey_Home) | (ImU64{1} << ImGuiKey_End);
  g.ActiveIdAllowOverlap = !g.IO.MouseDown[0];
}

// ---------------------------------------------------------------------------------------------
// Mouse

// Where the rows are drawn in this frame.
struct View {
  ImVec2 origin;  // the first row's top-left, the scroll applied
  float row_height = 0;
};

EditorCaret caret_under(const View& view, std::span<const EditorRow> rows, ImVec2 mouse) {
  const float row = std::floor((mouse.y - view.origin.y) / view.row_height);
  const float last = static_cast<float>(rows.size() - 1);
  return caret_at(rows, static_cast<std::size_t>(std::clamp(row, 0.0f, last)), mouse.x - view.origin.x);
}

void mouse_edits(TextBuffer& buffer, std::span<const EditorRow> rows, const View& view, const ImRect& box,
                 bool hovered) {
  const ImGuiIO& io = ImGui::GetIO();
  if (hovered && io.MouseClicked[0]) {
    const EditorCaret caret = caret_under(view, rows, io.MousePos);
    if (io.MouseClickedCount[0] == 2) {
      select_word(buffer, caret.at);
    } else {
      put_caret(buffer, caret, io.KeyShift);
    }
  } else if (io.MouseDown[0] && box.Contains(io.MouseClickedPos[0]) && (io.MouseDelta.x != 0 || io.MouseDelta.y != 0)) {
    put_caret(buffer, caret_under(view, rows, io.MousePos), true);
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

bool pressed(Key key, bool repeat = true) { return ImGui::IsKeyPressed(static_cast<int>(key), repeat); }

struct MoveKey {
  Key key;
  CaretMove move;
  CaretMove with_ctrl;
};
constexpr MoveKey kMoveKeys[] = {
    {Key::Left, CaretMove::CharLeft, CaretMove::WordLeft},   {Key::Right, CaretMove::CharRight, CaretMove::WordRight},
    {Key::Up, CaretMove::RowUp, CaretMove::RowUp},           {Key::Down, CaretMove::RowDown, CaretMove::RowDown},
    {Key::Home, CaretMove::RowStart, CaretMove::TextStart}, {Key::End, CaretMove::RowEnd, CaretMove::TextEnd},
};

std::string typed_text(ImGuiIO& io) {
  std::string typed;
  for (const ImWchar c : io.InputQueueCharacters) {
    char utf8[5];
    typed += ImTextCharToUtf8(utf8, c);
  }
  io.InputQueueCharacters.resize(0);  // taken: no other field types them too
  return typed;
}

void copy_selection(const TextBuffer& buffer) {
  if (has_selection(buffer.cursor)) ImGui::SetClipboardText(std::string(selected_text(buffer)).c_str());
}

// Edits from one key or the typed characters, in the order of the toolkit's own fields;
// `relayout` brings the rows up to date after a change. Returns whether the text changed.
bool key_edits(TextBuffer& buffer, const std::vector<EditorRow>& rows, const std::function<void()>& relayout) {
  ImGuiIO& io = ImGui::GetIO();
  const bool ctrl = io.KeyCtrl && !io.KeyAlt;
  bool changed = false;
  const auto edit = [&](bool did) {
    if (!did) return;
    changed = true;
    relayout();
  };
  const std::string typed = typed_text(io);
  if (!ctrl) edit(insert_text(buffer, typed));
  if (pressed(Key::Backspace)) edit(erase_backward(buffer, ctrl));
  if (pressed(Key::Delete)) edit(erase_forward(buffer, ctrl));
  if ((pressed(Key::Enter) || pressed(Key::KeypadEnter)) && io.KeyShift && !io.KeyCtrl) edit(insert_text(buffer, "\n"));
  if (ctrl && pressed(Key::A, false)) select_all(buffer);
  if (ctrl && pressed(Key::C, false)) copy_selection(buffer);
  if (ctrl && pressed(Key::X, false) && has_selection(buffer.cursor)) {
    copy_selection(buffer);
    edit(erase_backward(buffer, false));
  }
  if (ctrl && pressed(Key::V, false)) {
    if (const char* pasted = ImGui::GetClipboardText()) edit(insert_text(buffer, pasted));
  }
  for (const MoveKey& key : kMoveKeys) {
    if (pressed(key.key)) move_caret(buffer, rows, ctrl ? key.with_ctrl : key.move, io.KeyShift);
  }
  return changed;
}

// The pointer's and the keys' edits of the focused editor; Escape drops the focus.
bool focused_edits(TextBuffer& buffer, const std::vector<EditorRow>& rows, const View& view, const ImRect& box,
                   bool hovered, const std::function<void()>& relayout) {
  declare_keys(*GImGui);
  mouse_edits(buffer, rows, view, box, hovered);
  const bool changed = key_edits(buffer, rows, relayout);
  if (pressed(Key::Escape, false)) ImGui::ClearActiveID();
  return changed;
}

// ---------------------------------------------------------------------------------------------
// View

float editor_height(std::size_t row_count, float row_height, const TextEditorOptions& options) {
  const float rows = static_cast<float>(std::max(row_count, static_cast<std::size_t>(std::max(options.min_rows, 1))));
  const float natural = options.margins.top + rows * row_height + options.margins.bottom;
  return options.max_height > 0 ? std::min(natural, options.max_height) : natural;
}

// The scroll moved by the wheel (in steps), then by the least that shows the caret's row whole
// when the caret moved, within the rows' extent.
float next_scroll(float scroll, float wheel, std::optional<std::size_t> caret_row, std::size_t row_count,
                  float row_height, float visible) {
  scroll -= wheel * kWheelRows * row_height;
  if (caret_row) {
    const float top = static_cast<float>(*caret_row) * row_height;
    scroll = std::max(std::min(scroll, top), top + row_height - visible);
  }
  return std::clamp(scroll, 0.0f, std::max(0.0f, static_cast<float>(row_count) * row_height - visible));
}

bool caret_blinks(double moved_at, bool window_focused) {
  return ImGui::GetIO().ConfigInputTextCursorBlink && window_focused && ImGui::GetTime() - moved_at < kBlinkStopSeconds;
}

bool caret_shown(double moved_at, bool window_focused) {
  const double phase = ImGui::GetTime() - moved_at - kBlinkHoldSeconds;
  return !caret_blinks(moved_at, window_focused) || phase <= 0 ||
         std::fmod(static_cast<float>(phase), kBlinkPeriodSeconds) <= kBlinkOnSeconds;
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::uint32_t draw_colour(std::uint32_t colour) { return ImGui::GetColorU32(static_cast<ImU32>(colour)); }

float whole_pixels(float points) {
  const float scale = window_pixels_per_point();
  return std::round(points * scale) / scale;
}

void draw_rows(ImDrawList& draw, const Metrics& metrics, const View& view, std::string_view text,
               std::span<const EditorRow> rows, std::uint32_t colour) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ImVec2 corner(view.origin.x, std::floor(view.origin.y + static_cast<float>(r) * view.row_height));
    const std::string_view shown = text.substr(rows[r].begin, rows[r].end - rows[r].begin);
    note_drawn_text(shown);
    draw.AddText(metrics.font, metrics.size, corner, draw_colour(colour), shown.data(), shown.data() + shown.size());
  }
}

void draw_selection(ImDrawList& draw, const View& view, std::string_view text, std::span<const EditorRow> rows,
                    const EditCursor& cursor, std::uint32_t colour) {
  const auto [begin, end] = std::minmax(cursor.caret.at, cursor.anchor);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const EditorRow& row = rows[r];
    const bool line_break = !row.wrapped && row.end < text.size() && begin <= row.end && end > row.end;
    const std::size_t from = std::max(begin, row.begin);
    const std::size_t to = std::min(end, row.end);
    if (from > to || (from == to && !line_break)) continue;
    const float top = std::floor(view.origin.y + static_cast<float>(r) * view.row_height);
    const float left = view.origin.x + x_on_row(row, from);
    const float right = view.origin.x + x_on_row(row, to) + (line_break ? kLineBreakSelectionWidth : 0);
    draw.AddRectFilled({left, top}, {right, top + view.row_height}, draw_colour(colour));
  }
}

void draw_caret(ImDrawList& draw, const View& view, std::span<const EditorRow> rows, EditorCaret caret,
                float max_x, std::uint32_t colour) {
  const float top = std::floor(view.origin.y + static_cast<float>(row_of(rows, caret)) * view.row_height);
  const float x = whole_pixels(view.origin.x + std::clamp(x_of(rows, caret), 0.0f, std::max(0.0f, max_x - kCaretWidth)));
  draw.AddRectFilled({x, top}, {x + kCaretWidth, top + view.row_height}, draw_colour(colour));
}

// What a frame paints.
struct Painting {
  View view;
  Metrics metrics;
  std::string_view text;
  std::span<const EditorRow> rows;
  std::string_view hint;
  std::span<const EditorRow> hint_rows;  // none: no hint
  std::optional<EditCursor> cursor;      // while focused
  bool caret_on = false;                 // in the blink
  float wrap_width = 0;
};

void paint(ImDrawList& draw, const Painting& p, const TextEditorOptions& options) {
  if (p.cursor) draw_selection(draw, p.view, p.text, p.rows, *p.cursor, options.selection_colour);
  draw_rows(draw, p.metrics, p.view, p.text, p.rows, options.text_colour);
  draw_rows(draw, p.metrics, p.view, p.hint, p.hint_rows, options.hint_colour);
  if (p.cursor && p.caret_on) draw_caret(draw, p.view, p.rows, p.cursor->caret, p.wrap_width, options.caret_colour);
}

}  // namespace

TextEditorResult text_editor(std::string& text, TextEditorMemory& memory, const TextEditorOptions& options) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (window->SkipItems) return {};
  ImGuiContext& g = *GImGui;
  const ImGuiID id = editor_id(options.id);
  const Margins& margins = options.margins;
  const Metrics metrics = metrics_for(options);
  const MeasureText measure = measure_with(metrics);
  const float width = options.width > 0 ? options.width : std::max(ImGui::GetContentRegionAvail().x, 1.0f);
  const float wrap_width = std::max(width - margins.left - margins.right, 1.0f);
  const auto wrap = [&](std::string_view shown) { return wrap_rows(shown, wrap_width, measure); };

  TextBuffer buffer{{}, follow_text(memory.cursor, memory.seen_text, text)};
  buffer.text = std::move(text);
  std::vector<EditorRow> rows = wrap(buffer.text);

  // The pointer meets the editor as the last frame left it.
  const ImVec2 corner = window->DC.CursorPos;
  const ImRect box(corner, corner + ImVec2(width, editor_height(rows.size(), metrics.size, options)));
  ImGui::KeepAliveID(id);
  ImGui::ItemAdd(box, id);
  const bool hovered = ImGui::ItemHoverable(box, id);
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
  const bool was_focused = g.ActiveId == id;
  update_focus(id, window, hovered, options.focus_request);
  const float left = std::floor(box.Min.x + margins.left);
  bool changed = false;
  if (g.ActiveId == id) {
    const View view{ImVec2(left, box.Min.y + margins.top - memory.scroll), metrics.size};
    changed = focused_edits(buffer, rows, view, box, hovered, [&] { rows = wrap(buffer.text); });
  }
  const bool focused = g.ActiveId == id;

  const bool show_hint = buffer.text.empty() && !options.hint.empty();
  const std::vector<EditorRow> hint_rows = show_hint ? wrap(options.hint) : std::vector<EditorRow>{};
  const float height = editor_height(std::max(rows.size(), hint_rows.size()), metrics.size, options);
  const ImRect shown(corner, corner + ImVec2(width, height));
  const float visible = std::max(height - margins.top - margins.bottom, 0.0f);
  // Moved by the user or by a change of the text from outside.
  const bool caret_moved = buffer.cursor.caret != memory.cursor.caret || buffer.cursor.anchor != memory.cursor.anchor;
  const bool caret_news = caret_moved || changed || (focused && !was_focused);
  if (caret_news) memory.caret_moved_at = ImGui::GetTime();
  memory.scroll = next_scroll(memory.scroll, hovered ? g.IO.MouseWheel : 0,
                              caret_news ? std::optional(row_of(rows, buffer.cursor.caret)) : std::nullopt,
                              rows.size(), metrics.size, visible);

  const Painting painting{.view = {ImVec2(left, shown.Min.y + margins.top - memory.scroll), metrics.size},
                          .metrics = metrics,
                          .text = buffer.text,
                          .rows = rows,
                          .hint = options.hint,
                          .hint_rows = hint_rows,
                          .cursor = focused ? std::optional(buffer.cursor) : std::nullopt,
                          .caret_on = caret_shown(memory.caret_moved_at, options.window_focused),
                          .wrap_width = wrap_width};
  ImGui::PushClipRect({shown.Min.x, shown.Min.y + margins.top}, {shown.Max.x, shown.Max.y - margins.bottom}, true);
  paint(*window->DrawList, painting, options);
  ImGui::PopClipRect();
  ImGui::ItemSize(shown.GetSize());
  if (focused) g.WantTextInputNextFrame = 1;

  memory.cursor = buffer.cursor;
  memory.seen_text = buffer.text;
  text = std::move(buffer.text);
  return {.changed = changed,
          .focused = focused,
          .wants_repaint = focused && caret_blinks(memory.caret_moved_at, options.window_focused),
          .rect = Rect{shown.Min.x, shown.Min.y, shown.Max.x, shown.Max.y}};
}

bool text_editor_focused(std::string_view id) {
  const ImGuiContext* g = ImGui::GetCurrentContext();
  return g != nullptr && g->ActiveId == editor_id(id);
}

}  // namespace telmor
