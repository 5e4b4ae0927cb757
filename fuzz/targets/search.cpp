// Capability searches as they are typed, against the program's own model; the first byte also
// picks the limit.
#include "corvel/lib.h"
#include "fuzz_target.h"
#include "velk/search.h"

CORVEL_FUZZ_TARGET(search) {
  const std::size_t limit = data.empty() ? 0 : static_cast<unsigned char>(data[0]) % 41;
  (void)velk::search_capabilities(corvel::model().pack, data, limit);
}
