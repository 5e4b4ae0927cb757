// The rows of an edited text: broken at "\n", and wrapped at the last space that fits when a
// row is wider than the editor, inside a word only when it alone is wider than a row. The spaces
// at a wrap stay at the end of their row. Every caret position of a row is kept with its x, so
// that carets map to rows and points and back without measuring again.
//
// Pure: the text is measured through a callback. Units are those of the callback (points in the
// window); offsets are bytes of the UTF-8 text, always at character boundaries.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace telmor {

// The advance width of a piece of one row.
using MeasureText = std::function<float(std::string_view)>;

// A caret position. At a wrap the offset is both the end of one row and the start of the next;
// `at_row_end` shows it at the end of the upper row.
struct EditorCaret {
  std::size_t at = 0;
  bool at_row_end = false;
  friend bool operator==(const EditorCaret&, const EditorCaret&) = default;
};

struct CaretStop {
  std::size_t at = 0;
  float x = 0;  // from the row's left
};

struct EditorRow {
  std::size_t begin = 0;  // the row shows [begin, end)
  std::size_t end = 0;
  float width = 0;           // of [begin, end), the spaces at a wrap included
  bool wrapped = false;      // the text goes on at `end`; otherwise a "\n" or the text's end follows
  std::vector<CaretStop> stops;  // begin to end, one for each character boundary
};

// At least one row, the last ending at the text's end. `width` 0 or less: only "\n" breaks.
std::vector<EditorRow> wrap_rows(std::string_view text, float width, const MeasureText& measure);

// The row on which the caret shows.
std::size_t row_of(std::span<const EditorRow> rows, EditorCaret caret);

// The x of an offset on a row; 0 when the row does not hold it.
float x_on_row(const EditorRow& row, std::size_t at);
float x_of(std::span<const EditorRow> rows, EditorCaret caret);

// The caret nearest to x on a row; the end of a wrapped row is taken as its end, not as the
// next row's start.
EditorCaret caret_at(std::span<const EditorRow> rows, std::size_t row, float x);

}  // namespace telmor
