// Action lines as the control input and plans give them: read, printed, and read back.
#include "action/action.h"
#include "fuzz_target.h"

CORVEL_FUZZ_TARGET(actions) {
  const velk::Result<telmor::Action> action = telmor::parse_action_text(data);
  if (!action) return;
  (void)telmor::parse_action_text(telmor::format_action(*action));
}
