/*
 * Runs a program with its input and output on two pipes and returns the collected output with the
 * raw wait status. The order matters: all input is written and its pipe closed before reading
 * starts, and the child is waited for after its output ends. A failed pipe, spawn or write gives
 * no result.
 */
#include "child_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace velk_bench {

std::optional<ChildOutput> run_child(std::vector<std::string> argv, std::string_view input, bool with_errors) {
  std::vector<char*> args;
  // The pointers refer to the strings of the by-value argv, which must stay unchanged until the
  // spawn.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0) return std::nullopt;
  if (pipe(from_child) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  if (with_errors) posix_spawn_file_actions_adddup2(&actions, from_child[1], STDERR_FILENO);
  // Without this the child would hold a write end of its own input and never see it end.
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  // The parent's copy must go, or the read loop would never reach end of file.
  close(from_child[1]);
  bool ok = spawned == 0;
  // A short input fits the pipe's buffer, so writing it all before reading cannot block.
  for (std::size_t done = 0; ok && done < input.size();) {
    const ssize_t n = write(to_child[1], input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  close(to_child[1]);
  ChildOutput output;
  char buffer[4096];
  while (true) {
    const ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.text.append(buffer, static_cast<std::size_t>(n));
  }
  close(from_child[0]);
  if (spawned != 0) return std::nullopt;
  // Reached after a failed write too, so the child is still reaped.
  while (waitpid(pid, &output.status, 0) < 0 && errno == EINTR) {
  }
  if (!ok) return std::nullopt;
  return output;
}

}  // namespace velk_bench
