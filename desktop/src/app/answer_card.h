// The answer card: a header row with the status dot and caption, the "worked example" mark and
// the computation's time or a spinner, and below it a scrolling body with the placeholder, the
// refusal's message in a red box, or the answer rows with the Copy button, the method and the
// assumptions.
#pragma once

#include <string>
#include <string_view>

#include "app/answer_area.h"
#include "app/app.h"
#include "front/compute.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

inline constexpr float kCompactCardBelow = 170;  // cards lower than this show the first row compact
inline bool shows_compact_first_row(const Rect& card) { return card.height() < kCompactCardBelow; }
inline constexpr std::size_t kLargeValueLimit = 40;  // characters set at the large size
inline constexpr std::size_t kShownValueLimit = 1500;  // characters shown of a value

void draw_answer_section(App& app, WindowContext& context, const Palette& palette, const Rect& card,
                         const CapabilityPage& page, FrameContext& frame);

// "0.42 ms on this computer", "12.3 ms …", "250 ms …".
std::string compute_time_text(double milliseconds);

// The value's first 1500 characters and " …" when it is longer.
std::string shown_value(std::string_view value);

// "Computing" without a result, "Answer" for a solved one, else the outcome's caption.
std::string_view answer_status(const std::optional<ComputeResult>& result);

inline constexpr std::string_view kWorkedExampleTitle = "Worked example";
inline constexpr std::string_view kFormInputsTitle = "From the inputs below";

// The page's solved result answers only the form while the question that opened it, not read
// or read only as a closest match, still stands over the page.
bool shows_form_answer(const App& app, const CapabilityPage& page);

// The card's caption: "Worked example" or "From the inputs below" for a number that answers
// only the form (the worked example unchanged, or with values the question placed), else as
// answer_status.
std::string_view answer_title(const App& app, const CapabilityPage& page);

}  // namespace telmor
