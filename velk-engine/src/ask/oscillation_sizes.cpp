#include "ask/oscillation_sizes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>

#include "ask/question_values.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::string_view kOscillationFamily = "oscillations";

// Words that name a value as the size of the swing.
constexpr std::array<std::string_view, 2> kAmplitudeWords = {"amplitude", "amplitudes"};
// "natural length", "unstretched length": the spring before it is loaded.
constexpr std::array<std::string_view, 1> kLengthWords = {"length"};
constexpr std::array<std::string_view, 5> kUnloadedWords = {"natural", "unstretched", "relaxed", "unloaded", "unextended"};
// "pulled down 4 cm and released", "stretched 3 cm and let go": the start of the swing.
constexpr std::array<std::string_view, 12> kDisplacingWords = {"pulled",    "pull",      "displaced", "displace",
                                                               "drawn",     "pushed",    "moved",     "raised",
                                                               "stretched", "compressed", "extended", "lifted"};
constexpr std::array<std::string_view, 2> kReleaseWords = {"released", "release"};

// "released", "let go", "let it go".
bool released(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (listed(kReleaseWords, words[i])) return true;
    if (words[i] != "let") continue;
    if (i + 1 < words.size() && words[i + 1] == "go") return true;
    if (i + 2 < words.size() && words[i + 2] == "go") return true;
  }
  return false;
}

// A pendulum's period holds for small swings only: an angle up to 15°, an arc up to a quarter of
// its length.
constexpr double kSmallSwingRadians = 15.0 * std::numbers::pi / 180.0;
constexpr double kSmallSwingShare = 0.25;

bool swings_under_gravity(const Relation& relation) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [](const SymbolSpec& s) { return s.role == "gravity"; });
}

// "the drum is 0.6 m wide": a size of the oscillating thing itself.
constexpr std::array<std::string_view, 7> kObjectSizeWords = {"wide", "width", "diameter", "across", "tall", "thick", "radius"};

// Every length the relation takes is an amplitude (a driven oscillator's), or it takes none (a
// period of a spring). A speed with an amplitude may be a turning thing's edge ("a CD 12 cm across").
bool lengths_only_amplitudes(const Relation& relation) {
  return std::all_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
    return s.kind != "speed" && (s.kind != "length" || s.role == "amplitude");
  });
}

bool takes_amplitude(const Relation& relation) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [](const SymbolSpec& s) { return s.role == "amplitude"; });
}

template <std::size_t N>
bool context_lists(const StatedValue& value, const std::array<std::string_view, N>& words) {
  return std::any_of(value.context.begin(), value.context.end(), [&](const ContextWord& c) { return listed(words, c.word); });
}

bool of_kind(const Pack& pack, const StatedValue& value, const char* kind) {
  const QuantityKind* k = pack.kind(kind);
  return k != nullptr && value.dimension == k->dim;
}

// A pendulum's swing is small: an angle within the bound, an arc within its share of every other
// length stated (one of which is the pendulum's).
bool small_swing(const Pack& pack, const StatedValue& size, const std::vector<StatedValue>& values) {
  const std::optional<double> si = stated_si(size);
  if (!si) return false;
  if (of_kind(pack, size, "angle")) return std::fabs(*si) <= kSmallSwingRadians;
  bool other = false;
  for (const StatedValue& v : values) {
    if (&v == &size || !of_kind(pack, v, "length")) continue;
    const std::optional<double> length = stated_si(v);
    if (!length || std::fabs(*si) > kSmallSwingShare * std::fabs(*length)) return false;
    other = true;
  }
  return other;
}

bool names_swing_size(const StatedValue& value, bool released) {
  if (context_lists(value, kAmplitudeWords)) return true;
  if (context_lists(value, kLengthWords) && context_lists(value, kUnloadedWords)) return true;
  return released && context_lists(value, kDisplacingWords);
}

// "how big", "how large": a size asked.
constexpr std::array<std::string_view, 3> kSizeAdjectives = {"big", "large", "great"};
constexpr std::array<std::string_view, 6> kSwingNouns = {"oscillations", "oscillation", "vibrations", "vibration", "swings", "swing"};

}  // namespace

void read_swing_size_label(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (q.label) return;
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].lower != "how" || !listed(kSizeAdjectives, tokens[i + 1].lower)) continue;
    for (std::size_t k = i + 2; k < tokens.size() && tokens[k].text != "?" && tokens[k].text != "."; ++k) {
      if (tokens[k].kind != TokenKind::Word || !listed(kSwingNouns, tokens[k].lower)) continue;
      q.label = AskedLabel{"length", "amplitude", {tokens[k].lower}, {}, {}, {}};
      return;
    }
  }
}

std::vector<std::string> oscillation_sizes(const Pack& pack, const Relation& relation, const FormulaQuestion& q) {
  std::vector<std::string> out;
  if (relation.family != kOscillationFamily) return out;
  if (lengths_only_amplitudes(relation)) {
    for (const StatedValue& v : q.values) {
      if (of_kind(pack, v, "length") && context_lists(v, kObjectSizeWords)) out.push_back(v.text);
    }
  }
  // "natural length 15 cm" of a driven oscillator: the spring unloaded is not the swing's size.
  if (takes_amplitude(relation)) {
    for (const StatedValue& v : q.values) {
      if (of_kind(pack, v, "length") && context_lists(v, kLengthWords) && context_lists(v, kUnloadedWords)) out.push_back(v.text);
    }
    return out;
  }
  const bool let_go = released(q.words);
  const bool pendulum = swings_under_gravity(relation);
  for (const StatedValue& v : q.values) {
    if (std::find(out.begin(), out.end(), v.text) != out.end()) continue;
    if (!(of_kind(pack, v, "length") || of_kind(pack, v, "angle")) || !names_swing_size(v, let_go)) continue;
    if (pendulum && !small_swing(pack, v, q.values)) continue;
    out.push_back(v.text);
  }
  return out;
}

}  // namespace velk
