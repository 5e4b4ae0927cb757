// Program faults: states that ordinary input cannot reach. They are thrown, never returned,
// and caught at the edge of every thread, which reports them.
#pragma once

#include <stdexcept>
#include <string>

namespace velk {

class ProgramFault : public std::runtime_error {
 public:
  explicit ProgramFault(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velk
