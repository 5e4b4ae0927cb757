// Greedy wrapping: a row takes characters while its measured width fits; spaces always fit
// (they hang past the edge), so a row breaks after its last run of spaces, or before the
// character that does not fit when the row has no space. Each row holds one character at least.
//
// A row's stops are measured as prefixes of the row, so that a measure with kerning would still
// place the caret exactly.
#include "ui/text_editor_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/text_editor_utf8.h"

namespace telmor {
namespace {

// The row that starts at `begin`; its end is the wrap, the "\n" or the text's end.
EditorRow next_row(std::string_view text, std::size_t begin, float width, const MeasureText& measure) {
  EditorRow row{.begin = begin, .end = begin, .width = 0, .wrapped = false, .stops = {{begin, 0}}};
  std::size_t stops_at_space_break = 0;  // stops kept when breaking after the last spaces; 0: none
  for (std::size_t at = begin; at < text.size() && text[at] != '\n';) {
    const std::size_t next = next_char(text, at);
    const float x = measure(text.substr(begin, next - begin));
    const bool space = text[at] == ' ';
    if (x > width && !space && at > begin) {
      if (stops_at_space_break > 0) row.stops.resize(stops_at_space_break);
      row.wrapped = true;
      break;
    }
    row.stops.push_back({next, x});
    if (space && (next == text.size() || text[next] != ' ')) stops_at_space_break = row.stops.size();
    at = next;
  }
  row.end = row.stops.back().at;
  row.width = row.stops.back().x;
  return row;
}

}  // namespace

std::vector<EditorRow> wrap_rows(std::string_view text, float width, const MeasureText& measure) {
  if (width <= 0) width = std::numeric_limits<float>::infinity();
  std::vector<EditorRow> rows;
  std::size_t begin = 0;
  while (true) {
    rows.push_back(next_row(text, begin, width, measure));
    const EditorRow& row = rows.back();
    if (row.end == text.size()) break;
    begin = row.wrapped ? row.end : row.end + 1;  // past the "\n"
  }
  return rows;
}

std::size_t row_of(std::span<const EditorRow> rows, EditorCaret caret) {
  // The last row starting at or before the caret; a wrap's offset starts the lower row.
  const auto after = std::upper_bound(rows.begin(), rows.end(), caret.at,
                                      [](std::size_t at, const EditorRow& row) { return at < row.begin; });
  std::size_t row = after == rows.begin() ? 0 : static_cast<std::size_t>(after - rows.begin()) - 1;
  if (caret.at_row_end && row > 0 && rows[row - 1].wrapped && rows[row - 1].end == caret.at) --row;
  return row;
}

float x_on_row(const EditorRow& row, std::size_t at) {
  const auto stop = std::lower_bound(row.stops.begin(), row.stops.end(), at,
                                     [](const CaretStop& s, std::size_t offset) { return s.at < offset; });
  return stop != row.stops.end() && stop->at == at ? stop->x : 0;
}

float x_of(std::span<const EditorRow> rows, EditorCaret caret) {
  if (rows.empty()) return 0;
  return x_on_row(rows[row_of(rows, caret)], caret.at);
}

EditorCaret caret_at(std::span<const EditorRow> rows, std::size_t row, float x) {
  if (rows.empty()) return {};
  const EditorRow& on = rows[std::min(row, rows.size() - 1)];
  std::size_t nearest = 0;
  for (std::size_t s = 1; s < on.stops.size(); ++s) {
    if (std::abs(on.stops[s].x - x) < std::abs(on.stops[nearest].x - x)) nearest = s;
  }
  const std::size_t at = on.stops[nearest].at;
  return {at, on.wrapped && at == on.end};
}

}  // namespace telmor
