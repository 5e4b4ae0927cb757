// Drawing truth tables (one to four variables, one or more value columns) and Karnaugh maps
// (five or six variables, Gray-coded heads), the user's own row or cell ringed.
#include <algorithm>
#include <cmath>
#include <string>

#include "ask/words.h"
#include "velk/num.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"

namespace velk {
namespace {

// Table layout.
constexpr double kTableHeight = 300.0;
constexpr double kTableTop = 34.0;
constexpr double kMaxRowHeight = 24.0;
constexpr double kTableWidth = 440.0;
constexpr double kMaxColumnWidth = 72.0;
constexpr double kCanvasWidth = 520.0;
constexpr double kTextDrop = 0.72;
constexpr double kMinFont = 8.0;
constexpr double kMaxFont = 14.0;
constexpr double kCharWidth = 6.8;
constexpr std::size_t kMinHeadChars = 3;
// Map layout.
constexpr double kMapWidth = 380.0;
constexpr double kMapHeight = 240.0;
constexpr double kMaxCell = 48.0;
constexpr double kMapLeft = 120.0;
constexpr double kMapTop = 74.0;
constexpr double kMapFontShare = 0.4;

std::string f1(double x) { return fixed_text(x, 1); }
std::string f0(double x) { return fixed_text(x, 0); }

// Only an exact zero gets the first class; every other number, negative ones included, shares the
// second.
std::string value_class(double v) { return v == 0.0 ? "velkp-b4" : "velkp-b"; }

// Gray code makes neighbouring heads differ in one bit: 0, 1, 2, 3 become 0, 1, 3, 2.
std::uint64_t gray(std::uint64_t n) { return n ^ (n >> 1); }

// The text goes into the markup as given, so callers escape anything that comes from names or
// values. The font size is rounded to a whole number.
std::string centred_text(std::string_view css, double x, double y, double font, std::string_view text) {
  return "<text class=\"" + std::string(css) + "\" x=\"" + f1(x) + "\" y=\"" + f1(y) +
         "\" text-anchor=\"middle\" font-size=\"" + f0(font) + "\">" + std::string(text) + "</text>";
}

std::string rect(std::string_view css, double x, double y, double w, double h) {
  return "<rect class=\"" + std::string(css) + "\" x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" width=\"" + f1(w) +
         "\" height=\"" + f1(h) + "\"/>";
}

}  // namespace

// Writes exactly k digits, highest bit first, so 5 with k = 4 gives "0101". Positions from 64 up
// are written as 0 without shifting, because a shift by the full width of the type is undefined.
std::string binary_digits(std::uint64_t n, std::size_t k) {
  std::string out;
  for (std::size_t i = k; i-- > 0;) out += (i < 64 && ((n >> i) & 1U)) ? '1' : '0';
  return out;
}

std::string truth_table_svg(const std::vector<std::string>& variables, const std::vector<ValueColumn>& columns,
                            std::optional<std::size_t> ringed, std::string_view headline) {
  const std::size_t n = variables.size();
  const std::size_t m = columns.size();
  // One row for each assignment of the n variables; n must stay below the bit width of size_t for
  // the shift to be defined.
  const std::size_t rows = std::size_t{1} << n;
  // The extra row is the head. Three variables give 9 rows, and 300 / 9 = 33.3 is capped to 24;
  // four variables give 17 rows of about 17.6.
  const double h = std::min(kTableHeight / static_cast<double>(rows + 1), kMaxRowHeight);
  // Centres a table that is shorter than the full height: 9 rows of 24 take 216, so the top lies
  // at 84 / 2 + 34 = 76.
  const double y0 = (kTableHeight - h * static_cast<double>(rows + 1)) / 2 + kTableTop;
  // The lower bound of 1 avoids a division by zero when there are no columns. Five columns would
  // get 88 each and are capped to 72; eight get 55.
  const double w = std::min(kTableWidth / static_cast<double>(std::max<std::size_t>(n + m, 1)), kMaxColumnWidth);
  const double x0 = (kCanvasWidth - w * static_cast<double>(n + m)) / 2;
  const double width = w * static_cast<double>(n + m);
  // SVG places text by its baseline, so this is the distance from a row's top down to the
  // baseline.
  const double t = kTextDrop * h;
  const double font = std::clamp(kTextDrop * h, kMinFont, kMaxFont);
  // Left edge of the value columns, just after the n variable columns.
  const double xs = x0 + static_cast<double>(n) * w;
  std::string body;
  svg_headline(body, headline);
  std::vector<std::string> heads = variables;
  for (const ValueColumn& column : columns) heads.push_back(column.name);
  // Heads are cut to what fits the column: 72 / 6.8 leaves 10 characters. A very narrow column
  // still shows 3.
  const std::size_t head_chars = std::max(static_cast<std::size_t>(std::floor(w / kCharWidth)), kMinHeadChars);
  for (std::size_t k = 0; k < heads.size(); ++k) {
    body += centred_text("velkp-bt", x0 + (static_cast<double>(k) + 0.5) * w, y0 + t, font,
                         svg_escape(truncate_chars(heads[k], head_chars)));
  }
  // One rule separates the variables from the values, the other separates the head from the rows.
  body += "<line class=\"velkp-g\" x1=\"" + f1(xs) + "\" y1=\"" + f1(y0) + "\" x2=\"" + f1(xs) + "\" y2=\"" +
          f1(y0 + h * static_cast<double>(rows + 1)) + "\"/><line class=\"velkp-g\" x1=\"" + f1(x0) + "\" y1=\"" +
          f1(y0 + h) + "\" x2=\"" + f1(x0 + width) + "\" y2=\"" + f1(y0 + h) + "\"/>";
  for (std::size_t r = 0; r < rows; ++r) {
    const double yr = y0 + static_cast<double>(r + 1) * h;
    for (std::size_t i = 0; i < n; ++i) {
      // The first variable is the highest bit of the row number, so with three variables row 4
      // reads 1, 0, 0. Each column's values must follow the same order.
      const bool bit = (r >> (n - 1 - i)) & 1U;
      body += centred_text("velkp-t", x0 + (static_cast<double>(i) + 0.5) * w, yr + t, font, bit ? "1" : "0");
    }
    for (std::size_t j = 0; j < m; ++j) {
      const double cx = xs + static_cast<double>(j) * w;
      // A column may hold fewer values than there are rows; the rows past its end get a dash, like
      // an empty value.
      const std::optional<double> v = r < columns[j].values.size() ? columns[j].values[r] : std::nullopt;
      if (v) {
        body += rect(value_class(*v), cx + 3, yr + 1, w - 6, h - 2) +
                centred_text("velkp-bt", cx + w / 2, yr + t, font, svg_escape(format_sig(*v, kFigureDigits)));
      } else {
        body += centred_text("velkp-t", cx + w / 2, yr + t, font, "-");
      }
    }
    // An empty optional equals no row number, so without a ringed row nothing is drawn here.
    if (ringed == r) body += rect("velkp-k", x0 - 2, yr, width + 4, h);
  }
  return body;
}

std::string karnaugh_map_svg(const std::vector<std::string>& variables, const std::vector<std::optional<double>>& values,
                             std::optional<std::size_t> ringed, std::string_view headline) {
  const std::size_t n = variables.size();
  // Half the variables, rounded down, head the rows: five split into 2 and 3, six into 3 and 3.
  const std::size_t row_bits = n / 2;
  const std::size_t column_bits = n - row_bits;
  const std::size_t p = std::size_t{1} << row_bits;
  const std::size_t q = std::size_t{1} << column_bits;
  // Cells are square, so the tightest limit wins. Five variables give min(47.5, 60, 48) = 47.5,
  // six give min(47.5, 30, 48) = 30.
  const double s = std::min({kMapWidth / static_cast<double>(q), kMapHeight / static_cast<double>(p), kMaxCell});
  const double font = std::clamp(kMapFontShare * s, kMinFont, kMaxFont);
  const double u = (kMapWidth - static_cast<double>(q) * s) / 2 + kMapLeft;
  // The leading variables head the rows because they form the high bits of the value index below.
  const std::vector<std::string> row_names(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(row_bits));
  const std::vector<std::string> column_names(variables.begin() + static_cast<std::ptrdiff_t>(row_bits), variables.end());
  std::string body;
  svg_headline(body, headline);
  body += "<text class=\"velkp-l\" x=\"" + f1(u + static_cast<double>(q) * s / 2) +
          "\" y=\"48\" text-anchor=\"middle\">" + svg_escape(join(column_names, " ")) + "</text><text class=\"velkp-l\" x=\"" +
          f1(u - 40) + "\" y=\"" + f1(68) + "\" text-anchor=\"end\">" + svg_escape(join(row_names, " ")) + "</text>";
  for (std::size_t b = 0; b < q; ++b) {
    body += "<text class=\"velkp-lt\" x=\"" + f1(u + (static_cast<double>(b) + 0.5) * s) + "\" y=\"" + f1(68) +
            "\" text-anchor=\"middle\">" + binary_digits(gray(b), column_bits) + "</text>";
  }
  for (std::size_t a = 0; a < p; ++a) {
    const double y = kMapTop + static_cast<double>(a) * s;
    body += "<text class=\"velkp-lt\" x=\"" + f1(u - 6) + "\" y=\"" + f1(y + s / 2 + 4) + "\" text-anchor=\"end\">" +
            binary_digits(gray(a), row_bits) + "</text>";
    for (std::size_t b = 0; b < q; ++b) {
      const double x = u + static_cast<double>(b) * s;
      // Turns a place on the map back into a truth-table row number. With q = 8, a = 2 and b = 2,
      // both heads are 3 and the index is 3 * 8 + 3 = 27, binary 11011.
      const std::size_t i = gray(a) * q + gray(b);
      const std::optional<double> v = i < values.size() ? values[i] : std::nullopt;
      if (v) {
        // The square is 2 smaller than the cell pitch, which leaves a gap; its centre is therefore
        // at s / 2 - 1. The added 0.35 of the font size lowers the baseline so the text looks
        // centred.
        body += rect(value_class(*v), x, y, s - 2, s - 2) +
                centred_text("velkp-bt", x + s / 2 - 1, y + s / 2 + 0.35 * font, font, svg_escape(format_sig(*v, kFigureDigits)));
      } else {
        body += rect("velkp-f", x, y, s - 2, s - 2);
      }
      // The ring leaves 2 on each side of the square and ends where the next cell begins, so cells
      // drawn later do not cover it.
      if (ringed == i) body += rect("velkp-k", x - 2, y - 2, s + 2, s + 2);
    }
  }
  return body;
}

}  // namespace velk
