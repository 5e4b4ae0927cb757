// Text layout on the window's fonts.
//
//   runs and fragments   each run resolved to a baked font; its text split into words, spaces
//                        and line ends
//   lines                greedy wrapping, or one line cut with "…"
//   assembly             pieces on rows that share a baseline
//   painting             glyph quads from the toolkit, moved to the exact baseline and sheared
//                        for oblique runs
//
// The toolkit sets text without kerning, so a run's width is the sum of its characters'
// advances and pieces measured apart add up to the whole.
#include "ui/text_layout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace telmor {
namespace {

// Turns styled runs into positioned pieces and draws them. Each run is resolved to a font and
// split into fragments that point back to it by index; wrap or one_line then spreads the fragments
// over lines, and assemble turns the lines into rows of pieces. Until assemble copies the text,
// every stage works on views of the caller's strings, so those must live as long as the layout
// call. Painting needs only the finished layout and its fonts.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// ---------------------------------------------------------------------------------------------
// Runs and fragments

struct Resolved {
  // A view of the caller's text, not a copy. Empty runs are resolved too, so an index into the
  // resolved list is also an index into the caller's runs.
  std::string_view text;
  TextStyle style;
  ImFont* font = nullptr;
  float draw_size = 0;
  float shift = 0;    // points, positive up
  // Stays 0, like descent, when no font was found; assemble leaves such runs out.
  float ascent = 0;   // of the font at this size
  float descent = 0;  // positive
};

enum class Kind { Word, Space, LineEnd };

// A stretch of one run, as byte offsets into that run's text. It never crosses into the next run,
// so a word set in two styles is two Word fragments in a row.
struct Fragment {
  std::size_t run = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  Kind kind = Kind::Word;
  float width = 0;
  std::string_view literal;  // drawn instead of the run's text: "…", or " " for a line end
};

// Takes the length from the lead byte alone: 0xC3 gives 2, 0xE2 gives 3. A stray continuation byte
// counts as 1, so loops always advance, and the result is capped at the bytes left, so a character
// cut off at the end is not read past.
std::size_t char_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  return std::min(length, text.size() - at);
}

float width_of(const Resolved& run, std::string_view text) {
  if (run.font == nullptr || text.empty()) return 0;
  return run.font->CalcTextSizeA(run.draw_size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

std::string_view text_of(const std::vector<Resolved>& runs, const Fragment& f) {
  if (!f.literal.empty()) return f.literal;
  return runs[f.run].text.substr(f.begin, f.end - f.begin);
}

// Scales the font's metrics from its baked size to the drawn size: baked at 20 and drawn at 15, an
// ascent of 16 becomes 12.
std::vector<Resolved> resolve(std::span<const TextRun> runs, const ImFontAtlas& atlas) {
  std::vector<Resolved> resolved;
  resolved.reserve(runs.size());
  for (const TextRun& run : runs) {
    Resolved r{run.text, run.style};
    const FontChoice choice = font_for(atlas, run.style.family, run.style.size);
    r.font = choice.font;
    r.draw_size = choice.draw_size;
    r.shift = run.style.shift;
    if (r.font != nullptr && r.font->FontSize > 0) {
      const float scale = r.draw_size / r.font->FontSize;
      r.ascent = r.font->Ascent * scale;
      // The toolkit gives the descent as a negative number below the baseline; here it is kept
      // positive.
      r.descent = -r.font->Descent * scale;
    }
    resolved.push_back(r);
  }
  return resolved;
}

// Cuts "a  b\n" into Word [0,1), Space [1,3), Word [3,4) and LineEnd [4,5). Only the plain space
// separates words; tabs and no-break spaces stay inside them. Each "\n" is a fragment of its own,
// so two in a row leave an empty line between them.
std::vector<Fragment> split(const std::vector<Resolved>& runs) {
  std::vector<Fragment> fragments;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string_view text = runs[r].text;
    std::size_t at = 0;
    while (at < text.size()) {
      const Kind kind = text[at] == '\n' ? Kind::LineEnd : text[at] == ' ' ? Kind::Space : Kind::Word;
      std::size_t end = at + 1;
      if (kind != Kind::LineEnd) {
        end = at;
        while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == (kind == Kind::Space)) {
          end += char_length(text, end);
        }
      }
      Fragment f{r, at, end, kind, 0, {}};
      if (kind != Kind::LineEnd) f.width = width_of(runs[r], text.substr(at, end - at));
      fragments.push_back(f);
      at = end;
    }
  }
  return fragments;
}

// ---------------------------------------------------------------------------------------------
// Lines

struct Line {
  std::vector<Fragment> items;
  std::size_t style_run = 0;  // whose metrics an empty line takes
};

// Leaves the caller's pen as it was; the row's width is summed again from the remaining items in
// assemble.
void trim_trailing_spaces(Line& line) {
  while (!line.items.empty() && line.items.back().kind == Kind::Space) line.items.pop_back();
}

// Appends one character of a run, joining it to the last item when that continues it.
void append_char(Line& line, const Fragment& f, std::size_t at, std::size_t length, float width) {
  // Joining keeps a broken word as one item per row instead of one per character. A literal never
  // matches, because its offsets do not describe the text it draws.
  if (!line.items.empty()) {
    Fragment& last = line.items.back();
    if (last.run == f.run && last.kind == f.kind && last.literal.empty() && last.end == at) {
      last.end += length;
      last.width += width;
      return;
    }
  }
  line.items.push_back({f.run, at, at + length, f.kind, width, {}});
}

// Starts with one line, so that empty text still gives a row. The pen is the width used on the
// current line, and has_word tells whether a break would leave a word behind.
std::vector<Line> wrap(const std::vector<Resolved>& runs, const std::vector<Fragment>& fragments, float max_width) {
  std::vector<Line> lines(1);
  float pen = 0;
  bool has_word = false;
  auto next_line = [&](std::size_t style_run, bool trim) {
    if (trim) trim_trailing_spaces(lines.back());
    lines.push_back({{}, style_run});
    pen = 0;
    has_word = false;
  };
  for (std::size_t i = 0; i < fragments.size();) {
    const Fragment& f = fragments[i];
    if (f.kind == Kind::LineEnd) {
      // Spaces before a "\n" are kept and count towards the row's width, unlike those at a wrapped
      // break. The new line remembers this run for its height in case nothing follows.
      next_line(f.run, false);
      ++i;
      continue;
    }
    if (f.kind == Kind::Space) {
      // Spaces are placed without a width check and may hang over the edge; they are trimmed if
      // the next word moves to a new row.
      lines.back().items.push_back(f);
      pen += f.width;
      ++i;
      continue;
    }
    // A word may span runs ("x" then a raised "2"): no break between them.
    std::size_t end = i;
    float word_width = 0;
    while (end < fragments.size() && fragments[end].kind == Kind::Word) word_width += fragments[end++].width;
    // With a limit of 50, a pen at 40 and a word of 20, 60 is too wide, so the word starts the
    // next row. Without has_word, a row holding only leading spaces would be broken off and left
    // empty.
    if (has_word && pen + word_width > max_width) next_line(f.run, true);
    if (pen + word_width <= max_width) {
      for (std::size_t k = i; k < end; ++k) lines.back().items.push_back(fragments[k]);
      pen += word_width;
      has_word = true;
    } else {
      // Wider than a row: break it between characters, at least one per row.
      for (std::size_t k = i; k < end; ++k) {
        const Fragment& part = fragments[k];
        const std::string_view text = runs[part.run].text;
        for (std::size_t at = part.begin; at < part.end;) {
          const std::size_t length = char_length(text, at);
          const float w = width_of(runs[part.run], text.substr(at, length));
          // The has_word test places the first character even when it is wider than the row, so
          // the loop always gets on. With a limit of 50 and five characters of 20 each, the rows
          // take two, two and one; the next word may continue on the last. No trim is needed, as
          // the row ends in a word's character.
          if (has_word && pen + w > max_width) next_line(part.run, false);
          append_char(lines.back(), part, at, length, w);
          pen += w;
          has_word = true;
          at += length;
        }
      }
    }
    i = end;
  }
  return lines;
}

// Takes the fragments by value because it rewrites line ends as spaces. It sets elided only when
// it cuts, so the caller must start it at false.
Line one_line(const std::vector<Resolved>& runs, std::vector<Fragment> fragments, float max_width, bool& elided) {
  float total = 0;
  for (Fragment& f : fragments) {
    if (f.kind == Kind::LineEnd) {
      f = {f.run, f.begin, f.end, Kind::Space, width_of(runs[f.run], " "), " "};
    }
    total += f.width;
  }
  Line line;
  // The whole text is tried first, without room for the ellipsis, so text that just fits is not
  // cut.
  if (max_width <= 0 || total <= max_width) {
    line.items = std::move(fragments);
    return line;
  }
  elided = true;
  float pen = 0;
  std::size_t cut_run = fragments.empty() ? 0 : fragments.back().run;
  for (const Fragment& f : fragments) {
    const float ellipsis = width_of(runs[f.run], kEllipsis);
    bool cut = false;
    if (!f.literal.empty()) {
      cut = pen + f.width + ellipsis > max_width;
      if (!cut) line.items.push_back(f), pen += f.width;
    } else {
      const std::string_view text = runs[f.run].text;
      for (std::size_t at = f.begin; at < f.end && !cut;) {
        const std::size_t length = char_length(text, at);
        const float w = width_of(runs[f.run], text.substr(at, length));
        // Each character must leave room for the ellipsis in its own run's font. With a limit of
        // 100, characters of 8 and an ellipsis of 10, text of 12 characters (96) stays whole,
        // while 13 (104) are cut to 11 and the ellipsis, 98 in all.
        cut = pen + w + ellipsis > max_width;
        if (!cut) append_char(line, f, at, length, w), pen += w;
        at += length;
      }
    }
    if (cut) {
      cut_run = f.run;
      break;
    }
  }
  // Makes "hello …" into "hello…", also where the space stood for a line end. If no character
  // fits, the ellipsis stands alone.
  trim_trailing_spaces(line);
  line.items.push_back({cut_run, 0, 0, Kind::Word, width_of(runs[cut_run], kEllipsis), kEllipsis});
  line.style_run = cut_run;
  return line;
}

// ---------------------------------------------------------------------------------------------
// Assembly

TextLayout assemble(const std::vector<Resolved>& runs, const std::vector<Line>& lines) {
  TextLayout layout;
  float top = 0;
  for (const Line& line : lines) {
    TextRow row;
    row.top = top;
    row.first_piece = layout.pieces.size();
    // An empty line has no items to give it a height, so it takes that of its run. The bounds
    // check covers a layout without runs, which gives one row of height 0.
    if (line.items.empty() && line.style_run < runs.size()) {
      row.ascent = runs[line.style_run].ascent;
      row.descent = runs[line.style_run].descent;
    }
    float pen = 0;
    const Fragment* previous = nullptr;
    for (const Fragment& f : line.items) {
      const Resolved& run = runs[f.run];
      if (run.font == nullptr || (f.literal.empty() && f.begin == f.end)) continue;
      // Raising a run by 6 with ascent 8 and descent 2 makes it reach 14 above the baseline and -4
      // below. Next to text of 12 and 4, the row becomes 14 and 4.
      row.ascent = std::max(row.ascent, run.ascent + run.shift);
      row.descent = std::max(row.descent, run.descent - run.shift);
      // Neighbouring fragments of one run become one piece, so "a b" in one style is drawn in one
      // call. The previous fragment is reset for each row and set only after a piece exists, so
      // the last piece belongs to this row.
      const bool continues = previous != nullptr && previous->run == f.run && previous->literal.empty() &&
                             f.literal.empty() && previous->end == f.begin;
      if (continues) {
        PlacedText& last = layout.pieces.back();
        last.text.append(text_of(runs, f));
        last.width += f.width;
      } else {
        layout.pieces.push_back({std::string(text_of(runs, f)), run.style, run.font, run.draw_size, pen, 0, f.width});
      }
      pen += f.width;
      previous = &f;
    }
    row.width = pen;
    row.baseline = top + row.ascent;
    row.piece_count = layout.pieces.size() - row.first_piece;
    // Baselines wait until the row is complete, since a later piece may raise the ascent. y grows
    // downwards, so a positive shift is subtracted.
    for (std::size_t p = row.first_piece; p < layout.pieces.size(); ++p) {
      PlacedText& piece = layout.pieces[p];
      piece.baseline = row.baseline - piece.style.shift;
    }
    top += row.ascent + row.descent;
    layout.width = std::max(layout.width, row.width);
    layout.rows.push_back(row);
  }
  layout.height = top;
  if (!layout.pieces.empty()) layout.first_baseline = layout.pieces.front().baseline;
  return layout;
}

}  // namespace

TextLayout layout_runs(std::span<const TextRun> runs, const TextLayoutOptions& options) {
  const ImFontAtlas& atlas = options.atlas != nullptr ? *options.atlas : *ImGui::GetIO().Fonts;
  const std::vector<Resolved> resolved = resolve(runs, atlas);
  std::vector<Fragment> fragments = split(resolved);
  bool elided = false;
  std::vector<Line> lines;
  if (options.overflow == TextOverflow::Ellipsis) {
    lines.push_back(one_line(resolved, std::move(fragments), options.max_width, elided));
  } else {
    // An infinite width lets wrap compare as usual and never break except at "\n"; one_line checks
    // for 0 or less itself.
    const float max_width = options.max_width > 0 ? options.max_width : std::numeric_limits<float>::infinity();
    lines = wrap(resolved, fragments, max_width);
  }
  TextLayout layout = assemble(resolved, lines);
  layout.elided = elided;
  return layout;
}

TextLayout layout_plain(std::string_view text, const TextStyle& style, const TextLayoutOptions& options) {
  const TextRun run{text, style};
  return layout_runs(std::span(&run, 1), options);
}

// Chooses the font and size as resolve does, so the result agrees with the widths in a layout.
// Without a font or text it is 0.
float measure_text_width(std::string_view text, const TextStyle& style, const ImFontAtlas* atlas) {
  const FontChoice choice = font_for(atlas != nullptr ? *atlas : *ImGui::GetIO().Fonts, style.family, style.size);
  if (choice.font == nullptr || text.empty()) return 0;
  return choice.font->CalcTextSizeA(choice.draw_size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// ---------------------------------------------------------------------------------------------
// Painting

void paint_text_layout(ImDrawList& list, const TextLayout& layout, float x, float y) {
  const float pixels_per_point = window_pixels_per_point();
  for (const PlacedText& piece : layout.pieces) {
    if (piece.font == nullptr || piece.text.empty()) continue;
    const float scale = piece.draw_size / piece.font->FontSize;
    // The baseline on whole pixels keeps rows crisp; the toolkit floors the text's corner, so
    // the quads are moved afterwards to land exactly on it.
    const float baseline = std::round((y + piece.baseline) * pixels_per_point) / pixels_per_point;
    const float left = x + piece.x;
    const float top = baseline - piece.font->Ascent * scale;
    const ImVec2 corner(std::floor(left), std::floor(top));
    // Marks where this piece's vertices begin, so that the loop below does not move anything drawn
    // earlier into the same list.
    const int first_vertex = list.VtxBuffer.Size;
    note_drawn_text(piece.text);
    list.AddText(piece.font, piece.draw_size, corner, piece.style.colour, piece.text.data(),
                 piece.text.data() + piece.text.size());
    const float dx = left - corner.x;
    const float dy = top - corner.y;
    for (int v = first_vertex; v < list.VtxBuffer.Size; ++v) {
      ImVec2& pos = list.VtxBuffer[v].pos;
      pos.x += dx;
      pos.y += dy;
      // Runs after the move by dy, so heights are measured from the final baseline. A vertex 10
      // points above it goes about 2.1 to the right, one below it goes left, and one on it stays.
      if (piece.style.oblique) pos.x += (baseline - pos.y) * kObliqueSlant;
    }
  }
}

}  // namespace telmor
