// The reading banner: the question, what it was read as with the values it placed, the
// reading's message when the answer card does not already show it, and the other readings as
// chips or, when they would not fit, in a menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/answer_area.h"
#include "app/app.h"
#include "front/ask_front.h"
#include "theme/palette.h"

namespace telmor {

// The contents of the banner `width` wide; `own` tells the question's own reading from one the
// user chose.
void draw_reading_banner(App& app, const Palette& palette, float width, const QuestionReading& reading,
                         const CapabilityPage& page, bool own, FrameContext& frame);

// "m = 3 kg" per placed input, "n = 2" without a unit; whole numbers lose their ".0".
std::vector<std::string> reading_input_texts(const std::vector<InputText>& inputs);

// "Closest match" for the own reading of a question that was not answered and read with no
// outcome, "NEEDS_INPUT" or "AMBIGUOUS"; else "Read as".
std::string_view reading_lead_in(const QuestionReading& reading, bool own);

// The question's message shows only for its own unanswered reading, when not empty and not the
// message the answer card shows already.
bool shows_reading_message(const QuestionReading& reading, bool own, const CapabilityPage& page);

// The chips' labels: the capability name, with the model's name for another model's.
std::vector<std::string> other_reading_labels(const std::vector<SearchHit>& readings, std::string_view model);

// Whether the chips fit: (characters x 7 + 34) summed over the labels, within the width less 120.
bool reading_chips_fit(const std::vector<std::string>& labels, float width);

}  // namespace telmor
