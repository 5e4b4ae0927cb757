// The two steps after the workers, on the calling thread: the worked-example questions read
// back through the question reader, and every formula layout typeset off-screen.
#pragma once

#include "selftest/report.h"
#include "selftest/selftest.h"

namespace telmor {

// Over this model's description when the catalogue lists this model, else nothing.
AskCounts ask_counts(const SelftestPlan& plan);
MathCounts math_counts(const SelftestPlan& plan, const MeasureFormula& measure);

// Sizes in points: a formula as the answer card shows it, a condition as its list does.
inline constexpr float kFormulaSize = 21.0f;
inline constexpr float kConditionSize = 15.5f;

// One pass of a fresh headless toolkit context over the window's fonts at one pixel a point.
void headless_typeset_pass(const std::function<void(const MeasureFormula&)>& body);
// Bakes those fonts ahead of the first pass, on the thread that runs the passes.
void bake_headless_fonts();

}  // namespace telmor
