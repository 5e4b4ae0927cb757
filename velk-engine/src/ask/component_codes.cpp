#include "ask/component_codes.h"

#include <array>
#include <string_view>
#include <utility>

#include "ask/words.h"

namespace velk {
namespace {

// The prefix letters of a resistor's and of a capacitor's code, with the unit each gives.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kResistorCodes{{{"k", "kohm"}, {"K", "kohm"}, {"M", "Mohm"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCapacitorCodes{
    {{"u", "uF"}, {"µ", "uF"}, {"n", "nF"}, {"p", "pF"}}};

template <std::size_t N>
const std::string_view* unit_of(const std::array<std::pair<std::string_view, std::string_view>, N>& codes, std::string_view letter) {
  for (const auto& [code, unit] : codes) {
    if (code == letter) return &unit;
  }
  return nullptr;
}

}  // namespace

std::vector<QuestionToken> with_component_codes(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    QuestionToken& letter = tokens[i + 1];
    if (tokens[i].kind != TokenKind::Number || letter.kind != TokenKind::Word || letter.after_space) continue;
    const std::string noun = normalize_word(tokens[i + 2].lower);
    const std::string_view* unit = noun == "resistor"    ? unit_of(kResistorCodes, letter.text)
                                   : noun == "capacitor" ? unit_of(kCapacitorCodes, letter.text)
                                                         : nullptr;
    if (unit == nullptr) continue;
    letter.text = std::string(*unit);
    letter.lower = letter.text;
    for (char& c : letter.lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return tokens;
}

}  // namespace velk
