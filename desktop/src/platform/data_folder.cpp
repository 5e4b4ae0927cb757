#include "platform/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace telmor {
namespace {

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> password_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return std::nullopt;
  }
  return std::string(found->pw_dir);
}

// Creates every missing folder of the path, owner-only; folders that exist are left as they are.
void create_private_folders(const std::filesystem::path& path) {
  std::filesystem::path partial;
  for (const auto& part : path) {
    partial /= part;
    if (partial == partial.root_path()) continue;
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

std::filesystem::path make_private_temporary() {
  std::string base = environment_variable("TMPDIR").value_or("");
  if (base.empty() || base.front() != '/') base = "/tmp";
  std::string pattern = base + "/telmor-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkdtemp makes the folder 0700 with a name no other user can have prepared.
  if (mkdtemp(buffer.data()) == nullptr) return pattern;
  return std::filesystem::path(buffer.data());
}

}  // namespace

FolderChoice choose_data_folder(const FolderEnvironment& environment) {
  if (environment.local_app_data) return {std::filesystem::path(*environment.local_app_data) / "TELMOR"};
  if (environment.app_data) return {std::filesystem::path(*environment.app_data) / "TELMOR"};
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (environment.xdg_data_home && !environment.xdg_data_home->empty() &&
      environment.xdg_data_home->front() == '/') {
    return {std::filesystem::path(*environment.xdg_data_home) / "TELMOR"};
  }
  if (environment.home && !environment.home->empty()) {
    return {std::filesystem::path(*environment.home) / ".local" / "share" / "TELMOR"};
  }
  return {{}, true};
}

FolderEnvironment process_folder_environment() {
  FolderEnvironment environment;
  environment.local_app_data = environment_variable("LOCALAPPDATA");
  environment.app_data = environment_variable("APPDATA");
  environment.xdg_data_home = environment_variable("XDG_DATA_HOME");
  environment.home = environment_variable("HOME");
  if (!environment.home || environment.home->empty()) environment.home = password_home();
  return environment;
}

const std::filesystem::path& data_folder() {
  static const std::filesystem::path folder = [] {
    FolderChoice choice = choose_data_folder(process_folder_environment());
    if (choice.private_temporary) return make_private_temporary();
    // A folder that cannot be made is not reported here: each writer fails on its own.
    create_private_folders(choice.path);
    return choice.path;
  }();
  return folder;
}

int data_file_open_flags() { return O_NOFOLLOW | O_CLOEXEC; }

}  // namespace telmor
