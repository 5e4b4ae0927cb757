// A multi-line text editor that wraps at word boundaries, drawn at the toolkit's layout cursor
// without a frame or fill of its own. Its height follows its rows, from `min_rows` up to
// `max_height`; taller text scrolls inside, the caret kept in view.
//
// It holds the keyboard focus the way the toolkit's own text fields do (the toolkit's active
// item): a click inside takes it, a click elsewhere or Escape drops it, and while it is held the
// toolkit wants text input from the next frame on. Keys and characters are read from the
// toolkit's input.
//
//   typing, Backspace, Delete (Ctrl: by word), Shift+Enter for a line break
//   Left, Right (Ctrl: by word), Up, Down (by row as shown), Home, End (of the row),
//   Ctrl+Home, Ctrl+End; Shift with any of them selects
//   Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V
//   click, drag, double click (a word), Shift+click; the wheel scrolls
//
// Enter, Ctrl+Enter and Tab are left to the caller. Positions and sizes are in points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fonts/fonts.h"
#include "ui/rect.h"
#include "ui/text_editor_model.h"

namespace telmor {

// What the editor keeps between frames; one for each editor, owned by the caller.
struct TextEditorMemory {
  EditCursor cursor;
  float scroll = 0;           // how far the rows are moved up, in points
  std::string seen_text;      // the text as the editor left it, to notice changes from outside
  double caret_moved_at = 0;  // the toolkit's time; the caret's blink starts over from it
};

struct TextEditorOptions {
  std::string_view id;   // the editor's name in the whole window, the same for text_editor_focused
  float width = 0;       // 0 or less: the space left in the current row
  int min_rows = 2;      // 1 for the compact form
  float max_height = 132;
  FontFamily family = FontFamily::Proportional;
  float text_size = 15.5f;  // points
  std::string_view hint;    // shown while the text is empty; its rows count for the height
  // Packed as the toolkit's IM_COL32.
  std::uint32_t text_colour = 0xFFFFFFFF;
  std::uint32_t hint_colour = 0x80FFFFFF;
  std::uint32_t selection_colour = 0x60FF8040;
  std::uint32_t caret_colour = 0xFFFFFFFF;
  Margins margins{.left = 0, .right = 0, .top = 4, .bottom = 4};
  bool focus_request = false;  // take the keyboard focus in this frame
  // Without the window's focus the caret stays lit and still, as it does a while after the
  // last edit or move.
  bool window_focused = true;
};

struct TextEditorResult {
  bool changed = false;        // the user changed the text in this frame
  bool focused = false;        // holds the keyboard focus after this frame
  bool wants_repaint = false;  // the caret blinks: another frame is due within half a second
  Rect rect;                   // the space it took in the layout
};

TextEditorResult text_editor(std::string& text, TextEditorMemory& memory, const TextEditorOptions& options);

// Whether the editor named `id` holds the keyboard focus as the toolkit knows it from the last
// frame: asked before the editor is drawn, by a caller that takes keys first.
bool text_editor_focused(std::string_view id);

}  // namespace telmor
