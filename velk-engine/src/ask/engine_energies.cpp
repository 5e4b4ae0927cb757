#include "ask/engine_energies.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::string_view kWorkRole = "work";
constexpr std::string_view kHotRole = "heat_hot";
constexpr std::string_view kColdRole = "heat_cold";

// Verbs as the context words normalise them ("does" -> "doe", "takes" -> "take").
constexpr std::array<std::string_view, 10> kWorkVerbs = {"doe", "do", "did", "done", "perform",
                                                         "performed", "produce", "produced", "outputs", "output"};
constexpr std::array<std::string_view, 14> kIntakeVerbs = {"take",    "took",     "taken",    "absorb",  "absorbed",
                                                           "receive", "received", "draw",     "drew",    "drawn",
                                                           "intake",  "get",      "gets",     "obtained"};
constexpr std::array<std::string_view, 20> kOutletVerbs = {"reject",    "rejected",  "expel",    "expelled", "exhaust",
                                                           "exhausted", "dump",      "dumped",   "discard",  "discarded",
                                                           "release",   "released",  "lose",     "lost",     "waste",
                                                           "wasted",    "emit",      "emitted",  "vent",     "vented"};
// What a refrigerator does with the heat of its inside, and a heat pump with the warm room's.
constexpr std::array<std::string_view, 6> kRemovalVerbs = {"remove", "removed", "extract", "extracted", "pull", "pulled"};
constexpr std::array<std::string_view, 10> kDeliveryVerbs = {"deliver", "delivered", "supply",  "supplied", "supplie",
                                                             "provide", "provided",  "give",    "gave",     "given"};
// The work a refrigerator or a heat pump runs on.
constexpr std::array<std::string_view, 8> kDriveWords = {"electricity", "electrical", "electric", "consume",
                                                         "consumed",    "use",        "used",     "uses"};

// Devices that run the other way: what they take in is the cold side's heat.
constexpr std::array<std::string_view, 2> kReversedDevices = {"refrigerator", "heat_pump"};

bool has_energy(const Relation& relation, std::string_view role) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) { return s.kind == "energy" && s.role == role; });
}

bool excludes(const Relation& relation, std::string_view tag) {
  return std::find(relation.excludes.begin(), relation.excludes.end(), tag) != relation.excludes.end();
}

enum class Device { engine, refrigerator, heat_pump };

// The device whose energies the relation balances: a refrigerator's and a heat pump's relations
// exclude engines and take the work with the cold or the hot side's heat; an engine's takes work
// and the hot side's heat and excludes refrigerators.
std::optional<Device> device_of(const Relation& relation) {
  if (!has_energy(relation, kWorkRole)) return std::nullopt;
  if (!excludes(relation, "engine")) {
    return has_energy(relation, kHotRole) && excludes(relation, "refrigerator") ? std::optional{Device::engine} : std::nullopt;
  }
  if (has_energy(relation, kColdRole) && !has_energy(relation, kHotRole)) return Device::refrigerator;
  if (has_energy(relation, kHotRole) && !has_energy(relation, kColdRole)) return Device::heat_pump;
  return std::nullopt;
}

bool reversed_device(const FormulaQuestion& q) {
  return std::any_of(kReversedDevices.begin(), kReversedDevices.end(), [&](std::string_view tag) { return q.context_tags.contains(tag); });
}

template <std::size_t N>
bool context_lists(const StatedValue& value, const std::array<std::string_view, N>& words) {
  return std::any_of(value.context.begin(), value.context.end(), [&](const ContextWord& c) { return listed(words, c.word); });
}

// The one role the value's verbs name for the device, else none.
std::optional<std::string_view> verb_role(const StatedValue& value, Device device) {
  bool work = false, hot = false, cold = false;
  switch (device) {
    case Device::engine:
      work = context_lists(value, kWorkVerbs);
      hot = context_lists(value, kIntakeVerbs);
      cold = context_lists(value, kOutletVerbs);
      break;
    case Device::refrigerator:
      work = context_lists(value, kDriveWords);
      cold = context_lists(value, kIntakeVerbs) || context_lists(value, kRemovalVerbs);
      break;
    case Device::heat_pump:
      work = context_lists(value, kDriveWords);
      hot = context_lists(value, kDeliveryVerbs);
      break;
  }
  if (work + hot + cold != 1) return std::nullopt;
  if (work) return kWorkRole;
  return hot ? kHotRole : kColdRole;
}

// Words after the asked heat that name the side it flows to or from.
constexpr std::array<std::string_view, 3> kColdSideWords = {"cold", "colder", "sink"};
constexpr std::array<std::string_view, 3> kHotSideWords = {"hot", "hotter", "source"};
// The sides named as such: "cold water" is no reservoir.
constexpr std::array<std::string_view, 5> kSideNouns = {"reservoir", "reservoirs", "side", "sink", "source"};
// Of an engine only: where its waste heat goes and where its heat comes from.
constexpr std::array<std::string_view, 5> kEngineOutlets = {"condenser", "surroundings", "environment", "atmosphere", "exhaust"};
constexpr std::array<std::string_view, 5> kEngineInlets = {"boiler", "furnace", "firebox", "flame", "fuel"};
// The heat's own name in the asked phrase.
constexpr std::array<std::string_view, 2> kHeatWords = {"heat", "energy"};

}  // namespace

void add_engine_verb_scores(const Relation& relation, const FormulaQuestion& q, std::span<const StatedValue> values,
                            std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  const std::optional<Device> device = device_of(relation);
  if (!device || reversed_device(q) != (*device != Device::engine)) return;
  for (std::size_t r = 0; r < values.size() && r < table.size(); ++r) {
    const std::optional<std::string_view> role = verb_role(values[r], *device);
    if (!role) continue;
    for (std::size_t c = 0; c < slots.size() && c < table[r].size(); ++c) {
      if (slots[c]->kind == "energy" && slots[c]->role == *role) table[r][c] += 1.0f;
    }
  }
}

void read_reservoir_side_label(const Pack& pack, std::span<const QuestionToken> clause, FormulaQuestion& q) {
  if (!q.label || q.label->kind != "energy" || q.label->role != "plain" || reversed_device(q)) return;
  const auto heat = std::find_if(clause.begin(), clause.end(), [](const QuestionToken& t) { return listed(kHeatWords, t.lower); });
  if (heat == clause.end()) return;
  const bool engine = q.context_tags.contains("engine");
  const bool sided = std::any_of(heat + 1, clause.end(), [](const QuestionToken& t) { return listed(kSideNouns, t.lower); });
  if (!engine && !sided) return;
  bool cold = false, hot = false;
  for (auto t = heat + 1; t != clause.end(); ++t) {
    cold = cold || listed(kColdSideWords, t->lower) || (engine && listed(kEngineOutlets, t->lower));
    hot = hot || listed(kHotSideWords, t->lower) || (engine && listed(kEngineInlets, t->lower));
  }
  if (cold == hot) return;
  // Only where a relation of the model holds that heat.
  const std::string_view role = cold ? kColdRole : kHotRole;
  const bool held = std::any_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& r) { return has_energy(r, role); });
  if (held) q.label->role = std::string(role);
}

}  // namespace velk
