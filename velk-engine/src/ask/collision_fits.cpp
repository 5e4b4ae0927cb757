// Collision relations read by the bodies the words tell apart.
#include "ask/collision_fits.h"

#include <algorithm>
#include <string>

#include "velk/ask.h"
#include "velk/pack.h"

namespace velk {
namespace {

bool requires_collision(const Relation& relation) {
  return std::find(relation.requires_tags.begin(), relation.requires_tags.end(), "collision") != relation.requires_tags.end();
}

}  // namespace

void add_collision_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q,
                        std::span<const CapabilityScore> candidates, std::vector<Reading>& readings) {
  // The asked body and the collision tag are both needed, since only then do the words tell whose
  // final motion a relation should give.
  if (!q.asked_body || !q.context_tags.contains("collision") || situation_left_out(pack, q)) return;
  // One complete reading is enough to stop here; incomplete ones do not count.
  if (std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); })) return;
  // The lambda is stricter than the check above: a reading must also leave nothing unused.
  add_low_ranked_readings(pack, index, q, candidates, readings, requires_collision,
                          [](Reading& reading) { return reading.complete() && reading.unused.empty(); });
}

}  // namespace velk
