// The state report's members of an open capability page: "reading", "answer", "inputs",
// "figures", "explanation" and "enlarged", in that order.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "velk/json.h"

namespace telmor {

struct App;
struct CapabilityPage;
struct InputField;

velk::JsonObject page_report(const App& app, const CapabilityPage& page);

// One field object per input, in order, leaving out the input of the symbol to find.
velk::JsonArray inputs_json(std::span<const InputField> inputs, const std::optional<std::string>& find);

}  // namespace telmor
