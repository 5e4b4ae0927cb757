/*
 * Gets a peer's time per operation from a Python script in a child process and sets it beside the
 * engine's figure. A comparison asks a cache, which starts the child on the first request for an
 * argument list. A failure travels the same way as text and ends as the benchmark's label.
 */
#include "peer.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <sys/wait.h>
#include <time.h>

#include "child_run.h"

namespace velk_bench {
namespace {

// Seconds per operation, or the reason there is no figure.
using PeerTime = std::variant<double, std::string>;

PeerTime run_peer(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/python3", std::string(CORVEL_SOURCE_DIR) + "/velk-engine/bench/peer_timing.py"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Errors share the pipe with the output, so a Python error message can become the reason shown.
  std::optional<ChildOutput> run = run_child(std::move(argv), "", true);
  if (!run) return std::string("no /usr/bin/python3");
  auto& [output, status] = *run;
  while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
  if (status != 0 || output.empty()) return output.empty() ? std::string("peer_timing.py failed") : output;
  char* end = nullptr;
  const double seconds = std::strtod(output.c_str(), &end);
  // The whole text must be one positive number: "2.5e-06" passes, "2.5 us" becomes a reason.
  // Written as !(seconds > 0), the test also turns away NaN.
  if (end == output.c_str() || *end != '\0' || !(seconds > 0)) return "peer_timing.py said: " + output;
  return seconds;
}

// One child process per argument list and program run, however often the benchmark is called.
const PeerTime& peer_time(const std::vector<std::string>& args) {
  // Failures are kept too, so a missing peer is tried and reported once per argument list. Map
  // entries do not move on insertion, so returned references stay valid.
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
  // An engine time of 0, which timed_loop returns without iterations, gets no ratio. A peer at 50
  // us against 2 us gives 25.
  if (engine_seconds > 0) state.counters["x_" + name] = seconds / engine_seconds;
}

}  // namespace velk_bench
