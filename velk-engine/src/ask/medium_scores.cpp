#include "ask/medium_scores.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::string_view kVacuumRole = "wavelength";
constexpr std::string_view kMediumRole = "wavelength_medium";
// Outweighs the words before the value, which may belong to the one stated before it.
constexpr float kMediumScore = 3.0f;

// Words after a value weigh 1.5 (the first) or 0.5; the words before it weigh 1.0 or 0.8.
bool follows(const ContextWord& c) { return c.weight == 1.5f || c.weight == 0.5f; }

constexpr std::array<std::string_view, 3> kVacuumWords = {"vacuum", "air", "space"};
// As the context words normalise them ("glasses" -> "glass").
constexpr std::array<std::string_view, 24> kMediumWords = {
    "water",   "glass",   "liquid",  "oil",     "diamond", "plastic",  "medium", "material",
    "quartz",  "ice",     "alcohol", "benzene", "acrylic", "perspex",  "prism",  "fibre",
    "fiber",   "block",   "crystal", "ethanol", "slab",    "glycerin", "certain", "unknown"};

int named_side(const StatedValue& value) {
  bool vacuum = false, medium = false;
  for (const ContextWord& c : value.context) {
    if (!follows(c)) continue;
    vacuum = vacuum || listed(kVacuumWords, c.word);
    medium = medium || listed(kMediumWords, c.word);
  }
  return vacuum == medium ? 0 : (vacuum ? -1 : 1);
}

}  // namespace

void add_medium_scores(std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  const auto has = [&](std::string_view role) {
    return std::any_of(slots.begin(), slots.end(), [&](const SymbolSpec* s) { return s->kind == "length" && s->role == role; });
  };
  if (!has(kVacuumRole) || !has(kMediumRole)) return;
  for (std::size_t r = 0; r < values.size() && r < table.size(); ++r) {
    const int side = named_side(values[r]);
    if (side == 0) continue;
    const std::string_view role = side < 0 ? kVacuumRole : kMediumRole;
    for (std::size_t c = 0; c < slots.size() && c < table[r].size(); ++c) {
      if (slots[c]->kind == "length" && slots[c]->role == role) table[r][c] += kMediumScore;
    }
  }
}

}  // namespace velk
