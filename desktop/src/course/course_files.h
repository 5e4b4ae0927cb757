// The few file operations of a course run, each giving the line for the user on failure.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "velk/result.h"

namespace telmor {

// The whole file as UTF-8 text; the failure is the system's reason alone.
velk::Result<std::string> read_course_file(const std::filesystem::path& path);

// Writes (or empties and writes) the file: "could not write {}: {}".
velk::Result<std::monostate> write_course_file(const std::filesystem::path& path, std::string_view text);

// Makes the folder with its missing parents: "could not make {}: {}" with the folder as given.
velk::Result<std::monostate> make_course_folder(const std::filesystem::path& folder);

// The folder's canonical absolute form, or the folder as written when it has none. An empty
// folder is the current one.
std::filesystem::path canonical_folder(const std::filesystem::path& folder);

}  // namespace telmor
