// The self-test (--selftest): every capability of every model computed from its worked example
// with its figures drawn, every worked-example question read back, every formula layout
// typeset off-screen, and a plain-text report ending in PASS or FAIL. No window opens and no
// file is written.
//
//   SelftestPlan     what the run tests and the program calls it makes, replaceable in tests
//   run_selftest     the whole run: workers, table, failure lists, ASK, MATH and SUMMARY
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/ask_front.h"
#include "front/compute.h"
#include "front/data.h"
#include "front/figure_image.h"
#include "math/formula.h"

namespace telmor {

// A formula's typesetting: none when it typesets, else the reason.
using MeasureFormula = std::function<std::optional<std::string>(const Formula& tree, float size)>;
// Runs the body inside one pass of a headless toolkit context with the window's fonts, the only
// time formulas can be measured.
using TypesetPass = std::function<void(const std::function<void(const MeasureFormula&)>& body)>;

struct SelftestPlan {
  std::vector<ModelLink> models;
  const std::vector<IndexModel>* catalogue = nullptr;  // the family catalogue
  const ModelDescription* description = nullptr;      // this model's
  std::function<std::optional<CapabilityInfo>(std::string_view id)> capability;
  std::function<Computation(const ModelLink& model, const CapabilityInfo& capability)> compute;
  // The figures of the computation just solved from `request` on the calling thread.
  std::function<std::vector<ResultFigure>(const ModelLink& model, std::string_view request)> figures;
  std::function<QuestionResult(std::string_view question)> ask;
  TypesetPass typeset;
  std::function<void()> prepare_typeset;  // may be empty; runs while the workers do
  unsigned processors = 0;  // as the system reports them; 0 when it cannot tell
  bool verbose = false;     // worker faults and the "start" lines shown on standard error
};

// Where the report goes: `out` from the calling thread only, `err` from any worker.
struct SelftestOutput {
  std::function<void(std::string_view text)> out;
  std::function<void(std::string_view text)> err;
};

// This program's model with the real front end: figures light at scale 1, formulas measured in
// a headless context, verbose when TELMOR_SELFTEST_VERBOSE is set (even to the empty text).
SelftestPlan program_selftest_plan();

// 0 for PASS, 1 for FAIL. Replaces the panic hook while the workers run (unless verbose), so
// call it before the program installs its own.
int run_selftest(const SelftestPlan& plan, const SelftestOutput& output);

}  // namespace telmor
