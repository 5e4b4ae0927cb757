// JSON texts: what reads must write and read back to the same value.
#include "fuzz_target.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(json) {
  const velk::Result<velk::Json> value = velk::parse_json(data);
  if (!value) return;
  const std::string compact = velk::write_json(*value);
  const velk::Result<velk::Json> again = velk::parse_json(compact);
  if (!again || !(*again == *value)) __builtin_trap();
  const velk::Result<velk::Json> pretty = velk::parse_json(velk::write_json_pretty(*value));
  if (!pretty || !(*pretty == *value)) __builtin_trap();
  if (value->is_string()) (void)value->at_pointer(value->as_string());
  if (value->is_number()) {
    (void)value->as_int64();
    (void)value->as_double();
  }
}
