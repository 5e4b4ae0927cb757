/*
 * Drops a word such as "final" from the set of asked words when a question about a capacitor's
 * charge or energy means the fully charged state. The label must have been read before. The words
 * must then name a capacitor and a source, none may tell of discharging or an alternating supply,
 * and no stated value may be a time; if a test fails, the question is left untouched.
 */
#include "ask/final_charge.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 5> kFinalChargeWords{"final", "maximum", "eventual", "greatest", "full"};
constexpr std::array<std::string_view, 4> kChargingSources{"battery", "supply", "source", "cell"};
constexpr std::array<std::string_view, 8> kDischargingWords{"discharge",    "discharges", "discharged", "discharging",
                                                          "disconnected", "removed",    "ac",         "alternating"};

bool said_any(const FormulaQuestion& q, std::span<const std::string_view> words) {
  return std::any_of(q.words.begin(), q.words.end(), [&](const std::string& w) {
    // Tried normalised and as written, since the lists hold inflected forms that normalising may
    // change.
    return std::find(words.begin(), words.end(), normalize_word(w)) != words.end() ||
           std::find(words.begin(), words.end(), w) != words.end();
  });
}

}  // namespace

void read_final_charge(FormulaQuestion& q) {
  if (!q.label || (q.label->kind != "charge" && q.label->kind != "energy")) return;
  const auto end_word = std::find_if(q.asked_words.begin(), q.asked_words.end(), [](const std::string& w) { return listed(kFinalChargeWords, w); });
  if (end_word == q.asked_words.end()) return;
  if (std::find(q.words.begin(), q.words.end(), "capacitor") == q.words.end() || !said_any(q, kChargingSources) || said_any(q, kDischargingWords)) {
    return;
  }
  static const Dimension second = parse_unit("s").value().dimension;
  if (std::any_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension == second; })) return;
  // Only the set loses the word; asked_words still holds it for later readers.
  q.asked_set.erase(normalize_word(*end_word));
  q.notes.push_back("A capacitor charged from a source ends fully charged, at the source's voltage.");
}

}  // namespace velk
