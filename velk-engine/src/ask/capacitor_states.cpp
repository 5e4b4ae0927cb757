/*
 * Works out from a question's wording whether its capacitor ends fully charged or is discharging,
 * and edits the question in place to say so. The first reader takes a word such as "final" out of
 * the asked set and adds a note; the second adds the "discharging" tag. Both need the word
 * "capacitor", but a source word is required by the first and rules out the second, so at most one
 * of them changes a given question.
 */
#include "ask/capacitor_states.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 5> kFinalChargeWords{"final", "maximum", "eventual", "greatest", "full"};
constexpr std::array<std::string_view, 4> kChargingSources{"battery", "supply", "source", "cell"};
// Under an alternating supply the charge keeps changing, so "ac" rules out a final full charge
// just as a discharge does.
constexpr std::array<std::string_view, 8> kDischargingWords{"discharge",    "discharges", "discharged", "discharging",
                                                          "disconnected", "removed",    "ac",         "alternating"};

// Each word is tried in its normal form and as written, so a listed inflected form still matches
// if normalizing alters it.
bool said_any(const FormulaQuestion& q, std::span<const std::string_view> words) {
  return std::any_of(q.words.begin(), q.words.end(), [&](const std::string& w) {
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
  // The dimension is compared, not the unit, so "5 ms" stops the reading as "5 s" does.
  if (std::any_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension == second; })) return;
  q.asked_set.erase(normalize_word(*end_word));
  q.notes.push_back("A capacitor charged from a source ends fully charged, at the source's voltage.");
}

// Words that tell of a capacitor being charged now, not charged before: "charges", "an empty
// capacitor", "charged through a resistor".
constexpr std::array<std::string_view, 6> kChargingNow{"charging", "charges", "uncharged", "empty", "emf", "generator"};
constexpr std::array<std::string_view, 4> kChargedBy{"through", "by", "from", "via"};

bool charged_now(const FormulaQuestion& q) {
  if (said_any(q, kChargingNow)) return true;
  // Adding to `i` rather than subtracting from the size keeps an empty word list from wrapping
  // round. "charged through" matches; "charged to 10 V" does not, so that capacitor may still
  // count as discharging.
  for (std::size_t i = 0; i + 1 < q.words.size(); ++i) {
    if ((q.words[i] == "charged" || q.words[i] == "charge") && listed(kChargedBy, q.words[i + 1])) return true;
  }
  return false;
}

void read_implied_discharge(FormulaQuestion& q) {
  if (q.context_tags.contains("discharging")) return;
  if (std::find(q.words.begin(), q.words.end(), "capacitor") == q.words.end() || said_any(q, kChargingSources) || charged_now(q)) return;
  static const Dimension volt = parse_unit("V").value().dimension;
  static const Dimension ohm = parse_unit("ohm").value().dimension;
  const auto stated = [&](const Dimension& d) {
    return std::count_if(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return v.dimension == d; });
  };
  static constexpr std::array<std::string_view, 4> kResistances{"resistor", "resistance", "lamp", "bulb"};
  // A voltage must be stated as a value, but the resistance may be only a word: "10 V" with "lamp"
  // is enough.
  if (stated(volt) == 0 || (stated(ohm) == 0 && !said_any(q, kResistances))) return;
  q.context_tags.insert("discharging");
  if (q.change_context_tags) q.change_context_tags->insert("discharging");
}

}  // namespace velk
