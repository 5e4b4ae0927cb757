/*
 * Turns the per-model records and the step counts into report text and a verdict, without printing
 * anything itself. The records are first added up into totals, which then feed the failure lists,
 * the verdict and the summary line; the table is made from the records directly. Printed lists may
 * be cut short, but counts come from the full lists, so a cut never changes a number or the
 * verdict.
 */
#include "selftest/report.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace telmor {
namespace {

void append_lines(std::string& text, std::string_view label, const std::vector<std::string>& entries,
                  std::size_t limit) {
  // With 45 entries and a limit of 40, the first 40 are printed and the rest are left out without
  // a note.
  const std::size_t shown = std::min(entries.size(), limit);
  for (std::size_t i = 0; i < shown; ++i) text += fmt::format("  {}: {}\n", label, entries[i]);
}

void append_all(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The share of `count` in `total` in percent; a total of 0 divides by 1.
double percent(std::size_t count, std::size_t total) {
  // 3 of 8 gives 37.5, and 0 of 0 prints as 0.0% instead of NaN.
  return static_cast<double>(count) * 100.0 / static_cast<double>(total == 0 ? 1 : total);
}

}  // namespace

RunTotals add_up(const std::vector<ModelRecord>& records, std::size_t models) {
  RunTotals totals;
  totals.models = models;
  for (const ModelRecord& record : records) {
    totals.caps += record.caps;
    totals.solved += record.solved;
    totals.figures += record.figures;
    totals.caps_with_figures += record.caps_with_figures;
    totals.explained += record.explained;
    append_all(totals.not_answered, record.not_answered);
    append_all(totals.crashed, record.crashed);
    append_all(totals.figures_not_drawn, record.figures_not_drawn);
    if (record.slowest_ms > totals.slowest_ms) {
      totals.slowest_ms = record.slowest_ms;
      totals.slowest_path = record.slowest_path;
    }
  }
  return totals;
}

std::string model_table(const std::vector<ModelRecord>& records, const std::vector<ModelLink>& models) {
  std::string text = fmt::format("{:<26} {:>5} {:>7} {:>8} {:>8} {:>9}\n", "model", "caps", "solved", "figures",
                                 "explain", "ms");
  for (const ModelRecord& record : records) {
    // A record whose number lies outside the list gets a blank name rather than an out-of-range
    // read.
    const std::string_view id = record.model_number < models.size() ? models[record.model_number].id : "";
    text += fmt::format("{:<26} {:>5} {:>7} {:>8} {:>8} {:>9.0f}\n", id, record.caps, record.solved, record.figures,
                        record.explained, record.total_ms);
  }
  return text;
}

std::string failure_lists(const RunTotals& totals) {
  std::string text;
  append_lines(text, "not answered", totals.not_answered, kNotAnsweredLines);
  // The limit is the list's own size, so every crash is printed.
  append_lines(text, "crashed", totals.crashed, totals.crashed.size());
  append_lines(text, "figure not drawn", totals.figures_not_drawn, kNotDrawnLines);
  return text;
}

std::string ask_line(const AskCounts& counts) {
  return fmt::format("ASK example_questions={} read_as_own_capability={} ({:.1f}%) own_in_top6={} ({:.1f}%)\n",
                     counts.example_questions, counts.read_as_own, percent(counts.read_as_own, counts.example_questions),
                     counts.own_in_top6, percent(counts.own_in_top6, counts.example_questions));
}

// shown_as_text is what remains after the typeset formulas: 10 formulas with 7 typeset give 3,
// including those whose typesetting failed. It cannot go below zero, because math_counts counts a
// formula before it counts it as typeset. The failed number also includes conditions.
std::string math_lines(const MathCounts& counts) {
  std::string text;
  append_lines(text, "formula not typeset", counts.failures, kNotTypesetLines);
  text += fmt::format(
      "MATH formulas={} typeset={} ({:.2f}%) shown_as_text={} conditions={} conditions_with_typeset_math={} failed={}\n",
      counts.formulas, counts.typeset, percent(counts.typeset, counts.formulas), counts.formulas - counts.typeset,
      counts.conditions, counts.conditions_typeset, counts.failures.size());
  return text;
}

// The unanswered list needs no test of its own: an unanswered capability is counted in caps but
// not in solved, so the first comparison already fails.
bool passes(const RunTotals& totals, const MathCounts& math) {
  return totals.solved == totals.caps && totals.crashed.empty() && totals.figures_not_drawn.empty() &&
         math.failures.empty();
}

std::string summary_line(const RunTotals& totals, double seconds, unsigned threads, bool pass) {
  return fmt::format(
      "SUMMARY models={} capabilities={} solved={} not_answered={} crashed={} figures={} (capabilities with figures {}) "
      "figures_not_drawn={} explained={} slowest={:.0f}ms ({}) total={:.1f}s threads={} => {}\n",
      totals.models, totals.caps, totals.solved, totals.not_answered.size(), totals.crashed.size(), totals.figures,
      totals.caps_with_figures, totals.figures_not_drawn.size(), totals.explained, totals.slowest_ms,
      totals.slowest_path, seconds, threads, pass ? "PASS" : "FAIL");
}

}  // namespace telmor
