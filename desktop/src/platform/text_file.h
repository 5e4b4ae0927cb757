// Whole text files read at once.
#pragma once

#include <string>

#include "velk/result.h"

namespace telmor {

// A script's or a course's text; the system's reason when it cannot be read or is not UTF-8.
velk::Result<std::string> read_utf8_file(const std::string& file);

}  // namespace telmor
