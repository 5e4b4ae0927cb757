// Rewriting a figure's SVG text before it is drawn: the number clamp, the path clip and the
// dark theme's greys.
#include <array>
#include <cmath>
#include <cstdio>

#include "velk/decimal.h"
#include "velk/text.h"
#include "front/figure_image.h"

namespace telmor {
namespace {

// Numbers at exactly plus or minus this limit pass unchanged. The clamp acts only beyond it.
constexpr double kNumberLimit = 100000.0;
// Only decides whether a straight path is rewritten. The cut itself is made at kClipBox, which
// lies further out, so a point within this limit is inside the box.
constexpr double kPathLimit = 3000.0;

// A 520 by 340 figure with a margin of 4000 units on each side, so the cut ends of a line stay far
// outside the visible area.
struct ClipBox {
  double x_min = -4000.0, x_max = 4520.0, y_min = -4000.0, y_max = 4340.0;
  bool contains(double x, double y) const { return x >= x_min && x <= x_max && y >= y_min && y <= y_max; }
};
constexpr ClipBox kClipBox;

// Names are compared whole and case-sensitively. An attribute not listed here, such as transform,
// passes through unchanged.
constexpr std::array<std::string_view, 15> kGeometricAttributes{
    "d", "x", "y", "r", "cx", "cy", "x1", "y1", "x2", "y2", "rx", "ry", "width", "height", "points"};

// Pairs of old and new colour, matched in lower case only. No new colour equals an old one, so the
// order of replacement does not matter; keep that true when adding a pair.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kDarkGreys{{
    {"#85828f", "#b4b1bf"},
    {"#7f7c8a", "#b9b6c4"},
    {"#8a8794", "#a19eac"},
}};

using velk::is_ascii_letter;
// The hyphen counts as part of a name so that stroke-width is read as one name and not mistaken
// for the geometric width.
bool is_name_char(char c) { return is_ascii_letter(c) || velk::is_ascii_digit(c) || c == '-' || c == '_'; }

std::optional<double> read_number(std::string_view text) { return velk::parse_decimal(text); }

// Ends the number collected in pending. Text that does not parse, or lies within the limit, is
// copied exactly as written, so ordinary figures keep their spelling. 250000 becomes 100000, and
// an infinite value becomes 0.
void flush_clamped(std::string& out, std::string& pending) {
  if (pending.empty()) return;
  const std::optional<double> x = read_number(pending);
  if (!x || std::fabs(*x) <= kNumberLimit) {
    out += pending;
  } else if (!std::isfinite(*x)) {
    out += "0";
  } else {
    out += format_number(*x > 0 ? kNumberLimit : -kNumberLimit);
  }
  pending.clear();
}

struct PathCommand {
  char letter;
  std::vector<double> numbers;
};

// None when the path is not made of M and L commands with numbers in pairs.
std::optional<std::vector<PathCommand>> straight_path(std::string_view d) {
  std::vector<PathCommand> commands;
  std::string pending;
  auto finish = [&]() -> bool {
    if (pending.empty()) return true;
    const std::optional<double> x = read_number(pending);
    pending.clear();
    // A number before the first command letter has nothing to belong to, so the whole path is
    // refused.
    if (!x || commands.empty()) return false;
    commands.back().numbers.push_back(*x);
    return true;
  };
  for (std::size_t i = 0; i < d.size(); ++i) {
    const char c = d[i];
    // e and E are left out because they belong to an exponent, as in 1e5.
    if (is_ascii_letter(c) && c != 'e' && c != 'E') {
      if (!finish()) return std::nullopt;
      commands.push_back(PathCommand{c, {}});
    } else if (c == ' ' || c == ',') {
      if (!finish()) return std::nullopt;
    } else if (c == '-' && !(i > 0 && (d[i - 1] == 'e' || d[i - 1] == 'E'))) {
      if (!finish()) return std::nullopt;
      pending += c;
    } else {
      pending += c;
    }
  }
  if (!finish()) return std::nullopt;
  for (const PathCommand& command : commands) {
    // Relative commands, curves and Z end up here too, since clipping handles only absolute
    // straight lines; clip_path then falls back to clamping.
    if ((command.letter != 'M' && command.letter != 'L') || command.numbers.size() % 2 != 0) return std::nullopt;
  }
  return commands;
}

struct Point {
  double x = 0.0, y = 0.0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Liang-Barsky: the part of the segment inside the box, or none.
std::optional<std::pair<Point, Point>> clip_segment(Point a, Point b) {
  // Endless or overflowing differences would make the parameters meaningless.
  auto tame = [](double v) { return std::fmax(-1e300, std::fmin(1e300, v)); };
  a = {tame(a.x), tame(a.y)};
  b = {tame(b.x), tame(b.y)};
  const double dx = b.x - a.x, dy = b.y - a.y;
  double t0 = 0.0, t1 = 1.0;
  // Each pair (p, q) describes one edge: the point at parameter t is on its inner side while p * t
  // <= q. A negative p means the segment enters across that edge and can raise t0; a positive p
  // means it leaves and can lower t1. From (0,0) to (10000,0), the right edge gives 4520 / 10000,
  // so t1 is 0.452 and the end is (4520,0).
  const std::array<std::pair<double, double>, 4> edges{{
      {-dx, a.x - kClipBox.x_min},
      {dx, kClipBox.x_max - a.x},
      {-dy, a.y - kClipBox.y_min},
      {dy, kClipBox.y_max - a.y},
  }};
  for (const auto& [p, q] : edges) {
    // The segment runs parallel to this edge: it is either wholly outside it or not limited by it.
    // This also avoids dividing by zero.
    if (p == 0.0) {
      if (q < 0.0) return std::nullopt;
      continue;
    }
    const double r = q / p;
    if (p < 0.0) {
      if (r > t1) return std::nullopt;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return std::nullopt;
      if (r < t1) t1 = r;
    }
  }
  // An uncut end is returned without arithmetic, so the end of one segment compares equal to the
  // start of the next and rebuild_path can join them.
  const Point start = t0 == 0.0 ? a : Point{a.x + t0 * dx, a.y + t0 * dy};
  const Point end = t1 == 1.0 ? b : Point{a.x + t1 * dx, a.y + t1 * dy};
  return std::make_pair(start, end);
}

void write_point(std::string& out, char letter, Point p) {
  out += letter;
  out += format_number(p.x);
  out += ',';
  out += format_number(p.y);
  out += ' ';
}

// Writes the visible parts of the path, adding an M wherever a part does not continue from the
// last written point. "M0,0 L10000,0" becomes "M0,0 L4520,0".
std::string rebuild_path(const std::vector<PathCommand>& commands) {
  std::string out;
  std::optional<Point> previous;
  bool pen_down = false;
  Point last_written;
  for (const PathCommand& command : commands) {
    for (std::size_t i = 0; i + 1 < command.numbers.size(); i += 2) {
      const Point p{command.numbers[i], command.numbers[i + 1]};
      // Only the first pair after M moves the pen; further pairs of the same M are lines, as SVG
      // defines. A start outside the box writes nothing, and the first segment that enters
      // supplies its own M.
      if ((command.letter == 'M' && i == 0) || !previous) {
        pen_down = false;
        if (kClipBox.contains(p.x, p.y)) {
          write_point(out, 'M', p);
          pen_down = true;
          last_written = p;
        }
      } else if (const auto clipped = clip_segment(*previous, p)) {
        const auto& [start, end] = *clipped;
        if (!pen_down || !(last_written == start)) write_point(out, 'M', start);
        write_point(out, 'L', end);
        pen_down = true;
        last_written = end;
      }
      // Keeps the original point, not the clipped one, so the next segment keeps its true
      // direction.
      previous = p;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool is_geometric(std::string_view name) {
  for (std::string_view attribute : kGeometricAttributes) {
    if (attribute == name) return true;
  }
  return false;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Continues after the inserted text, so a replacement is not searched again.
    at += to.size();
  }
}

}  // namespace

std::string format_number(double x) {
  // The largest double has 309 digits before the point, so with sign, decimals and the NUL byte it
  // still fits.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.2f", x);
  std::string text(buffer);
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  if (text.empty() || text == "-") return "0";
  return text;
}

std::string clamp_numbers(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  std::string pending;
  for (char c : value) {
    // A sign joins only at the start of a number or after its exponent letter. In 5-200000 the
    // minus is therefore copied as a separator, and the result is still 5-100000.
    const bool joins = velk::is_ascii_digit(c) || c == '.' ||
                       ((c == '+' || c == '-') && (pending.empty() || pending.back() == 'e' || pending.back() == 'E')) ||
                       ((c == 'e' || c == 'E') && !pending.empty());
    if (joins) {
      pending += c;
    } else {
      flush_clamped(out, pending);
      out += c;
    }
  }
  flush_clamped(out, pending);
  return out;
}

std::string clip_path(std::string_view d) {
  const std::optional<std::vector<PathCommand>> commands = straight_path(d);
  if (!commands) return clamp_numbers(d);
  bool far = false;
  for (const PathCommand& command : *commands) {
    // Written as a negated comparison so that a NaN also counts as far.
    for (double x : command.numbers) far = far || !(std::fabs(x) <= kPathLimit);
  }
  if (!far) return std::string(d);
  return rebuild_path(*commands);
}

std::string prepare_figure_svg(std::string_view svg, bool dark) {
  std::string out;
  out.reserve(svg.size());
  std::size_t done = 0;
  while (true) {
    const std::size_t mark = svg.find("=\"", done);
    if (mark == std::string_view::npos) break;
    std::size_t name_start = mark;
    while (name_start > done && is_name_char(svg[name_start - 1])) --name_start;
    const std::string_view name = svg.substr(name_start, mark - name_start);
    // The space before the name is required, so a prefixed name such as a:x is not taken for x.
    const bool geometric = !name.empty() && name_start > 0 && svg[name_start - 1] == ' ' && is_geometric(name);
    out.append(svg.substr(done, mark + 2 - done));
    const std::size_t value_start = mark + 2;
    const std::size_t value_end = svg.find('"', value_start);
    // Without a closing quote the remainder is copied unchanged after the loop.
    if (value_end == std::string_view::npos) {
      done = value_start;
      break;
    }
    const std::string_view value = svg.substr(value_start, value_end - value_start);
    if (!geometric) {
      out.append(value);
    } else if (name == "d") {
      out += clip_path(value);
    } else {
      out += clamp_numbers(value);
    }
    out += '"';
    // Resumes after the closing quote, so an equals sign inside a value does not start another
    // attribute.
    done = value_end + 1;
  }
  out.append(svg.substr(done));
  // Runs over the whole text, so greys in style rules are changed as well as those in attributes.
  if (dark) {
    for (const auto& [from, to] : kDarkGreys) replace_all(out, from, to);
  }
  return out;
}

}  // namespace telmor
