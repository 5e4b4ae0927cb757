// Sign conventions of a direction.
#include "ask/sign_conventions.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 6> kConventionUpWords = {"up", "upward", "upwards", "above", "rising", "ascending"};
constexpr std::array<std::string_view, 6> kConventionDownWords = {"down", "downward", "downwards", "below", "falling", "descending"};
// These count as directions but leave `vertical` and `down_positive` false, as they say nothing
// about up or down.
constexpr std::array<std::string_view, 21> kConventionDirections = {
    "left",    "right",    "north",   "south",  "east",      "west",       "forward",
    "forwards", "backward", "backwards", "motion", "incoming", "outgoing", "rebound",
    "towards",  "away",     "clockwise", "anticlockwise", "counterclockwise", "approach", "travel"};
constexpr std::array<std::string_view, 2> kConventionSigns = {"positive", "negative"};
constexpr std::array<std::string_view, 3> kConventionLinks = {"as", "is", "taken"};

bool is_convention_direction(std::string_view word) { return listed(kConventionUpWords, word) || listed(kConventionDownWords, word) || listed(kConventionDirections, word); }

DirectionConvention direction_convention_at(std::span<const std::string> words, std::size_t first, std::size_t last, std::string_view direction,
                               std::string_view sign) {
  DirectionConvention out;
  // `last` is included, so the phrase runs from the direction to the sign word or the other way
  // round.
  for (std::size_t i = first; i <= last; ++i) out.phrase += (i > first ? " " : "") + words[i];
  const bool up = listed(kConventionUpWords, direction), down = listed(kConventionDownWords, direction);
  out.vertical = up || down;
  // "down positive" and "up negative" are the same convention and give true; "up positive" and
  // "down negative" give false. Other directions give false too, so this value has a meaning only
  // together with `vertical`.
  out.down_positive = (down && sign == "positive") || (up && sign == "negative");
  return out;
}

}  // namespace

std::optional<DirectionConvention> direction_convention(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!listed(kConventionSigns, words[i])) continue;
    // "positive downward"
    if (i + 1 < words.size() && is_convention_direction(words[i + 1])) return direction_convention_at(words, i, i + 1, words[i + 1], words[i]);
    // "up as positive", "downward taken as positive", "direction of motion is negative"
    std::size_t k = i;
    while (k > 0 && i - k < 2 && listed(kConventionLinks, words[k - 1])) --k;
    // In "downward taken as positive" the sign is word 3, k steps back over "as" and "taken" to 1,
    // and word 0 is the direction. Without a link word (k == i) or with nothing before the links
    // (k == 0) this sign word is passed over and the scan goes on.
    if (k == i || k == 0 || !is_convention_direction(words[k - 1])) continue;
    return direction_convention_at(words, k - 1, i, words[k - 1], words[i]);
  }
  return std::nullopt;
}

}  // namespace velk
