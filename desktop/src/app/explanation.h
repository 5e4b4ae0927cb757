// The explanation card: what the answer means, the capability's typeset formula, what it is for
// and the conditions under which it holds, in the scroll area "explanation".
#pragma once

#include "app/app.h"
#include "math/formula.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

void draw_explanation_section(App& app, const Palette& palette, const Rect& card, const CapabilityPage& page);

// The condition's formula when "cond_math" has one for it that passes the check; else none.
const Formula* condition_formula(const CapData& data, std::size_t condition);

}  // namespace telmor
