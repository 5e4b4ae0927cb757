// The figure request of one worked example of the model pack.
#pragma once

#include <string>

#include "velk/json.h"

namespace velk::testing {

// The request of a pack form: its key, its target and its inputs, a relation's as SI values with
// their units, a procedure's as the input texts.
inline std::string worked_example_request(const Json& form) {
  Json inputs = Json::object();
  for (const JsonMember& member : form["inputs"].as_object()) {
    const Json& si = member.value["si"];
    if (member.value.is_string()) {
      inputs.set(member.key, member.value);
    } else {
      inputs.set(member.key, si.is_number() ? Json(si.number_text() + " " + member.value["unit"].string_or()) : si);
    }
  }
  Json request = Json::object();
  request.set("key", form["key"]);
  request.set("inputs", inputs);
  request.set("target", form["target"]);
  return write_json(request);
}

}  // namespace velk::testing
