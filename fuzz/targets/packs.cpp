// Model pack documents: loading, then one question and one search against what loaded.
#include <optional>
#include <string_view>

#include "fuzz_target.h"
#include "velk/ask.h"
#include "velk/fault.h"
#include "velk/pack.h"
#include "velk/search.h"

namespace {

// A name of a relation's "order" that its "symbols" lacks is a fault of the document, raised
// on purpose; every other input loads or fails with a text.
std::optional<velk::Pack> load(std::string_view document) {
  try {
    velk::Result<velk::Pack> pack = velk::load_pack(document);
    if (!pack) return std::nullopt;
    return std::move(pack).value();
  } catch (const velk::ProgramFault& fault) {
    if (std::string_view(fault.what()) != "no entry found for key") throw;
    return std::nullopt;
  }
}

}  // namespace

CORVEL_FUZZ_TARGET(packs) {
  const std::optional<velk::Pack> pack = load(data);
  if (!pack) return;
  (void)velk::ask(*pack, "What is the force on a 2 kg mass accelerating at 3 m/s^2?");
  (void)velk::search_capabilities(*pack, "force", 5);
}
