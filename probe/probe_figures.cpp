// Probe call of the figures entry:
//   {"call":"figures","request":TEXT} -> the entry's JSON array, over the bundled model.
#include "corvel/lib.h"
#include "probe.h"
#include "velk/figures.h"

namespace velk::probe {
namespace {

Result<Json> figures_call(const Json& request) {
  const Json& text = request["request"];
  if (!text.is_string()) return fail("\"request\" must be a text");
  Result<Json> figures = parse_json(figures_for(corvel::model(), text.as_string()));
  if (!figures) return fail("the figures entry wrote no JSON: " + figures.error());
  return std::move(figures).value();
}

const ProbeCall figures_probe("figures", figures_call);

}  // namespace
}  // namespace velk::probe
