// The one text that tells what phrases the program understands, with examples on this model.
#pragma once

#include <string_view>

namespace telmor {

std::string_view help_text();

}  // namespace telmor
