#include "ask/meter_readings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "ask/words.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 4> kMeterNames{"voltmeter", "ammeter", "multimeter", "meter"};
// Words of the meter's kind, which change nothing it reads: "an AC meter", "a digital multimeter".
constexpr std::array<std::string_view, 7> kMeterQualifiers{"ac", "rms", "digital", "series", "analogue", "analog", "true"};
constexpr std::array<std::string_view, 5> kMeterPeakWords{"peak", "peaks", "amplitude", "maximum", "crest"};

bool names_peak(const StatedValue& v) {
  return std::any_of(v.context.begin(), v.context.end(), [](const ContextWord& c) { return listed(kMeterPeakWords, c.word); });
}

// The kind of the one voltage or current stated as a peak, if there is exactly one.
std::optional<std::string> peak_kind(const FormulaQuestion& q) {
  static const Dimension volt = parse_unit("V").value().dimension;
  static const Dimension ampere = parse_unit("A").value().dimension;
  std::optional<std::string> kind;
  for (const StatedValue& v : q.values) {
    if (v.dimension != volt && v.dimension != ampere) continue;
    if (kind || !names_peak(v)) return std::nullopt;
    kind = v.dimension == volt ? "voltage" : "current";
  }
  return kind;
}

}  // namespace

void read_meter_reading(FormulaQuestion& q) {
  const auto is_meter = [](const std::string& w) {
    const std::string_view word = w.ends_with('s') ? std::string_view(w).substr(0, w.size() - 1) : std::string_view(w);
    return listed(kMeterNames, word);
  };
  auto meter = std::find_if(q.asked_words.begin(), q.asked_words.end(), is_meter);
  // "What reading does an ammeter give?": the meter outside the asked words, which ask its reading.
  if (meter == q.asked_words.end() && std::find(q.asked_words.begin(), q.asked_words.end(), "reading") != q.asked_words.end()) {
    meter = std::find_if(q.words.begin(), q.words.end(), is_meter);
    if (meter == q.words.end()) return;
  } else if (meter == q.asked_words.end()) {
    return;
  }
  if (q.label && (q.label->role != "plain" || (q.label->kind != "voltage" && q.label->kind != "current"))) return;
  const std::optional<std::string> kind = peak_kind(q);
  if (!kind || (q.label && q.label->kind != *kind)) return;
  // A voltmeter reads a voltage and an ammeter a current.
  const std::string_view word = meter->ends_with('s') ? std::string_view(*meter).substr(0, meter->size() - 1) : std::string_view(*meter);
  if ((word == "voltmeter" && *kind != "voltage") || (word == "ammeter" && *kind != "current")) return;
  if (q.label) {
    q.label->role = "rms";
  } else {
    q.label = AskedLabel{*kind, "rms", {*meter}, {}, {}, {}};
  }
  for (const std::string_view w : kMeterQualifiers) q.asked_set.erase(normalize_word(w));
}

}  // namespace velk
