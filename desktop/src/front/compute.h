// Computing a capability from its edited input fields: the fields written as a solve request,
// solved by the engine's JSON entry, and the answer read back into what the window shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/data.h"
#include "velk/json.h"

namespace velk {
struct Model;
}

namespace telmor {

using ModelAccessor = const velk::Model& (*)();

// One model of the program: its id, its model accessor (which builds the model on first use)
// and its description text.
struct ModelLink {
  std::string_view id;
  ModelAccessor model = nullptr;
  std::string_view description;
};

ModelLink this_model_link();

struct ResultValue {
  std::string name;
  std::string meaning;  // empty when no field or output describes the symbol
  std::string text;     // as shown: six significant digits
  std::string exact;
  std::string unit;     // "1" shows as empty
  friend bool operator==(const ResultValue&, const ResultValue&) = default;
};

struct ComputeResult {
  std::string outcome;
  std::string message;
  std::vector<ResultValue> values;
  std::string title;
  std::vector<std::string> assumptions;
  std::optional<std::string> explanation;
  double elapsed_ms = 0.0;
  bool solved = false;
};

// The result and the request text it was solved from: the figures of the computation must be
// asked for with the same text, on the same thread.
struct Computation {
  ComputeResult result;
  std::string request;
};

// Never fails: every failure is an outcome.
Computation compute_capability(const ModelLink& link, const CapabilityInfo& capability);

// The request {"key", "inputs", "target"} and, beside it, the inputs typed for the explanation.
struct SolveRequest {
  velk::Json request;
  velk::Json typed_inputs;
};
SolveRequest build_solve_request(const CapabilityInfo& capability);

// A field's value as the explanation reads it: a boolean (boolean fields only), a whole number,
// a float, or the text itself.
velk::Json typed_input_value(std::string_view value, std::string_view type);

// The answer JSON text read into a result (elapsed time left at 0).
ComputeResult read_compute_answer(std::string_view answer_text, const CapabilityInfo& capability,
                                  const ModelLink& link, const velk::Json& typed_inputs);

}  // namespace telmor
