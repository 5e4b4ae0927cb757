// The self-test's report: the table of models, the failure lists, the ASK, MATH and SUMMARY
// lines, and the verdict. Only the counts decide; the printed lists are cut short.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "selftest/worker.h"

namespace telmor {

inline constexpr std::size_t kNotAnsweredLines = 40;
inline constexpr std::size_t kNotDrawnLines = 40;
inline constexpr std::size_t kNotTypesetLines = 20;

// The records added up, their lists joined in record order.
struct RunTotals {
  std::size_t models = 0;
  std::size_t caps = 0;
  std::size_t solved = 0;
  std::size_t figures = 0;
  std::size_t caps_with_figures = 0;
  std::size_t explained = 0;
  std::vector<std::string> not_answered;
  std::vector<std::string> crashed;
  std::vector<std::string> figures_not_drawn;
  double slowest_ms = 0;  // a later record replaces it only when strictly slower
  std::string slowest_path;
};

struct AskCounts {
  std::size_t example_questions = 0;
  std::size_t read_as_own = 0;
  std::size_t own_in_top6 = 0;
};

struct MathCounts {
  std::size_t formulas = 0;  // capabilities with an equation text or a formula tree
  std::size_t typeset = 0;
  std::size_t conditions = 0;
  std::size_t conditions_typeset = 0;
  std::vector<std::string> failures;  // formulas and conditions alike
};

// The records must be sorted by model number; `models` names them.
RunTotals add_up(const std::vector<ModelRecord>& records, std::size_t models);
std::string model_table(const std::vector<ModelRecord>& records, const std::vector<ModelLink>& models);
std::string failure_lists(const RunTotals& totals);
std::string ask_line(const AskCounts& counts);
std::string math_lines(const MathCounts& counts);

// Every capability solved, none crashed, every figure drawn and every formula typeset; the ASK
// counts do not enter.
bool passes(const RunTotals& totals, const MathCounts& math);
std::string summary_line(const RunTotals& totals, double seconds, unsigned threads, bool pass);

}  // namespace telmor
