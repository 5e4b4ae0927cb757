// The pack a probe request works on.
#pragma once

#include "json.h"
#include "pack.h"
#include "result.h"

namespace velk::probe {

// The request's "pack" member, a document text, loaded once per distinct text; without one the
// compiled-in pack. Load failures and program faults come back as failures.
Result<const Pack*> probe_pack(const Json& request);

}  // namespace velk::probe
