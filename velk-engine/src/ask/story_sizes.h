// Sizes of things in a story's setting: "a 2 m long shelf", "the barge is 85 m long", "a vacuum
// housing 1.2 m across". Where a question reads only without them, they are set aside and named.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ask/tokens.h"

namespace velk {

struct CapabilityEntry;

struct StorySizes {
  std::vector<QuestionToken> tokens;  // the question's tokens without the sizes
  std::vector<std::string> sizes;     // the sizes as written, "2 m"
  std::vector<std::string> nouns;     // the normalised noun each is the size of, "shelf"
};

// The tokens without each length followed by a word of size ("long", "wide", "across"); a side of
// a rectangle ("5 m long and 2 m wide", "3 m by 4 m") stays. No sizes when there are none.
StorySizes without_story_sizes(std::span<const QuestionToken> tokens);

// Whether a capability's words name a thing whose size is set aside: a pendulum's length is its
// own, a shelf's no wire field's.
bool names_a_sized_thing(const StorySizes& sizes, const CapabilityEntry& entry);

}  // namespace velk
