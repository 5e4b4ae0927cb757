// A sign asked for in brackets.
#include "ask/asked_sign.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 2> kSignWords{"sign", "signed"};
constexpr std::array<std::string_view, 7> kWaivingWords{"no", "without", "ignore", "ignoring", "magnitude", "size", "unsigned"};

}  // namespace

bool asks_signed_answer(std::span<const QuestionToken> tokens) {
  for (std::size_t open = 0; open < tokens.size(); ++open) {
    if (tokens[open].text != "(") continue;
    // Both flags start afresh at each bracket, so a waiver in one does not cancel another:
    // "(magnitude) ... (signed)" is true.
    bool sign = false;
    bool waived = false;
    std::size_t k = open + 1;
    // An inner "(" ends the scan without an answer, and the outer loop then tries that bracket
    // itself. An unclosed bracket asks nothing.
    for (; k < tokens.size() && tokens[k].text != ")" && tokens[k].text != "("; ++k) {
      sign = sign || listed(kSignWords, tokens[k].lower);
      waived = waived || listed(kWaivingWords, tokens[k].lower);
    }
    if (k < tokens.size() && tokens[k].text == ")" && sign && !waived) return true;
  }
  return false;
}

}  // namespace velk
