// The hemisphere letter written after a latitude: "30° N", "45 deg S", "52°N".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// The tokens without the "N" or "S" that follows an angle's unit: it names a hemisphere, not a
// newton or a siemens. A letter followed by "of" ("30° N of E") is a bearing and stays.
std::vector<QuestionToken> without_hemisphere_letters(std::vector<QuestionToken> tokens);

}  // namespace velk
