// Keeps centred labels inside the 520-wide canvas: one that would run past x 516 is anchored
// at its end there instead. Rotated, start- and end-anchored labels are left alone.
// keep_texts_apart moves a diagram's label that sits on another to the nearest free row.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include <algorithm>

#include "corvel/figs_common.h"
#include "figs_common/text_edit.h"
#include "velk/text.h"

namespace corvel {
namespace {

// Two separate passes over finished SVG text, working on the characters directly and copying
// through whatever they do not change. fit_texts_to_canvas looks at one label at a time and alters
// only its anchor and x. keep_texts_apart first gathers an estimated box for each text with
// content, then tests each label against those before it and rewrites only y values. Widths in
// both are estimates from character counts, as no font is measured.
constexpr double kRightEdge = 516.0;
// Half the estimated width is added to the centre: 20 characters centred at 450 reach 450 + 76 =
// 526, past 516, so that label is anchored at its end.
constexpr double kCharWidth = 7.6;
constexpr std::string_view kOpen = "<text ";
constexpr std::string_view kClose = "</text>";
// The leading blank keeps the search from matching the tail of a longer attribute name such as dx.
constexpr std::string_view kX = " x=\"";
constexpr std::string_view kMiddle = "text-anchor=\"middle\"";
constexpr std::string_view kEnd = "text-anchor=\"end\"";

// The whole text must be a number: "12px" and the empty text give nothing. The copy is there
// because strtod needs a terminated string.
std::optional<double> read_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return v;
}

// The element rewritten when its centred label runs past the right edge, else unchanged.
std::string fitted(std::string element) {
  const std::size_t x_at = element.find(kX);
  if (x_at == std::string::npos) return element;
  const std::size_t x_start = x_at + kX.size();
  const std::size_t x_end = element.find('"', x_start);
  if (x_end == std::string::npos) return element;
  const std::string x_text = element.substr(x_start, x_end - x_start);
  const std::optional<double> x = read_number(x_text);
  const std::size_t open_end = element.find('>');
  // When no '>' was found, this search starts at npos and finds nothing either; the check below
  // returns before open_end is used for the label's text.
  const std::size_t label_end = element.find('<', open_end);
  if (!x || open_end == std::string::npos || label_end == std::string::npos) return element;
  const std::size_t n = velk::code_point_count(std::string_view(element).substr(open_end + 1, label_end - open_end - 1));
  if (element.find(kMiddle) == std::string::npos || element.find("transform=") != std::string::npos) return element;
  // Written as a negated "greater than" so that an x that reads as NaN leaves the element
  // unchanged.
  if (!(*x + 0.5 * kCharWidth * static_cast<double>(n) > kRightEdge)) return element;
  replace_all(element, kMiddle, kEnd);
  // The old x is matched by its original spelling, not by a reformatted number, so the replacement
  // finds it.
  replace_all(element, std::string(kX) + x_text + "\"", std::string(kX) + velk::whole_text(kRightEdge) + "\"");
  return element;
}

}  // namespace

// Copies the text between labels as it stands and passes each complete text element through
// fitted. An element without a closing tag ends the loop, and the rest from pos is appended
// unchanged.
std::string fit_texts_to_canvas(std::string_view svg) {
  std::string out;
  out.reserve(svg.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = svg.find(kOpen, pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = svg.find(kClose, open);
    if (close == std::string_view::npos) break;
    out.append(svg.substr(pos, open - pos));
    out += fitted(std::string(svg.substr(open, close + kClose.size() - open)));
    pos = close + kClose.size();
  }
  out.append(svg.substr(pos));
  return out;
}

}  // namespace corvel

// ---- keeping texts apart ---------------------------------------------------------------------

namespace corvel {
namespace {

struct ClassFont {
  std::string_view css;
  double size;
  bool monospace;
};

// The sizes of the style sheet's text classes; monospace runs 0.6 em a character, the rest 0.55.
constexpr ClassFont kClassFonts[] = {
    {"velkp-t", 14, true},   {"velkp-l", 15, false}, {"velkp-mt", 15, true}, {"velkp-bt", 13, false},
    {"velkp-lt", 13, false}, {"velkp-vt", 13, true}, {"velkp-ht", 16, true},
};
// Share of the font size that a text takes above its baseline; kDescent is the share below. At
// size 14 a box reaches 10.08 up and 3.08 down.
constexpr double kAscent = 0.72;
constexpr double kDescent = 0.22;
constexpr double kRowGap = 2.0;
constexpr int kMostRows = 3;  // a text moves at most this many rows up or down

// The byte offsets refer to the unchanged input and stay valid while labels move. Only y is
// updated on a move, so that later labels are tested against the new place.
struct Placed {
  std::size_t begin = 0;  // the element's bytes in the document
  std::size_t end = 0;
  std::size_t y_begin = 0;  // the y value's bytes
  std::size_t y_end = 0;
  double left = 0;
  double right = 0;
  double y = 0;
  double size = 0;
  bool movable = false;
};

// Gives the empty string for a missing or unterminated attribute and then leaves *at untouched;
// otherwise *at is the value's offset within the tag, not within the document.
std::string attribute_text(std::string_view tag, std::string_view name, std::size_t* at = nullptr) {
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t found = tag.find(key);
  if (found == std::string_view::npos) return {};
  const std::size_t start = found + key.size();
  const std::size_t stop = tag.find('"', start);
  if (stop == std::string_view::npos) return {};
  if (at != nullptr) *at = start;
  return std::string(tag.substr(start, stop - start));
}

// The shown characters of escaped text: an entity is one.
std::size_t shown_characters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // Jumping to the semicolon makes "&lt;" count once; an ampersand with no semicolon after it
      // counts as itself.
      const std::size_t semi = text.find(';', i);
      if (semi != std::string_view::npos) i = semi;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
      // Continuation bytes of UTF-8 are passed over, so the three bytes of "m²" count as two
      // characters.
      continue;
    }
    ++n;
  }
  return n;
}

// The baseline of a comes separately so that a candidate row can be tried before the label is
// moved. The comparisons are strict: boxes that only touch do not overlap.
bool overlap(const Placed& a, double a_y, const Placed& b) {
  const double top_a = a_y - kAscent * a.size;
  const double bottom_a = a_y + kDescent * a.size;
  const double top_b = b.y - kAscent * b.size;
  const double bottom_b = b.y + kDescent * b.size;
  return a.left < b.right && b.left < a.right && top_a < bottom_b && top_b < bottom_a;
}

}  // namespace

// Earlier labels have priority: a label gives way only to those written before it, and stays where
// it is when no tried row is clear. The height is the lower limit for moved labels.
std::string keep_texts_apart(std::string_view svg, double height) {
  std::vector<Placed> texts;
  int depth = 0;  // inside a group: an embedded chart, laid out on its own
  for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
    const std::size_t close = svg.find('>', at);
    if (close == std::string_view::npos) break;
    const std::string_view tag = svg.substr(at, close - at + 1);
    // The third character tells a group from other elements whose names start with g. It exists,
    // since the tag also includes its '>'. A self-closed group has no end tag and must not raise
    // the depth.
    if (tag.starts_with("<g") && (tag[2] == ' ' || tag[2] == '>') && !tag.ends_with("/>")) {
      ++depth;
    } else if (tag == "</g>") {
      // An end tag without a matching start leaves the depth at 0 instead of making it negative.
      depth = std::max(depth - 1, 0);
    } else if (tag.starts_with("<text ")) {
      const std::size_t end = svg.find(kClose, close);
      if (end == std::string_view::npos) break;
      const std::size_t n = shown_characters(svg.substr(close + 1, end - close - 1));
      Placed p;
      p.begin = at;
      p.end = end + kClose.size();
      const std::string css = attribute_text(tag, "class");
      // Size 16 and proportional width hold unless the class text equals a table entry exactly; a
      // font-size attribute then overrides the size but not the monospace flag.
      p.size = 16;
      bool mono = false;
      for (const ClassFont& f : kClassFonts) {
        if (f.css == css) {
          p.size = f.size;
          mono = f.monospace;
        }
      }
      if (const std::optional<double> size = read_number(attribute_text(tag, "font-size"))) p.size = *size;
      const double width = static_cast<double>(n) * p.size * (mono ? 0.6 : 0.55);
      const std::string anchor = attribute_text(tag, "text-anchor");
      const std::optional<double> x = read_number(attribute_text(tag, "x"));
      std::size_t y_at = 0;
      const std::string y_text = attribute_text(tag, "y", &y_at);
      const std::optional<double> y = read_number(y_text);
      // x is the left edge, centre or right edge by anchor: a 40-wide label at x 100 spans 100 to
      // 140, 80 to 120 or 60 to 100.
      p.left = x.value_or(0) - (anchor == "middle" ? width / 2 : anchor == "end" ? width : 0);
      p.right = p.left + width;
      p.y = y.value_or(0);
      p.y_begin = at + y_at;
      p.y_end = p.y_begin + y_text.size();
      // Labels in groups, with a transform or without a readable position cannot move, but they
      // are still recorded as obstacles. Without a y the offsets above are meaningless, and this
      // flag keeps them from being used.
      p.movable = depth == 0 && n > 0 && x && y && tag.find("transform=") == std::string_view::npos;
      if (n > 0) texts.push_back(p);
      // Resumes after the start of the closing tag, so elements nested in the label are not
      // scanned.
      at = end;
    }
  }
  // Each movable text that sits on one before it moves to the nearest free row.
  std::vector<std::pair<std::size_t, double>> moves;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    Placed& p = texts[i];
    auto clear_at = [&](double y) {
      for (std::size_t j = 0; j < i; ++j) {
        if (overlap(p, y, texts[j])) return false;
      }
      return true;
    };
    if (!p.movable || clear_at(p.y)) continue;
    const double row = (kAscent + kDescent) * p.size + kRowGap;
    for (int k = 1; k <= 2 * kMostRows; ++k) {
      // k = 1 to 6 tries 1 row down, 1 up, 2 down, 2 up, 3 down, 3 up. At size 13 a row is 0.94 *
      // 13 + 2 = 14.22.
      const double y = p.y + (k % 2 == 1 ? 1 : -1) * row * static_cast<double>((k + 1) / 2);
      if (y - kAscent * p.size < 0 || y + kDescent * p.size > height) continue;
      if (clear_at(y)) {
        p.y = y;
        moves.emplace_back(i, y);
        break;
      }
    }
  }
  if (moves.empty()) return std::string(svg);
  std::string out;
  out.reserve(svg.size());
  std::size_t pos = 0;
  // The moves were recorded in document order, at most one for each label, so a single forward
  // copy can splice in the new y values.
  for (const auto& [i, y] : moves) {
    out.append(svg.substr(pos, texts[i].y_begin - pos));
    out += velk::fixed_text(y);
    pos = texts[i].y_end;
  }
  out.append(svg.substr(pos));
  return out;
}

}  // namespace corvel
