// "What is its speed at the end?", "How fast was it going at the bottom?": the moment of the
// motion that the asked clause speaks of, where a relation holds a value at the start and one
// at the end.
#pragma once

#include <span>

#include "ask/question_values.h"
#include "ask/tokens.h"

namespace velk {

enum class AskedMoment { unsaid, start, end };

// The moment the asked clause names: "after", "later", "at the end", "then", "by the time it
// reaches" say the end; "at first", "at the start", "initially" the start. "At the bottom" and
// "at the top" are the end or the start as the data sends the body down or up; with both ways
// or neither written, the moment is unsaid.
AskedMoment asked_moment(std::span<const QuestionToken> tokens, TokenRange clause);

// "starts at 20 m/s", "reaches 8 m/s": the words just before a stated value tie it to that moment
// (a value so tied is no other moment's, and asking that moment asks for the stated value).
bool stated_at(const StatedValue& value, AskedMoment moment);

// "reaches 8 m/s", "moving at 2 m/s at the top": a stated value that words tie to a later moment
// or to a place on the way. A lone speed without such words is the one the body starts with.
bool stated_later(const StatedValue& value);

}  // namespace velk
