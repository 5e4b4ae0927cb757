#include "ask/vertical_rise.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 6> kRisingWords{"reach", "reaches", "reaching", "rise", "rises", "rising"};
// "reach a height of 5 m", "rise to a maximum height of 5 m": the words between the verb and the value.
constexpr std::array<std::string_view, 9> kHeightFillers{"to", "a", "the", "height", "maximum", "greatest", "of", "up", "its"};
// Situations of another motion, where a stated height is no vertical rise.
constexpr std::array<std::string_view, 9> kOtherMotions{"thrown_up", "oblique_force", "inclined", "projectile", "from_rest",
                                                        "free_fall", "pendulum",      "circular", "spring"};

// "must reach 5.0 m", "rises to a height of 5 m": the value is the height a rising verb reaches.
bool reached_height(const StatedValue& value) {
  bool height = false;
  for (auto word = value.lead.rbegin(); word != value.lead.rend(); ++word) {
    height = height || *word == "height";
    if (listed(kRisingWords, *word)) break;
    if (!listed(kHeightFillers, *word)) return false;
    if (word + 1 == value.lead.rend()) return false;
  }
  // "reach 5.0 m high", "rise 30 m": a height by its word, or by the verb of rising.
  const bool high = std::any_of(value.context.begin(), value.context.end(), [](const ContextWord& w) { return w.word == "high"; });
  const bool risen = !value.lead.empty() && value.lead.back().starts_with("ris");
  return height || high || risen;
}

// "How fast must it be launched?": a speed asked where the words launch the body is the launch speed.
constexpr std::array<std::string_view, 8> kLaunchWords{"launched", "launch", "thrown", "throw", "fired", "shot", "projected", "leave"};

bool asks_launch_speed(const FormulaQuestion& q) {
  if (q.label->role == "initial") return true;
  return q.label->role == "plain" && std::any_of(q.words.begin(), q.words.end(), [](const std::string& w) { return listed(kLaunchWords, w); });
}

}  // namespace

void read_vertical_rise(FormulaQuestion& q) {
  if (!q.label || q.label->kind != "speed" || !asks_launch_speed(q)) return;
  if (std::any_of(kOtherMotions.begin(), kOtherMotions.end(), [&](std::string_view tag) { return q.context_tags.contains(tag); })) return;
  static const Dimension metre = parse_unit("m").value().dimension;
  static const Dimension gravity = parse_unit("m/s^2").value().dimension;
  // The height, and at most the stated g beside it.
  const auto heights = std::count_if(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension == metre; });
  const bool only_gravity_besides = std::all_of(q.values.begin(), q.values.end(), [](const StatedValue& v) {
    return v.dimension == metre || v.dimension == gravity;
  });
  if (heights != 1 || !only_gravity_besides) return;
  const auto height = std::find_if(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension == metre; });
  if (!reached_height(*height)) return;
  q.context_tags.insert("thrown_up");
  if (q.change_context_tags) q.change_context_tags->insert("thrown_up");
}

}  // namespace velk
