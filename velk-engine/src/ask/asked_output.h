// The output of a procedure that a question asks for, decided from its wording.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ask/tokens.h"

namespace velk {

struct Procedure;

// Nouns that name a collection of values rather than a quantity; they say nothing about which
// output is asked for.
extern const std::array<std::string_view, 26> data_set_nouns;
bool is_data_set_noun(std::string_view word);

// The symbol of the one output the question asks for, from all its tokens; none when the wording
// does not single one out.
std::optional<std::string> find_asked_output(const Procedure& procedure, std::span<const QuestionToken> tokens);

}  // namespace velk
