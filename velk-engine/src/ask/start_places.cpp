/*
 * Marks a question as starting from rest when its words have a body start at a place. Four words
 * in a row decide it: a start verb, a link, a determiner and a word that names no moment, speed or
 * state. The phrase index, the implied state and the tag are then added together, and a tag
 * already present ends the work at once, so nothing is added twice.
 */
#include "ask/start_places.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/phrase_list.h"
#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 4> kStartVerbs = {"starting", "starts", "started", "start"};
constexpr std::array<std::string_view, 2> kStartLinks = {"at", "from"};
constexpr std::array<std::string_view, 5> kDeterminers = {"the", "a", "its", "his", "her"};
// What a start is at that is no place: a moment, a speed or a state.
constexpr std::array<std::string_view, 12> kNoPlaces = {"same",  "time", "moment",  "instant", "speed",       "velocity",
                                                       "rate",  "value", "initial", "height", "temperature", "pace"};

bool start_at_place(std::span<const std::string> words, std::size_t i) {
  if (i + 3 >= words.size() || !listed(kStartVerbs, words[i]) || !listed(kStartLinks, words[i + 1])) return false;
  if (!listed(kDeterminers, words[i + 2])) return false;
  // "starts from the top" passes, while "starting at the same time" stops here at "same".
  return !listed(kNoPlaces, words[i + 3]);
}

}  // namespace

void read_start_at_place(const JsonArray& implied, bool (*reached)(const StatedValue&), FormulaQuestion& q) {
  if (q.context_tags.contains("from_rest")) return;
  static const Dimension speed = parse_unit("m/s").value().dimension;
  // One stated speed that the callback does not accept is enough to rule out rest.
  if (std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return v.dimension == speed && !reached(v); })) return;
  bool found = false;
  for (std::size_t i = 0; i < q.words.size() && !found; ++i) found = start_at_place(q.words, i);
  if (!found) return;
  for (std::uint32_t k = 0; k < implied.size(); ++k) {
    if (member_text(implied[k], "phrase") != "from rest") continue;
    // Inserting at the upper bound keeps the indices ascending, which the search relies on: 2 put
    // into 0, 5 gives 0, 2, 5.
    q.implied_phrases.insert(std::upper_bound(q.implied_phrases.begin(), q.implied_phrases.end(), k), k);
    q.implied_states.emplace_back(member_text(implied[k], "kind"), member_text(implied[k], "role"));
    q.context_tags.insert("from_rest");
    if (q.change_context_tags) q.change_context_tags->insert("from_rest");
    return;
  }
}

}  // namespace velk
