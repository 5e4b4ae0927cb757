// Words that give a symbol the sign of the model's convention: "a diverging lens" has a negative
// focal length, "a virtual image" a negative image distance. The pack lists them as a family's
// own wording with the symbol they sign.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/question_values.h"
#include "ask/wording.h"
#include "velk/json.h"

namespace velk {

// The wording that says which way of a vertical motion is positive.
inline constexpr std::array<std::string_view, 4> kUpPositive = {"upward as positive", "upwards as positive", "up as positive",
                                                                "up is positive"};
inline constexpr std::array<std::string_view, 4> kDownPositive = {"downward as positive", "downwards as positive",
                                                                  "down as positive", "down is positive"};

struct Relation;
struct SymbolSpec;

// Whether the gravity on a body thrown up (tag "thrown_up") or falling freely ("free_fall") is
// negative: against a throw upwards unless downward is taken as positive, along a fall unless
// upward is. None for other motions, or where the words take both ways as positive.
std::optional<bool> vertical_gravity_negative(const WordSet& tags, std::span<const std::string> words);

// What one relation makes of the sign words of a question.
struct SignWording {
  std::vector<std::string> read;   // the doubts of the words it reads
  std::vector<std::string> notes;  // a stated size that took the word's sign, told with the answer
  std::optional<std::string> negative_answer;  // the word that says the asked symbol is negative
  std::vector<std::string> doubts;  // signs the words leave unread
  bool upward_positive = false;     // a body thrown up takes -g: a speed it reaches may be negative
};

// "thrown straight up at 20 m/s ... g = 9.8 m/s^2": with upward taken as positive, the gravity that
// slows a body thrown up is negative. A stated gravity placed on a signed acceleration takes the
// minus sign; with downward taken as positive the stated speeds' signs are unread (a doubt).
void read_upward_throw(const WordSet& tags, std::span<const std::string> words, std::span<const SymbolSpec* const> slots,
                       std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                       SignWording& out);

// "cools by 30 K": a situation of the pack's "sign_tags" that the relation excludes, which makes a
// stated change of its kind negative. Whether the relation reads it so: its asked symbol is not of
// that kind and one of its symbols of the kind may be negative.
const Json* sign_tag(const Json& terms, std::string_view tag, const Relation& relation, const SymbolSpec& target);

// The stated change of the excluded situations' kinds takes its minus sign, unless the asked words
// name its size ("how much does it shrink").
void read_sign_tags(const Json& terms, const WordSet& tags, const Relation& relation, std::span<const std::string> words,
                    std::span<const std::string> asked_words,
                    std::span<const SymbolSpec* const> slots, std::span<const StatedValue* const> stated,
                    std::vector<std::optional<std::string>>& placed, SignWording& out);

// `placed` holds the values placed on `slots` (none where nothing is); `stated` says which of them
// the question states. A stated size of a signed symbol takes the minus sign here.
SignWording read_sign_words(const Json& terms, const Relation& relation, std::span<const std::string> words,
                            std::span<const std::string> doubts, std::span<const SymbolSpec* const> slots,
                            std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                            const SymbolSpec& target);

}  // namespace velk
