// Explanation templates: the first line is the template, the rest the reply it is filled from.
#include "fuzz_target.h"
#include "velk/explain.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(explain) {
  const auto [template_text, rest] = corvel_fuzz::split_line(data);
  const velk::Result<velk::Json> reply = velk::parse_json(rest);
  (void)velk::render_explanation(template_text, reply ? *reply : velk::Json());
  (void)velk::render_explanation(data, velk::Json());
  if (reply) (void)velk::explain_value(*reply);
}
