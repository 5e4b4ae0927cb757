// Two checks of a whole question that keep a reading from being answered as if all were well: a
// stated value whose own words name a quantity of another dimension ("a mass of 4 m/s"), and a
// question that asks for more than one quantity ("its final velocity and displacement").
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.h"

namespace velk {

struct Pack;
struct PhraseLabel;

// The label phrase that names a run of words of the question, and where the run ends.
struct LabelAt {
  std::string phrase;
  const PhraseLabel* label = nullptr;
  std::size_t start = 0;
  std::size_t end = 0;  // one past the run's last token
};

// The longest label (at most 5 words) that starts at the token, or none.
std::optional<LabelAt> label_starting_at(const Pack& pack, std::span<const QuestionToken> tokens, std::size_t start);

// "the wording states a {label} of {value}, but {unit} is not a unit of {kind}" for the first
// stated value named as a quantity of another dimension: "a mass of 4 m/s", "with mass 4 m/s",
// "mass = 4 m/s". A value that measures a substance ("0.5 m^3 of water") is not named by the
// words before it; none when every named value fits its name.
std::optional<std::string> misnamed_value_doubt(const Pack& pack, std::span<const QuestionToken> tokens);

// The label phrases that the asking part names besides the asked kind: each one written right
// after "and" or a clause-opening question word ("and displacement", "and how far"), of a kind
// (or role) other than the asked one, in question order, each once.
std::vector<std::string> other_asked_phrases(const Pack& pack, std::span<const QuestionToken> tokens,
                                             std::string_view asked_kind, std::string_view asked_role);

// Whether `words` occur in a row in the question without a value after them ("the total pressure
// on the diver", not "a total pressure of 3 atm").
bool unstated_phrase_occurs(std::span<const QuestionToken> tokens, std::span<const std::string> words);

// "the question also asks for '{}', which this reading does not give" with the phrases
// joined by "' and '".
std::string other_asked_doubt(std::span<const std::string> phrases);

// The first of the pack's slowing phrases ("decelerat", "brakes at") that the question words
// hold; a one-word phrase of six letters or more also stands for the words it begins.
std::optional<std::string> slowing_phrase(const Pack& pack, std::span<const std::string> words);

// The first verb of slowing down that the question words hold beside those phrases ("slows",
// "braked", "retarding"): with one rate stated, that rate slows the body as theirs do.
std::optional<std::string> slowing_verb(std::span<const std::string> words);

}  // namespace velk
