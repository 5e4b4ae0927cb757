// What the interpreter gives back: for one clause (from an inline command or a recogniser) and
// for the whole phrase.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "action/action.h"

namespace telmor {

struct Recognised {
  std::vector<Action> actions;
  std::optional<std::string> say;
  friend bool operator==(const Recognised&, const Recognised&) = default;
};

struct NotRecognised {
  // The clause would be a command but for its first word, which nothing reads: the phrase is
  // then answered as a command whose words were not understood.
  bool command_word_unread = false;
  friend bool operator==(const NotRecognised&, const NotRecognised&) = default;
};

// An error sentence for the user; the whole phrase fails with it.
struct PhraseError {
  std::string sentence;
  friend bool operator==(const PhraseError&, const PhraseError&) = default;
};

using RecogniserOutcome = std::variant<NotRecognised, PhraseError, Recognised>;

// The actions in the order they run, with an optional sentence; or an error sentence.
struct IntentPlan {
  std::vector<Action> actions;
  std::optional<std::string> say;
  friend bool operator==(const IntentPlan&, const IntentPlan&) = default;
};
using IntentResult = std::variant<IntentPlan, PhraseError>;

inline RecogniserOutcome not_recognised() { return NotRecognised{}; }
inline RecogniserOutcome command_word_not_read() { return NotRecognised{true}; }
inline RecogniserOutcome phrase_error(std::string sentence) { return PhraseError{std::move(sentence)}; }
inline RecogniserOutcome recognised(std::vector<Action> actions, std::optional<std::string> say = std::nullopt) {
  return Recognised{std::move(actions), std::move(say)};
}

inline RecogniserOutcome recognised_one(Action action) {
  std::vector<Action> actions;
  actions.push_back(std::move(action));
  return Recognised{std::move(actions), std::nullopt};
}

// The value commands' answer to a division by zero.
inline RecogniserOutcome dividing_by_zero_text() { return phrase_error("dividing by zero is not a value"); }

}  // namespace telmor
