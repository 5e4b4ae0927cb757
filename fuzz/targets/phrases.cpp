// Phrases against a state report: the first line is the phrase, the rest the report (any JSON;
// one that does not read is an empty screen). The plan is printed as action lines and read back.
#include "action/action.h"
#include "action/action_json.h"
#include "fuzz_target.h"
#include "intent/interpret.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(phrases) {
  const auto [phrase, rest] = corvel_fuzz::split_line(data);
  velk::Result<velk::Json> state = velk::parse_json(rest);
  const telmor::IntentResult result = telmor::interpret_phrase(phrase, state ? *state : velk::Json::object());
  const auto* plan = std::get_if<telmor::IntentPlan>(&result);
  if (plan == nullptr) return;
  for (const std::string& line : telmor::format_actions(plan->actions)) (void)telmor::parse_action_text(line);
}
