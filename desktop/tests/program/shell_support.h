// Running the real program from the shell tests: a private data folder per run, the child's
// output and exit status, Xvfb for the window runs, and the files the program leaves behind.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace shell_test {

namespace fs = std::filesystem;

inline fs::path program_path() { return fs::path(CORVEL_BINARY_DIR) / "bin" / "telmor-corvel"; }

inline std::string read_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::stringstream text;
  text << stream.rdbuf();
  return text.str();
}

inline void write_text(const fs::path& path, const std::string& text) {
  std::ofstream stream(path, std::ios::binary);
  stream << text;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

inline bool xvfb_available() {
  return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

struct Outcome {
  int exit_code = -1;  // the shell's form: 128 + the signal for a run that a signal ended
  std::string out;
  std::string err;
};

// One run of the program in a fresh folder whose data folder is LOCALAPPDATA/TELMOR.
class ProgramRun {
 public:
  ProgramRun() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "run";
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder_ = fs::temp_directory_path() / ("telmor-shell-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "local");
    environment_["LOCALAPPDATA"] = (folder_ / "local").string();
    environment_["MESA_SHADER_CACHE_DISABLE"] = "true";
    // Leaks inside the system's graphics stack are not the program's.
    std::string lsan = std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "";
    environment_["LSAN_OPTIONS"] =
        (lsan.empty() ? "" : lsan + ":") + "suppressions=" CORVEL_SOURCE_DIR "/desktop/tests/graphics_leaks.supp";
    for (const char* name : {"APPDATA", "TELMOR_RENDERER", "TELMOR_CRASH_TEST", "DISPLAY", "WAYLAND_DISPLAY"}) {
      removed_.push_back(name);
    }
  }
  ~ProgramRun() {
    if (!::testing::Test::HasFailure()) fs::remove_all(folder_);
  }

  fs::path folder() const { return folder_; }
  fs::path data() const { return folder_ / "local" / "TELMOR"; }
  std::string log() const { return read_text(data() / "telmor.log"); }
  void set(const std::string& name, const std::string& value) { environment_[name] = value; }
  void unset(const std::string& name) {
    environment_.erase(name);
    removed_.push_back(name);
  }
  void make_data_folder() const { fs::create_directories(data()); }
  // Standard input of the next runs: this text instead of nothing.
  void set_input(const std::string& text) {
    write_text(folder_ / "stdin.txt", text);
    input_ = folder_ / "stdin.txt";
  }
  // The next runs start with this standard stream (0, 1 or 2) closed.
  void close_stream(int fd) { closed_.push_back(fd); }
  // Another program than telmor-corvel (the test program itself, for in-window tests).
  void set_program(const fs::path& program) { program_ = program; }
  // How long a run may take before it is killed and failed; a minute unless set.
  void set_time_limit(std::chrono::seconds limit) { time_limit_ = limit; }

  Outcome run(const std::vector<std::string>& arguments) { return spawn(arguments, false); }
  // The run inside a private X server; the caller skips when there is no Xvfb.
  Outcome run_in_window_system(const std::vector<std::string>& arguments) {
    // Under the sanitizers, window runs check memory errors but not leaks: the drivers keep
    // allocations until the end whose stacks only the slow unwinder could match to the
    // suppressions, and that unwinder deadlocks in libgcc once llvmpipe has registered the unwind
    // tables of its compiled shaders. The program's own code is leak-checked in-process.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment_["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + (asan != nullptr && *asan ? ":" : "") +
                                   "detect_leaks=0";
    return spawn(arguments, true);
  }

 private:
  Outcome spawn(const std::vector<std::string>& arguments, bool with_xvfb) {
    std::vector<std::string> argv;
    if (with_xvfb) {
      // Each test process starts its search for a free display elsewhere, so that parallel runs
      // seldom meet; xvfb-run moves on by itself when they do.
      // The authority file lives in the run's own folder: xvfb-run's temporary folder for it is
      // sometimes not removable at exit, and xvfb-run then replaces the program's exit code with 5.
      const fs::path authority = folder_ / "Xauthority";
      std::ofstream{authority};
      argv = {"xvfb-run", "-n", std::to_string(200 + getpid() % 700), "-a", "-f", authority.string(), "-s",
              "-screen 0 1280x1024x24"};
    }
    argv.push_back(program_.string());
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string text = *entry;
      const auto equals = text.find('=');
      if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& name : removed_) merged.erase(name);
    for (const auto& [name, value] : environment_) merged[name] = value;
    std::vector<std::string> env_texts;
    for (const auto& [name, value] : merged) env_texts.push_back(name + "=" + value);

    std::vector<char*> argv_pointers;
    for (auto& text : argv) argv_pointers.push_back(text.data());
    argv_pointers.push_back(nullptr);
    std::vector<char*> env_pointers;
    for (auto& text : env_texts) env_pointers.push_back(text.data());
    env_pointers.push_back(nullptr);

    const fs::path out_path = folder_ / "stdout.txt";
    const fs::path err_path = folder_ / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input_.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int fd : closed_) posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv_pointers[0], &actions, nullptr, argv_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) {
      ADD_FAILURE() << "could not start " << argv[0];
      return outcome;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + time_limit_;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the program did not end within " << time_limit_.count() << " s";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.exit_code = 128 + WTERMSIG(status);
    outcome.out = read_text(out_path);
    outcome.err = read_text(err_path);
    return outcome;
  }

  fs::path folder_;
  fs::path program_ = program_path();
  fs::path input_ = "/dev/null";
  std::map<std::string, std::string> environment_;
  std::vector<std::string> removed_;
  std::vector<int> closed_;
  std::chrono::seconds time_limit_{60};
};

// Width and height from a PNG's header; none when the bytes are no PNG.
inline std::optional<std::pair<std::uint32_t, std::uint32_t>> png_size(const fs::path& path) {
  const std::string bytes = read_text(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto big_endian = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return std::make_pair(big_endian(16), big_endian(20));
}

inline bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace shell_test
