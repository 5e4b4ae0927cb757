// The two bodies of a head-on collision told apart by the words: which stated mass and speed
// belong to which body, and which body the question asks about. Nothing is guessed: where the
// words do not tie every speed to a mass, the bodies stay untold.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/question_values.h"
#include "ask/tokens.h"

namespace velk {

struct Pack;

struct CollisionBodies {
  std::vector<std::string> bodies;  // per stated value: "first", "second", or empty
  std::optional<std::string> asked; // the body the question asks about, by its mass or its letter
  std::string asked_word;           // "velocity" or "speed", as the asked clause says it
  bool asks_size = false;           // "how fast": the size of the asked body's velocity
  std::vector<std::size_t> naming;  // stated values of the asked clause that only name a body
  // Per stated value: a speed written as a size whose words send it the negative way ("coming the
  // other way at 0.4 m/s"); empty where no words give directions.
  std::vector<bool> reversed;
  // The words give directions that do not settle every speed's sign: nothing else is told.
  bool directions_unread = false;
};

// "A 2 kg cart moving at 3 m/s collides with a stationary 1 kg cart": each speed belongs to the
// mass written last before it in its sentence. With one speed, that body moves in (the first)
// and the other is said to be at rest; with two, bodies lettered A and B are first and second,
// else the order of mention. `values` are the question's stated values in question order.
std::optional<CollisionBodies> collision_bodies(const Pack& pack, std::span<const QuestionToken> tokens,
                                                std::span<const StatedValue> values);

// "the struck ball", "the second body", "ball 2", "v2 after the collision": the body that the asked
// clause names by its role, its ordinal or its number, read without the stated masses. None when
// the clause names no body, or both.
std::optional<std::string> body_named_in_asked_clause(std::span<const QuestionToken> tokens);

// "after the collision", "how fast does the pin move off": the asked clause speaks of the moment
// after the collision, where only a final velocity is asked.
bool asked_after_collision(std::span<const QuestionToken> tokens);

// "before the collision", "its initial velocity": the asked clause speaks of the moment before the
// collision. Without such words, a velocity before it is never what is asked.
bool asked_before_collision(std::span<const QuestionToken> tokens);

}  // namespace velk
