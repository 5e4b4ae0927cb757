// Readable test output for actions and steps: their printed form.
#pragma once

#include <ostream>

#include "action/action.h"
#include "action/action_json.h"

namespace telmor {

inline void PrintTo(const Action& action, std::ostream* out) { *out << "[" << format_action(action) << "]"; }

inline void PrintTo(const Step& step, std::ostream* out) {
  *out << "[" << format_action(step.action) << "] hold ";
  if (step.hold) {
    *out << *step.hold;
  } else {
    *out << "none";
  }
  *out << (step.wait ? " wait" : " no wait");
}

}  // namespace telmor
