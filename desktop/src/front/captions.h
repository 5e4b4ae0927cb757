// Short texts that the window, the state report and the question front end share: the heading
// of an outcome and the value and unit texts of an input value.
#pragma once

#include <string>
#include <string_view>

#include "velk/json.h"

namespace telmor {

// "Answer" for "SOLVED" and so on; "Not computed" for any code the table lacks.
std::string_view outcome_caption(std::string_view outcome);

struct ValueText {
  std::string value;
  std::string unit;
  friend bool operator==(const ValueText&, const ValueText&) = default;
};

// A text "3 kg" splits into "3" and "kg"; other values give their text and no unit.
ValueText value_display_text(const velk::Json& value);

}  // namespace telmor
