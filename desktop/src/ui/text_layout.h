// Text laid out in runs on the window's fonts, without a window: runs of one style each
// (family, size, colour, raise or lower, oblique) set on rows that share a baseline, wrapped at
// word boundaries or cut with "…" on one row, and painted into a draw list.
//
// Units: points throughout, as the toolkit's coordinates are (the glyphs are baked at the window's
// pixels per point, and rows are painted on whole pixels). Layout needs only a toolkit context
// whose atlas holds the window fonts (fonts/fonts.h); painting needs a draw list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/fonts.h"

struct ImDrawList;

namespace telmor {

struct TextStyle {
  FontFamily family = FontFamily::Proportional;
  float size = 14.5f;                  // points
  std::uint32_t colour = 0xFFFFFFFF;   // packed as the toolkit's IM_COL32: red in the low byte
  float shift = 0;                     // points; positive raises the run, negative lowers it
  bool oblique = false;                // glyphs sheared to lean right (synthetic italic)
};

struct TextRun {
  std::string_view text;  // UTF-8
  TextStyle style;
};

enum class TextOverflow {
  Wrap,      // break at spaces, inside a word only when it alone is wider than the row
  Ellipsis,  // one row; text that does not fit is cut at any character and ends in "…"
};

struct TextLayoutOptions {
  float max_width = 0;  // 0 or less: no limit; rows break only at "\n"
  TextOverflow overflow = TextOverflow::Wrap;
  const ImFontAtlas* atlas = nullptr;  // null: the current context's
};

// A piece of one run placed on a row.
struct PlacedText {
  std::string text;
  TextStyle style;
  ImFont* font = nullptr;
  float draw_size = 0;
  float x = 0;         // left end of the piece's baseline
  float baseline = 0;  // the piece's own baseline: its row's, moved by the shift
  float width = 0;     // sum of the advances
};

struct TextRow {
  float top = 0;
  float baseline = 0;  // common to the row's pieces before their shifts
  float ascent = 0;    // above the baseline, shifted pieces included
  float descent = 0;   // below the baseline, positive
  float width = 0;     // without the spaces at a break
  std::size_t first_piece = 0;
  std::size_t piece_count = 0;
};

struct TextLayout {
  std::vector<PlacedText> pieces;  // in reading order
  std::vector<TextRow> rows;       // at least one
  float width = 0;                 // of the widest row
  float height = 0;                // of all rows
  std::optional<float> first_baseline;  // of the first glyph, from the top; none without glyphs
  bool elided = false;                  // cut and ended with "…"
};

TextLayout layout_runs(std::span<const TextRun> runs, const TextLayoutOptions& options = {});
TextLayout layout_plain(std::string_view text, const TextStyle& style, const TextLayoutOptions& options = {});

// The advance width of one row of text, in points.
float measure_text_width(std::string_view text, const TextStyle& style, const ImFontAtlas* atlas = nullptr);

// The slant of oblique runs: the horizontal move per unit of height above the baseline (tan 12°).
inline constexpr float kObliqueSlant = 0.21255656f;

// Paints the layout with its top-left corner at (x, y), clipped to the list's clip rectangle.
void paint_text_layout(ImDrawList& list, const TextLayout& layout, float x, float y);

}  // namespace telmor
