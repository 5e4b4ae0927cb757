// The inputs card: a header with Compute and Reset, the Find selector of a formula, and one
// editor row per input (value, unit, or a drop-down of choices) in the scroll area "inputs".
// Edits only raise the frame's edited flag; the buttons and Enter queue actions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_area.h"
#include "app/app.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

inline constexpr float kTwoInputColumns = 820;  // list width from which inputs go two a row

void draw_inputs_section(App& app, const Palette& palette, const Rect& section, CapabilityPage& page,
                         const std::optional<std::string>& focus, FrameContext& frame);

// The positions of the inputs shown: all but the sought symbol's, in page order.
std::vector<std::size_t> shown_inputs(const CapabilityInfo& info);

// 2 from a list width of 820 points, else 1.
int input_columns(float list_width);

// The label column of an editor `width` wide: 0.42 of it, from 96 to 250 points.
float input_label_width(float width);

// The closed text of a choice or boolean drop-down: the value, else "choose" or "default".
std::string_view choice_closed_text(const InputField& field);

// The value field's hint: "e.g. 1, 2, 3" for a vector, "e.g. [[1, 2], [3, 4]]" for a matrix,
// "default" for an optional input, else none.
std::string_view value_hint(const InputField& field);

}  // namespace telmor
