// Editing by caret and selection.
//
//   words      characters fall in three classes (spaces, ASCII punctuation, the rest); a word
//              is a run of one class
//   moves      where each move takes the caret
//   edits      insertion and deletion in place of the selection
//   cleaning   what may enter the text
#include "ui/text_editor_model.h"

#include <algorithm>
#include <utility>

#include "ui/text_editor_utf8.h"

namespace telmor {
namespace {

// ---------------------------------------------------------------------------------------------
// Words

enum class CharClass { Space, Punctuation, Word };

// Decides by the byte at `at` alone, which must be below the text's size. A lead byte from 0x80 up
// counts as Word, so "é" joins the letters around it, and so does non-ASCII punctuation.
CharClass class_at(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte == ' ' || byte == '\n' || byte == '\t') return CharClass::Space;
  const bool ascii_letter_or_digit = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                     (byte >= 'a' && byte <= 'z') || byte == '_';
  if (byte < 0x80 && !ascii_letter_or_digit) return CharClass::Punctuation;
  return CharClass::Word;
}

std::size_t skip_right(std::string_view text, std::size_t at, CharClass cls) {
  while (at < text.size() && class_at(text, at) == cls) at = next_char(text, at);
  return at;
}

// Looks at the character before `at`, since an offset lies between two characters; `at` may
// therefore be the text's size.
std::size_t skip_left(std::string_view text, std::size_t at, CharClass cls) {
  while (at > 0 && class_at(text, previous_char(text, at)) == cls) at = previous_char(text, at);
  return at;
}

// Passes the rest of the current run, then the spaces after it, to land on the start of the next
// run. In "foo, bar" it goes from 0 to 3, as the comma is a class of its own, and then to 5.
std::size_t word_right(std::string_view text, std::size_t at) {
  if (at < text.size() && class_at(text, at) != CharClass::Space) at = skip_right(text, at, class_at(text, at));
  return skip_right(text, at, CharClass::Space);
}

// Skips spaces first, then the run before them, so it lands on the start of a run: in "foo, bar"
// from 8 to 5, then to 3.
std::size_t word_left(std::string_view text, std::size_t at) {
  at = skip_left(text, at, CharClass::Space);
  return at > 0 ? skip_left(text, at, class_at(text, previous_char(text, at))) : 0;
}

// ---------------------------------------------------------------------------------------------
// Moves

std::pair<std::size_t, std::size_t> selection_range(const EditCursor& cursor) {
  // The declared return type copies the two offsets out of the references that std::minmax gives.
  // Callers can then change their pair, or the cursor, without disturbing the other.
  return std::minmax(cursor.caret.at, cursor.anchor);
}

bool by_row(CaretMove move) { return move == CaretMove::RowUp || move == CaretMove::RowDown; }

// `x` matters only to the moves by row; the others follow from the offset or the caret's row.
EditorCaret moved(std::string_view text, std::span<const EditorRow> rows, EditorCaret caret, CaretMove move, float x) {
  const std::size_t row = rows.empty() ? 0 : row_of(rows, caret);
  const bool first_row = row == 0;
  // With no rows, both flags are true, so the moves by row go to the text's ends and never index a
  // row.
  const bool last_row = row + 1 >= rows.size();
  switch (move) {
    case CaretMove::CharLeft:
      return {previous_char(text, caret.at), false};
    case CaretMove::CharRight:
      return {next_char(text, caret.at), false};
    case CaretMove::WordLeft:
      return {word_left(text, caret.at), false};
    case CaretMove::WordRight:
      return {word_right(text, caret.at), false};
    case CaretMove::RowUp:
      return first_row ? EditorCaret{0, false} : caret_at(rows, row - 1, x);
    case CaretMove::RowDown:
      return last_row ? EditorCaret{text.size(), false} : caret_at(rows, row + 1, x);
    case CaretMove::RowStart:
      return rows.empty() ? EditorCaret{0, false} : EditorCaret{rows[row].begin, false};
    case CaretMove::RowEnd:
      // On a wrapped row the end offset also starts the next row. The flag keeps the caret on the
      // upper row, where it would otherwise show one row down.
      return rows.empty() ? EditorCaret{text.size(), false} : EditorCaret{rows[row].end, rows[row].wrapped};
    case CaretMove::TextStart:
      return {0, false};
    case CaretMove::TextEnd:
      return {text.size(), false};
  }
  return caret;
}

// Also forgets the preferred x, so the next move by row measures from the new place.
void collapse_to(EditCursor& cursor, std::size_t at) { cursor = {{at, false}, at, std::nullopt}; }

// ---------------------------------------------------------------------------------------------
// Cleaning

// The length of the well-formed UTF-8 sequence at `at` (shortest form, no surrogate, at most
// U+10FFFF) and its code point; 0 when the bytes there are none.
std::size_t decode(std::string_view text, std::size_t at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and 0x80 to 0xBF are continuation
  // bytes, so none of them can lead.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82
  // AC gives 2, then 0x82, then 0x20AC.
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (!is_continuation_byte(text[at + k])) return 0;
    code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  }
  // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool is_control(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Moves and selection

void move_caret(TextBuffer& buffer, std::span<const EditorRow> rows, CaretMove move, bool extend) {
  EditCursor& cursor = buffer.cursor;
  // Left or Right without Shift only drops the selection, at its near edge; the caret does not
  // step further. Other moves start from the caret even when there is a selection.
  if (!extend && has_selection(cursor) && (move == CaretMove::CharLeft || move == CaretMove::CharRight)) {
    const auto [begin, end] = selection_range(cursor);
    collapse_to(cursor, move == CaretMove::CharLeft ? begin : end);
    return;
  }
  // A run of moves by row keeps the x it began with. From x 120 through a row only 40 wide, the
  // caret returns to about 120 on the next long row.
  const float x = cursor.preferred_x.value_or(x_of(rows, cursor.caret));
  EditorCaret to = moved(buffer.text, rows, cursor.caret, move, x);
  to.at = char_boundary(buffer.text, to.at);
  cursor.caret = to;
  if (!extend) cursor.anchor = to.at;
  cursor.preferred_x = by_row(move) ? std::optional<float>(x) : std::nullopt;
}

void put_caret(TextBuffer& buffer, EditorCaret caret, bool extend) {
  caret.at = char_boundary(buffer.text, caret.at);
  buffer.cursor.caret = caret;
  if (!extend) buffer.cursor.anchor = caret.at;
  buffer.cursor.preferred_x.reset();
}

void select_all(TextBuffer& buffer) { buffer.cursor = {{buffer.text.size(), false}, 0, std::nullopt}; }

void select_word(TextBuffer& buffer, std::size_t at) {
  const std::string_view text = buffer.text;
  at = char_boundary(text, at);
  // Past a row's last character the word before is meant.
  if (at > 0 && (at == text.size() || text[at] == '\n')) at = previous_char(text, at);
  // Only an empty text gets here, as the step back has left the end of any other; class_at would
  // have no byte to read.
  if (at == text.size()) {
    collapse_to(buffer.cursor, at);
    return;
  }
  const CharClass cls = class_at(text, at);
  // The caret goes to the right end and the anchor to the left, so a later Shift+move extends from
  // the word's start.
  buffer.cursor = {{skip_right(text, at, cls), false}, skip_left(text, at, cls), std::nullopt};
}

bool has_selection(const EditCursor& cursor) { return cursor.caret.at != cursor.anchor; }

// The view points into the buffer's text and holds only until the next edit.
std::string_view selected_text(const TextBuffer& buffer) {
  const auto [begin, end] = selection_range(buffer.cursor);
  return std::string_view(buffer.text).substr(begin, end - begin);
}

// ---------------------------------------------------------------------------------------------
// Edits

bool insert_text(TextBuffer& buffer, std::string_view text) {
  const std::string clean = clean_text(text);
  // Keeps the selection when nothing is to be inserted. key_edits passes the typed characters even
  // when there are none, and replacing with an empty string would delete the selection.
  if (clean.empty()) return false;
  const auto [begin, end] = selection_range(buffer.cursor);
  buffer.text.replace(begin, end - begin, clean);
  collapse_to(buffer.cursor, begin + clean.size());
  return true;
}

bool erase_backward(TextBuffer& buffer, bool by_word) {
  auto [begin, end] = selection_range(buffer.cursor);
  // A selection is erased as it is, whatever `by_word` says; only a bare caret reaches back for a
  // character or word.
  if (begin == end) begin = by_word ? word_left(buffer.text, end) : previous_char(buffer.text, end);
  if (begin == end) return false;
  buffer.text.erase(begin, end - begin);
  collapse_to(buffer.cursor, begin);
  return true;
}

bool erase_forward(TextBuffer& buffer, bool by_word) {
  auto [begin, end] = selection_range(buffer.cursor);
  // By word this takes the spaces after the word too: at 0 in "foo bar" it leaves "bar".
  if (begin == end) end = by_word ? word_right(buffer.text, begin) : next_char(buffer.text, begin);
  if (begin == end) return false;
  buffer.text.erase(begin, end - begin);
  collapse_to(buffer.cursor, begin);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Cleaning

std::string clean_text(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = decode(text, at, code);
    if (length == 0) {
      // Skips a single byte, so a valid character right after a broken sequence is still kept.
      ++at;
      continue;
    }
    // Tabs and "\r" are dropped, so a pasted "\r\n" becomes "\n".
    if (code == '\n' || !is_control(code)) clean.append(text.substr(at, length));
    at += length;
  }
  return clean;
}

EditCursor follow_text(const EditCursor& cursor, std::string_view seen, std::string_view text) {
  // A text changed from outside makes the old offsets meaningless, so the caret goes to its end
  // with no selection.
  if (text != seen) return {{text.size(), false}, text.size(), std::nullopt};
  EditCursor kept = cursor;
  kept.caret.at = char_boundary(text, cursor.caret.at);
  kept.anchor = char_boundary(text, cursor.anchor);
  return kept;
}

}  // namespace telmor
