// A typed question from the desktop: the engine's reply read into what the window shows, the
// capability read with its placed values, or a sentence and capabilities to try instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velk/json.h"
#include "front/search.h"

namespace telmor {

inline constexpr std::size_t kQuestionHitLimit = 6;
inline constexpr std::size_t kQuestionScoreSearchLimit = 20;

// One placed value as the window shows it.
struct InputText {
  std::string symbol;
  std::string value;
  std::string unit;
  friend bool operator==(const InputText&, const InputText&) = default;
};

struct QuestionReading {
  SearchHit hit;  // the capability read, with the reading's score
  std::vector<InputText> inputs;
  std::vector<SearchHit> alternatives;  // unscored, at most 6, never the capability read
  std::string outcome;
  std::string message;
  std::vector<std::string> needs;
  std::optional<std::string> target;  // the solve request's; none for procedures
  // A procedure's output that the question asks for ("What is the equivalent resistance?").
  std::optional<std::string> asked_output;
  bool answered = false;              // an answer record came back (not for "AMBIGUOUS")
};

struct QuestionNotRead {
  std::string message;
  std::vector<SearchHit> hits;  // at most 6 to try instead
};

using QuestionResult = std::variant<QuestionReading, QuestionNotRead>;

// What answering needs of the engine, replaceable so that replies can be tried without it.
struct QuestionServices {
  std::function<velk::Json(std::string_view question)> ask;
  EngineSearch engine_search;                                                  // scores the reading
  std::function<std::vector<SearchHit>(std::string_view, std::size_t)> search;  // when nothing was read
};

// The engine's ask and search over this program's model, and the desktop search.
const QuestionServices& engine_question_services();

// The reading only came near its capability: nothing was answered, and the outcome is none,
// "NEEDS_INPUT" or "AMBIGUOUS".
bool is_closest_match(const QuestionReading& reading);

// Never fails: refusals are a NotRead result or an outcome inside a reading.
QuestionResult answer_question(std::string_view question);
QuestionResult answer_question(std::string_view question, const QuestionServices& services);

}  // namespace telmor
