// Tables of numbers: reading an answer value as rows, the shaded cell chart, and the figure of
// an answer that holds a matrix.
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"

namespace velk {
namespace {

// This limit applies to the columns as well as the rows, since number_rows tests the width of the
// first row against it too.
constexpr std::size_t kMaxRows = 40;
constexpr double kAreaLeft = 110.0;
constexpr double kAreaWidth = 394.0;
constexpr double kAreaTop = 52.0;
constexpr double kAreaHeight = 254.0;
constexpr double kMaxCell = 70.0;
constexpr std::size_t kMaxNumberedCells = 144;
constexpr std::size_t kMaxEdgeLabels = 16;
constexpr std::size_t kRowLabelChars = 10;
// Opacity starts at this floor, so an entry of zero still shows as a faint cell. The largest
// magnitude gets 0.12 + 0.78 = 0.90.
constexpr double kCellOpacityFloor = 0.12;
constexpr double kCellOpacitySpan = 0.78;
constexpr std::size_t kMeaningChars = 60;

std::string number_text(double x) { return fixed_text(x, 1); }

std::vector<std::string> counting_labels(std::size_t n) {
  std::vector<std::string> labels;
  for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));
  return labels;
}

}  // namespace

// Returns a table only for a rectangular array of arrays with 1 to 40 rows and 1 to 40 columns,
// each row having passed finite_numbers. One bad item rejects the whole value instead of being
// skipped. Callers rely on this when they call front() on the result without testing for
// emptiness.
std::optional<std::vector<std::vector<double>>> number_rows(const Json& value) {
  if (!value.is_array() || value.size() < 1 || value.size() > kMaxRows) return std::nullopt;
  std::vector<std::vector<double>> rows;
  for (const Json& item : value.as_array()) {
    if (!item.is_array()) return std::nullopt;
    std::optional<std::vector<double>> row = finite_numbers(item.as_array());
    if (!row) return std::nullopt;
    // The first row fixes the width, so its range is tested here once and later rows are only
    // compared with it.
    if (rows.empty() && (row->empty() || row->size() > kMaxRows)) return std::nullopt;
    if (!rows.empty() && row->size() != rows.front().size()) return std::nullopt;
    rows.push_back(std::move(*row));
  }
  return rows;
}

// Cells, numbers and labels all derive from one side length s, so a change to s moves everything
// together. Rows may be shorter than the first one, because the inner loop uses the size of each
// row.
std::string matrix_cells_chart(const std::vector<std::vector<double>>& rows, const std::vector<std::string>& row_labels,
                               const std::vector<std::string>& column_labels, std::string_view headline) {
  std::string body;
  svg_headline(body, headline);
  const std::size_t r = rows.size();
  // Both counts are raised to at least 1 where they divide, so an empty table yields just the
  // headline and no division by zero.
  const std::size_t c = r > 0 ? std::max<std::size_t>(rows.front().size(), 1) : 1;
  // Cells are square, so the tightest limit wins. For 3 rows and 4 columns the candidates are
  // 98.5, 84.7 and 70, giving 70; for 10 by 10 they are 39.4, 25.4 and 70, giving 25.4.
  const double s = std::min({kAreaWidth / static_cast<double>(c), kAreaHeight / static_cast<double>(std::max<std::size_t>(r, 1)), kMaxCell});
  const double fs = std::clamp(0.32 * s, 8.0, 14.0);
  const double ls = std::clamp(0.6 * s, 8.0, 12.0);
  // Centres the table across the area only; it still starts at the top edge. Four columns of 70
  // use 280 of 394, so x0 = 110 + 57 = 167.
  const double x0 = kAreaLeft + (kAreaWidth - s * static_cast<double>(c)) / 2;
  double largest = 0.0;
  for (const auto& row : rows) {
    for (const double v : row) {
      // An infinity let in here would push the ratio of each finite entry to zero and flatten the
      // shading.
      if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    }
  }
  const bool numbered = r * c <= kMaxNumberedCells;
  for (std::size_t i = 0; i < r; ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      const double v = rows[i][j];
      const double x = x0 + static_cast<double>(j) * s;
      const double y = kAreaTop + static_cast<double>(i) * s;
      // A non-finite entry gets a plain cell of its own class with no number, as it has no place
      // on the opacity scale.
      if (!std::isfinite(v)) {
        body += "<rect class=\"velkp-f\" x=\"" + number_text(x) + "\" y=\"" + number_text(y) + "\" width=\"" +
                number_text(s) + "\" height=\"" + number_text(s) + "\"/>";
        continue;
      }
      // Magnitude sets the opacity and sign sets the class, so -5 in a table whose largest
      // magnitude is 10 gets 0.12 + 0.78 * 0.5 = 0.51. A table of zeros takes the floor, which
      // avoids 0 / 0.
      const double opacity = largest > 0 ? kCellOpacityFloor + kCellOpacitySpan * std::fabs(v) / largest : kCellOpacityFloor;
      // Taking 1 off the side leaves a thin gap between neighbouring cells.
      body += "<rect class=\"" + std::string(v < 0 ? "velkp-hn" : "velkp-hp") + "\" x=\"" + number_text(x) + "\" y=\"" +
              number_text(y) + "\" width=\"" + number_text(s - 1) + "\" height=\"" + number_text(s - 1) +
              "\" fill-opacity=\"" + fixed_text(opacity, 2) + "\"/>";
      if (numbered) {
        body += "<text class=\"velkp-ht\" x=\"" + number_text(x + s / 2) + "\" y=\"" + number_text(y + s / 2 + 0.35 * fs) +
                "\" text-anchor=\"middle\" font-size=\"" + fixed_text(fs, 0) + "\">" + svg_escape(format_sig(v, 3)) +
                "</text>";
      }
    }
  }
  // The division rounds up so that at most 16 labels are written. Forty rows give a step of 55 /
  // 16 = 3, which labels the indexes 0, 3, ... 39, fourteen in all.
  const std::size_t row_step = std::max<std::size_t>((r + kMaxEdgeLabels - 1) / kMaxEdgeLabels, 1);
  for (std::size_t i = 0; i < r && i < row_labels.size(); i += row_step) {
    body += "<text class=\"velkp-lt\" x=\"" + number_text(x0 - 5) + "\" y=\"" +
            number_text(kAreaTop + (static_cast<double>(i) + 0.5) * s + 4) + "\" text-anchor=\"end\" font-size=\"" +
            fixed_text(ls, 0) + "\">" + svg_escape(truncate_chars(row_labels[i], kRowLabelChars)) + "</text>";
  }
  const std::size_t column_step = std::max<std::size_t>((c + kMaxEdgeLabels - 1) / kMaxEdgeLabels, 1);
  // Estimates how many characters fit in the width one label may use, at 7.5 units each, and keeps
  // the result between 2 and 8. With s = 9.85 and a step of 3 that is 29.55 / 7.5, so 3
  // characters.
  std::size_t n = static_cast<std::size_t>(std::floor(s * static_cast<double>(column_step) / 7.5));
  if (n < 3) n = 2;
  n = std::min<std::size_t>(n, 8);
  for (std::size_t j = 0; j < c && j < column_labels.size(); j += column_step) {
    body += "<text class=\"velkp-lt\" x=\"" + number_text(x0 + (static_cast<double>(j) + 0.5) * s) + "\" y=\"" +
            number_text(kAreaTop + static_cast<double>(r) * s + 15) + "\" text-anchor=\"middle\" font-size=\"" +
            fixed_text(ls, 0) + "\">" + svg_escape(ellipsize(column_labels[j], n)) + "</text>";
  }
  return body;
}

MaybeDrawing matrix_cells_figure(const FigureContext& context) {
  for (const AnswerEntry& entry : context.named_values) {
    // Entries with "edge" in the name are left to network_figure, whose answer_edges picks them by
    // the same substring. A list of number pairs would otherwise pass as a two-column matrix.
    if (entry.name.find("edge") != std::string::npos) continue;
    const std::optional<std::vector<std::vector<double>>> rows = number_rows(entry.value);
    if (!rows) continue;
    const std::size_t r = rows->size();
    const std::size_t k = rows->front().size();
    // A single number is no table, so a 1 x 1 value is passed over and the search goes on to the
    // next entry.
    if (r * k <= 1) continue;
    FigureDrawing drawing;
    drawing.body = matrix_cells_chart(*rows, counting_labels(r), counting_labels(k), context.answer_note);
    const std::string meaning = entry.meaning.empty() ? entry.name : entry.meaning;
    drawing.title = computed_label(truncate_chars(meaning, kMeaningChars)) + " (" + std::to_string(r) + " x " +
                    std::to_string(k) + ")";
    drawing.caption = "Each cell is one entry of " + entry.name +
                      " for your inputs (row by row; shade by size and sign).";
    return drawing;
  }
  return std::nullopt;
}

}  // namespace velk
