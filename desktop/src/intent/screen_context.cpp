#include "intent/screen_context.h"

namespace telmor {

std::string json_display_text(const velk::Json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return value.as_string();
  return velk::write_json(value);
}

}  // namespace telmor
