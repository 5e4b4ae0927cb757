// The pack a probe request works on.
#pragma once

#include "velk/json.h"
#include "velk/pack.h"
#include "velk/result.h"

namespace velk::probe {

// The request's "pack_file" (a path) or "pack" member (a document text), each loaded once;
// without either the compiled-in pack. Load failures and program faults come back as failures.
Result<const Pack*> probe_pack(const Json& request);

}  // namespace velk::probe
