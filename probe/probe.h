// velk-probe: JSON lines in, one compact JSON line out per line. Each source file of this
// folder registers its calls with a static ProbeCall object.
#pragma once

#include <functional>
#include <string>

#include "velk/json.h"
#include "velk/result.h"

namespace velk::probe {

using Handler = std::function<Result<Json>(const Json& request)>;

struct ProbeCall {
  ProbeCall(const char* name, Handler handler);
};

// A number argument: a JSON number, or one of the texts "nan", "inf", "-inf".
Result<double> number_arg(const Json& request, const char* name);
// A double as a JSON number written by float_repr, or the text "nan", "inf" or "-inf".
Json number_json(double x);

}  // namespace velk::probe
