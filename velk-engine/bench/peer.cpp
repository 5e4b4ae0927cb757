#include "peer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace velk_bench {
namespace {

// Seconds per operation, or the reason there is no figure.
using PeerTime = std::variant<double, std::string>;

// The timing script's whole output (standard output and errors on one pipe), run without a
// shell; nullopt when python3 cannot be started.
std::optional<std::pair<std::string, int>> run_python(std::vector<std::string> argv_text) {
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return std::pair{std::move(output), status};
}

PeerTime run_peer(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/python3", std::string(CORVEL_SOURCE_DIR) + "/velk-engine/bench/peer_timing.py"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::optional<std::pair<std::string, int>> run = run_python(std::move(argv));
  if (!run) return std::string("no /usr/bin/python3");
  auto& [output, status] = *run;
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  if (status != 0 || output.empty()) return output.empty() ? std::string("peer_timing.py failed") : output;
  char* end = nullptr;
  const double seconds = std::strtod(output.c_str(), &end);
  if (end == output.c_str() || *end != '\0' || !(seconds > 0)) return "peer_timing.py said: " + output;
  return seconds;
}

// One child process per argument list and program run, however often the benchmark is called.
const PeerTime& peer_time(const std::vector<std::string>& args) {
  static std::map<std::vector<std::string>, PeerTime> times;
  auto found = times.find(args);
  if (found == times.end()) {
    found = times.emplace(args, run_peer(args)).first;
    if (const auto* reason = std::get_if<std::string>(&found->second)) {
      std::cerr << "peer " << args.front() << " skipped: " << *reason << "\n";
    }
  }
  return found->second;
}

}  // namespace

double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void compare_with_peer(benchmark::State& state, double engine_seconds, const std::string& name,
                       const std::vector<std::string>& args) {
  const PeerTime& time = peer_time(args);
  if (const auto* reason = std::get_if<std::string>(&time)) {
    state.SetLabel(name + " skipped: " + *reason);
    return;
  }
  const double seconds = std::get<double>(time);
  state.counters[name + "_us"] = 1e6 * seconds;
  if (engine_seconds > 0) state.counters["x_" + name] = seconds / engine_seconds;
}

}  // namespace velk_bench
