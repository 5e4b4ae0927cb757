/*
 * Rewrites number tokens with a glued-on prefix letter into an ordinary value and unit, so "2k2
 * resistor" becomes 2.2 and "kohm". The code word is split into its letter and its trailing
 * digits, the noun after it picks the table that gives the unit, and the number and unit tokens
 * are then overwritten in place. The token count never changes, and a pattern that does not fit
 * leaves its tokens as they were.
 */
#include "ask/component_codes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ask/words.h"
#include "velk/decimal.h"

namespace velk {
namespace {

// The prefix letters of a resistor's and of a capacitor's code, with the unit each gives.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kResistorCodes{
    {{"k", "kohm"}, {"K", "kohm"}, {"M", "Mohm"}, {"R", "ohm"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCapacitorCodes{
    {{"u", "uF"}, {"µ", "uF"}, {"n", "nF"}, {"p", "pF"}}};

template <std::size_t N>
const std::string_view* unit_of(const std::array<std::pair<std::string_view, std::string_view>, N>& codes, std::string_view letter) {
  for (const auto& [code, unit] : codes) {
    // The match is case-sensitive: "M" is a resistor code, "m" is none. The pointer returned goes
    // into a static table, so it outlives the call.
    if (code == letter) return &unit;
  }
  return nullptr;
}

// "2k2" is 2.2 k: the digits after the letter are the decimals. Empty where none follow it.
std::string_view code_decimals(std::string_view code) {
  // "µ" takes more than one byte in UTF-8, so its length is measured; the std::min below keeps
  // substr from throwing on an empty word.
  const std::size_t letter = code.starts_with("µ") ? std::string_view("µ").size() : 1;
  const std::string_view digits = code.substr(std::min(letter, code.size()));
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ? digits : std::string_view();
}

std::string_view code_letter(std::string_view code) {
  // With a non-digit after the letter there are no decimals, so the whole word comes back: "kg"
  // stays "kg" and matches no code.
  return code.substr(0, code.size() - code_decimals(code).size());
}

}  // namespace

std::vector<QuestionToken> with_component_codes(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    QuestionToken& letter = tokens[i + 1];
    // A space before the letter rules the code out: "1 k resistor" is left alone.
    if (letter.kind != TokenKind::Word || letter.after_space) continue;
    const std::string noun = normalize_word(tokens[i + 2].lower);
    const std::string_view code = code_letter(letter.text);
    const std::string_view* unit = noun == "resistor"    ? unit_of(kResistorCodes, code)
                                   : noun == "capacitor" ? unit_of(kCapacitorCodes, code)
                                                         : nullptr;
    if (unit == nullptr) continue;
    if (const std::string_view decimals = code_decimals(letter.text); !decimals.empty()) {
      // Only a whole number takes decimals from its code.
      QuestionToken& number = tokens[i];
      // Skipping here, before anything is written, leaves the letter token untouched too.
      if (number.text.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::optional<double> x = parse_decimal(number.text + "." + std::string(decimals));
      if (!x) continue;
      number.value = *x;
      number.text = number.lower = number.text + "." + std::string(decimals);
    }
    letter.text = std::string(*unit);
    letter.lower = letter.text;
    for (char& c : letter.lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return tokens;
}

}  // namespace velk
