// Function names from a loaded file's full symbol table, for crash reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace telmor::crash {

struct SymbolAt {
  std::string name;  // as stored: mangled for C++
  std::uint64_t offset = 0;
};

// The function of the file at `path` (loaded at `base`) that holds the code address; none when
// the file has no symbol table or no function there. Not for signal handlers.
std::optional<SymbolAt> function_in_file(const std::string& path, std::uintptr_t address, std::uintptr_t base);

}  // namespace telmor::crash
