// Words that give a symbol the sign of the model's convention: "a diverging lens" has a negative
// focal length, "a virtual image" a negative image distance. The pack lists them as a family's
// own wording with the symbol they sign.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/question_values.h"
#include "velk/json.h"

namespace velk {

struct Relation;
struct SymbolSpec;

// What one relation makes of the sign words of a question.
struct SignWording {
  std::vector<std::string> read;   // the doubts of the words it reads
  std::vector<std::string> notes;  // a stated size that took the word's sign, told with the answer
  std::optional<std::string> negative_answer;  // the word that says the asked symbol is negative
};

// `placed` holds the values placed on `slots` (none where nothing is); `stated` says which of them
// the question states. A stated size of a signed symbol takes the minus sign here.
SignWording read_sign_words(const Json& terms, const Relation& relation, std::span<const std::string> words,
                            std::span<const std::string> doubts, std::span<const SymbolSpec* const> slots,
                            std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                            const SymbolSpec& target);

}  // namespace velk
