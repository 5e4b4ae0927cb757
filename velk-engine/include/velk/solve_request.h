// The JSON solve entry: a request text {"key", "inputs", "target"} to the answer's JSON text.
// It leaves the calling thread's reference solve set for the request, so that the figures of
// the same computation, asked for on the same thread, start from it instead of solving again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velk/answer.h"
#include "velk/json.h"

namespace velk {

struct Model;

// The last solved request of a thread.
struct ReferenceSolve {
  std::string key;  // figure_request_key of the request
  AnswerRecord answer;
  std::uint64_t steps = 0;  // the solver steps that solve took
};

// This thread's reference solve; emptied by a request that is not solved.
std::optional<ReferenceSolve>& reference_solve_cache();

// The compact JSON text of {"key", "inputs", "target"} taken from a request object.
std::string figure_request_key(const Json& request);

// Never fails: an unreadable request is "UNRECOGNIZED_FORMAT", every other refusal the solver's.
std::string solve_request_text(const Model& model, std::string_view request);

}  // namespace velk
