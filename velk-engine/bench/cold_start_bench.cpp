// A fresh process answering one question: velk-probe started with one ask line on its standard
// input, its reply read to the end, the process waited for. Each iteration loads the compiled-in
// pack and builds what the question needs of the reader index. An empty input measures the
// start and exit of the process alone. On a loaded machine the instruction count is the steadier
// figure: valgrind --tool=callgrind bin/velk-probe < one-ask-line.jsonl (about 140 million for
// the reader question, 128 million for the documented one, 2.5 million for an empty input).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

extern char** environ;

namespace {

// Runs the probe with `input` on its standard input; false when it could not run or failed.
bool run_probe(std::string_view input, std::string& reply) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0) return false;
  if (pipe(from_child) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  char* argv[] = {const_cast<char*>(VELK_PROBE_PATH), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, VELK_PROBE_PATH, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  bool ok = spawned == 0;
  // One line fits the pipe's buffer, so writing it all before reading cannot block.
  for (std::size_t done = 0; ok && done < input.size();) {
    const ssize_t n = write(to_child[1], input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  close(to_child[1]);
  reply.clear();
  char buffer[4096];
  while (true) {
    const ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  close(from_child[0]);
  if (spawned != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ColdStartAsk(benchmark::State& state, const char* line) {
  std::string reply;
  for (auto _ : state) {
    if (!run_probe(line, reply)) {
      state.SkipWithError("velk-probe did not run");
      return;
    }
    benchmark::DoNotOptimize(reply);
  }
}

// Read by the reader: no documented question has its wording.
BENCHMARK_CAPTURE(BM_ColdStartAsk, reader_question,
                  R"({"call":"ask","question":"What is the kinetic energy of a 2 kg mass moving at 3 m/s?"})"
                  "\n")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Matched against the documented questions of the model.
BENCHMARK_CAPTURE(BM_ColdStartAsk, documented_question,
                  R"({"call":"ask","question":"A car moves at 20 m/s for 10 s. How far does it go?"})"
                  "\n")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ColdStartAsk, no_question, "")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
