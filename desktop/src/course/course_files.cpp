/*
 * Wraps the whole-file helpers and std::filesystem so that a failed operation comes back as a
 * velk::Result or, in canonical_folder, as a fallback value.
 */
#include "course/course_files.h"

#include <fmt/format.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/whole_file.h"

namespace telmor {
velk::Result<std::string> read_course_file(const std::filesystem::path& path) { return read_utf8_file(path.string()); }

velk::Result<std::monostate> write_course_file(const std::filesystem::path& path, std::string_view text) {
  if (auto written = write_whole_file(path, text); !written) {
    return velk::fail(fmt::format("could not write {}: {}", path.string(), written.error()));
  }
  return std::monostate{};
}

velk::Result<std::monostate> make_course_folder(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that already exists is not an error, so a second run into the same folder passes.
  std::filesystem::create_directories(folder, error);
  if (error) return velk::fail(fmt::format("could not make {}: {}", folder.string(), error.message()));
  return std::monostate{};
}

std::filesystem::path canonical_folder(const std::filesystem::path& folder) {
  std::error_code error;
  // Resolves symbolic links too, and fails for a path that does not exist.
  std::filesystem::path canonical = std::filesystem::canonical(folder.empty() ? "." : folder, error);
  if (error) return folder;
  return canonical;
}

}  // namespace telmor
