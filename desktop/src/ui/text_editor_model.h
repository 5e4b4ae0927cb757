// The editing of a UTF-8 text by caret and selection, without a window: insertion, deletion,
// caret moves by character, word, row and document, and the selection. The moves by row go by
// the rows as wrapped (ui/text_editor_layout.h) and keep the caret's x over consecutive moves.
//
// Offsets are bytes at character boundaries. Inserted text is cleaned first, so that the text
// stays valid UTF-8 without control characters other than "\n".
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/text_editor_layout.h"

namespace telmor {

struct EditCursor {
  EditorCaret caret;
  std::size_t anchor = 0;            // the selection's other end; the caret's offset: none
  std::optional<float> preferred_x;  // kept over consecutive moves up and down
  friend bool operator==(const EditCursor&, const EditCursor&) = default;
};

struct TextBuffer {
  std::string text;
  EditCursor cursor;
};

enum class CaretMove {
  CharLeft,
  CharRight,
  WordLeft,   // to the start of the word before
  WordRight,  // to the start of the next word
  RowUp,      // on the first row: to the text's start
  RowDown,    // on the last row: to the text's end
  RowStart,
  RowEnd,
  TextStart,
  TextEnd,
};

// `rows`: wrapped from the buffer's text; only the moves by row read them. Without `extend`
// the selection goes, and a move left or right from a selection lands on its edge.
void move_caret(TextBuffer& buffer, std::span<const EditorRow> rows, CaretMove move, bool extend);
// The caret to a place (a click); with `extend` the selection grows to it.
void put_caret(TextBuffer& buffer, EditorCaret caret, bool extend);
void select_all(TextBuffer& buffer);
// The word, the run of spaces or the punctuation at `at` (a double click).
void select_word(TextBuffer& buffer, std::size_t at);

bool has_selection(const EditCursor& cursor);
std::string_view selected_text(const TextBuffer& buffer);

// Each returns whether the text changed.
bool insert_text(TextBuffer& buffer, std::string_view text);  // in place of the selection
bool erase_backward(TextBuffer& buffer, bool by_word);        // the selection, else before the caret
bool erase_forward(TextBuffer& buffer, bool by_word);         // the selection, else after the caret

// Valid UTF-8 without control characters: "\r\n" and "\n" become "\n"; invalid bytes, other
// control characters (C0, DEL, C1) and surrogates are dropped.
std::string clean_text(std::string_view text);

// The cursor for `text`, which was `seen` when the cursor was last used: kept (on character
// boundaries) while the text is the same, at the end when it changed from outside.
EditCursor follow_text(const EditCursor& cursor, std::string_view seen, std::string_view text);

}  // namespace telmor
