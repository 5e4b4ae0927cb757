/*
 * Drops a material word when the very next word is a listed body noun, using one test twice: first
 * to learn whether a copy is needed at all, then to build it.
 */
#include "ask/body_materials.h"

#include <array>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 17> kMaterials = {"plastic",   "glass",     "rubber",  "paper",   "wax",     "quartz",
                                                         "perspex",   "teflon",    "polystyrene", "porcelain", "ceramic", "polythene",
                                                         "paraffin",  "amber",     "ebonite", "acrylic", "nylon"};
// Bodies that carry a charge or move whole.
constexpr std::array<std::string_view, 18> kBodyNouns = {"sphere",  "spheres", "bead",    "beads",    "ball",   "balls",
                                                         "balloon", "balloons", "comb",   "rod",      "rods",   "bob",
                                                         "drop",    "drops",   "droplet", "droplets", "pellet", "ruler"};

// Only direct neighbours count: "plastic sphere" matches at "plastic", but "plastic coated sphere"
// does not. The bounds check must come before words[i + 1] is read, so the last word never
// matches.
bool before_body(std::span<const std::string> words, std::size_t i) {
  return listed(kMaterials, words[i]) && i + 1 < words.size() && listed(kBodyNouns, words[i + 1]);
}

}  // namespace

std::optional<std::vector<std::string>> without_body_materials(std::span<const std::string> words) {
  bool any = false;
  for (std::size_t i = 0; i < words.size() && !any; ++i) any = before_body(words, i);
  if (!any) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Tests the input, not the shortened copy, so "glass plastic sphere" becomes "glass sphere":
    // "glass" stays because "plastic" followed it.
    if (!before_body(words, i)) out.push_back(words[i]);
  }
  return out;
}

}  // namespace velk
