// Question and decision verbs: the clause of a question that asks, the words that name what it
// asks for, and a pack phrase as the word list question words are compared with.
//
// `question_verb` itself is declared in ask/readings.h: from the last question verb to the first
// ".", "?", "!" or ";" after it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/readings.h"
#include "ask/tokens.h"

namespace velk {

extern const std::array<std::string_view, 14> question_verbs;
extern const std::array<std::string_view, 50> decision_openings;

bool is_question_verb(std::string_view word);
// "does", "can", "should", ...: a verb that stands before the subject of a question's clause.
bool is_auxiliary_verb(std::string_view word);
// "it", "they", "he", "she", "we", "you".
bool is_subject_pronoun(std::string_view word);

// The head words of the value phrase after the question verb; with no question verb, from the
// first token unless the question opens with a decision word ("is", "check", ...): then empty.
std::vector<std::string> decision_verb(std::span<const QuestionToken> tokens);

// The question words of a pack phrase, with "-" and "_" read as blanks.
std::vector<std::string> phrase_words(std::string_view text);

// The words (not empty) stand as a run of consecutive words of the list.
bool words_occur(std::span<const std::string> phrase, std::span<const std::string> words);
// The phrase's words occur in the list.
bool phrase_occurs(std::string_view phrase, std::span<const std::string> words);
// False only where the phrase's words cannot occur in the list, found without reading them: a
// plain phrase whose first word is none of the list's.
bool phrase_may_occur(std::string_view phrase, std::span<const std::string> words);

}  // namespace velk
