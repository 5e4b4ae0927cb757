// The per-user data folder: the log, the renderer record and the crash reports live here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace telmor {

// The folder, chosen and created on the first call from any thread, then kept unchanged.
const std::filesystem::path& data_folder();

// The variables that decide the folder; none of them means "not set".
struct FolderEnvironment {
  std::optional<std::string> local_app_data;  // LOCALAPPDATA
  std::optional<std::string> app_data;        // APPDATA
  std::optional<std::string> xdg_data_home;   // XDG_DATA_HOME
  std::optional<std::string> home;            // HOME, else the password database's home
};

struct FolderChoice {
  std::filesystem::path path;  // empty when private_temporary is set
  bool private_temporary = false;
};

// LOCALAPPDATA, else APPDATA, joined with "TELMOR" (set but empty gives the relative "TELMOR");
// else the user's own data folder ($XDG_DATA_HOME when absolute, else ~/.local/share) joined
// with "TELMOR"; only without a home, a private temporary folder. The shared temporary folder
// itself is never used: another user could plant files or links in it.
FolderChoice choose_data_folder(const FolderEnvironment& environment);

FolderEnvironment process_folder_environment();

// Opening flags for files of the data folder: a link planted in its place is never followed.
int data_file_open_flags();

}  // namespace telmor
