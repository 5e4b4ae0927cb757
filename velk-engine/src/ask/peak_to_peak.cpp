#include "ask/peak_to_peak.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/num.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 4> kPeakToPeakWords{"peak-to-peak", "p-p", "pk-pk", "peak-peak"};
// "a peak-to-peak voltage of 10 V": how many tokens after the phrase its number may stand.
constexpr std::size_t kNumberReach = 6;

bool word_is(std::span<const QuestionToken> tokens, std::size_t i, std::string_view lower) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == lower;
}

// The end of the phrase that starts at `i`, if one does.
std::optional<std::size_t> phrase_end(std::span<const QuestionToken> tokens, std::size_t i) {
  if (tokens[i].kind == TokenKind::Word && listed(kPeakToPeakWords, tokens[i].lower)) return i + 1;
  if (word_is(tokens, i, "peak") && word_is(tokens, i + 1, "to") && word_is(tokens, i + 2, "peak")) return i + 3;
  return std::nullopt;
}

bool alternating_unit(std::span<const QuestionToken> tokens, std::size_t number, std::size_t& unit_end) {
  static const Dimension volt = parse_unit("V").value().dimension;
  static const Dimension ampere = parse_unit("A").value().dimension;
  const std::optional<StatedUnit> unit = unit_words(tokens, number);
  if (!unit || unit->token_count == 0 || (unit->unit.dimension != volt && unit->unit.dimension != ampere)) return false;
  unit_end = number + 1 + unit->token_count;
  return true;
}

// The number the phrase at [start, end) names: right before it with its unit ("20 V peak-to-peak"),
// or the first one after it ("peak-to-peak voltage of 10 V").
std::optional<std::size_t> named_number(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end) {
  for (std::size_t n = start >= 4 ? start - 4 : 0; n < start; ++n) {
    std::size_t unit_end = 0;
    if (tokens[n].kind == TokenKind::Number && alternating_unit(tokens, n, unit_end) && unit_end == start) return n;
  }
  for (std::size_t n = end; n < tokens.size() && n <= end + kNumberReach; ++n) {
    if (tokens[n].kind == TokenKind::Symbol && (tokens[n].text == "." || tokens[n].text == "?")) return std::nullopt;
    if (tokens[n].kind != TokenKind::Number) continue;
    std::size_t unit_end = 0;
    return alternating_unit(tokens, n, unit_end) ? std::optional<std::size_t>(n) : std::nullopt;
  }
  return std::nullopt;
}

void halve(QuestionToken& number) {
  number.value /= 2.0;
  number.text = number.lower = float_repr(number.value);
}

}  // namespace

std::vector<QuestionToken> with_peaks_from_peak_to_peak(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Every phrase starts with "p", "v" or "a": most words are passed at their first letter.
    const std::string& w = tokens[i].lower;
    if (tokens[i].kind != TokenKind::Word || w.empty() || (w.front() != 'p' && w.front() != 'v' && w.front() != 'a')) continue;
    // "20 Vpp": the unit with the phrase's letters.
    if (i > 0 && tokens[i - 1].kind == TokenKind::Number && tokens[i].kind == TokenKind::Word &&
        (tokens[i].lower == "vpp" || tokens[i].lower == "app")) {
      halve(tokens[i - 1]);
      const bool volts = tokens[i].lower == "vpp";
      tokens[i].text = tokens[i].lower = "peak";
      QuestionToken unit = tokens[i];
      unit.text = volts ? "V" : "A";
      unit.lower = volts ? "v" : "a";
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), unit);
      ++i;
      continue;
    }
    const std::optional<std::size_t> end = phrase_end(tokens, i);
    if (!end) continue;
    const std::optional<std::size_t> n = named_number(tokens, i, *end);
    if (!n) continue;
    halve(tokens[*n]);
    tokens[i].text = tokens[i].lower = "peak";
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1), tokens.begin() + static_cast<std::ptrdiff_t>(*end));
  }
  return tokens;
}

}  // namespace velk
