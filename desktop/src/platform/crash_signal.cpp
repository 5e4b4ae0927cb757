// Native crash handlers. Everything that runs in the handler is async-signal-safe: open, read,
// write, close, unlink, clock_gettime, sigaction and raise, over buffers prepared before or held
// in static storage (one thread at a time gets in). No allocation, no locks, no stdio.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/crash_internal.h"
#include "platform/data_folder.h"
#include "platform/log.h"
#include "platform/renderer_record.h"
#include "platform/signal_safe_io.h"

namespace telmor::crash {
namespace {

struct SignalName {
  int signal;
  const char* name;
  const char* system_name;
};

constexpr SignalName kSignals[] = {
    {SIGSEGV, "access violation", "SIGSEGV"},     {SIGBUS, "bus error", "SIGBUS"},
    {SIGILL, "illegal instruction", "SIGILL"},    {SIGFPE, "arithmetic fault", "SIGFPE"},
    {SIGABRT, "abort", "SIGABRT"},
};

constexpr std::size_t kAltStackSize = 256 * 1024;  // room for the sanitizers' larger frames
constexpr std::uintptr_t kGuardReach = 64 * 1024;

// The stack of the current thread, for telling a stack overflow from other invalid accesses.
struct StackBounds {
  std::uintptr_t low;
  std::uintptr_t high;
};
thread_local StackBounds thread_stack;

char header_first_line[512];
char report_prefix[4096];  // "{data folder}/crash-"
std::atomic<bool> prepared{false};
std::atomic<bool> handling{false};

// The handler's texts, built in place at start: a function-local static would need its guard.
FixedText<4200> report_path;
FixedText<4200> report_module;
FixedText<12000> report_text;
FixedText<8600> report_line;

void copy_text(char* target, std::size_t capacity, std::string_view text) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

void note_stack_bounds() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* base = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &base, &size) == 0) {
    thread_stack.low = reinterpret_cast<std::uintptr_t>(base);
    thread_stack.high = thread_stack.low + size;
  }
  pthread_attr_destroy(&attributes);
}

bool is_stack_overflow(int signal, const siginfo_t* info) {
  if (signal != SIGSEGV || info == nullptr || thread_stack.low == 0) return false;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  return address + kGuardReach >= thread_stack.low && address < thread_stack.low + kGuardReach;
}

std::uintptr_t code_address(const void* context) {
#if defined(__x86_64__)
  if (context == nullptr) return 0;
  return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  if (context == nullptr) return 0;
  return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.pc);
#else
  (void)context;
  return 0;
#endif
}

void crash_signal_handler(int signal, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  if (handling.exchange(true)) {
    // Another thread is writing its report and will end the process.
    for (;;) pause();
  }
  if (prepared.load(std::memory_order_acquire)) {
    const SignalName* entry = nullptr;
    for (const SignalName& candidate : kSignals) {
      if (candidate.signal == signal) entry = &candidate;
    }
    const char* name = is_stack_overflow(signal, info) ? "stack overflow" : entry ? entry->name : "exception";
    const std::uintptr_t address = code_address(context);
    const UtcTime now = utc_now();
    const std::optional<Renderer> renderer = current_renderer();

    TextSink& path = report_path;
    path.clear();
    path.append(report_prefix);
    append_timestamp_digits(path, now);
    path.append(".log");

    TextSink& module = report_module;
    module.clear();
    append_module_of_address(module, address);

    TextSink& report = report_text;
    report.clear();
    report.append(header_first_line);
    report.append("renderer: ");
    report.append(renderer ? log_name(*renderer) : "none yet");
    report.append("\ntime: ");
    append_timestamp(report, now);
    report.append("\nkind: native crash\nexception: 0x");
    report.append_hex(static_cast<std::uint64_t>(signal), 8, true);
    report.append(' ');
    report.append(name);
    if (entry != nullptr) {
      report.append(" (");
      report.append(entry->system_name);
      report.append(')');
    }
    report.append("\naddress: 0x");
    report.append_hex(address);
    report.append("\nmodule: ");
    report.append(module.view());
    report.append('\n');
    write_whole_file(path.c_str(), report.view());

    TextSink& line = report_line;
    line.clear();
    line.append("native crash 0x");
    line.append_hex(static_cast<std::uint64_t>(signal), 8, true);
    line.append(" in ");
    line.append(module.view());
    line.append("; report ");
    line.append(path.view());
    log_line_signal_safe(line.view());

    if (renderer) add_to_renderer_record_signal_safe(*renderer);
  }
  // End the process as the signal would have: the default action, delivered once this handler
  // returns (a fault also recurs when the instruction runs again).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
  raise(signal);
  errno = saved_errno;
}

}  // namespace

void append_module_of_address(TextSink& out, std::uintptr_t address) {
  // Each line: "start-end perms offset dev inode   path". The lines of one file are adjacent, so
  // the file's start is the start of the first line of its run.
  // On the caller's stack, so that ordinary callers may run it at the same time.
  char chunk[4096];
  char line[4608];
  char run_path[4096];
  std::size_t line_size = 0;
  std::uintptr_t run_start = 0;
  run_path[0] = '\0';
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.append("unknown module");
    return;
  }
  bool found = false;
  auto examine = [&](std::string_view text) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::size_t i = 0;
    auto hex_digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    for (; i < text.size() && hex_digit(text[i]) >= 0; ++i) start = start * 16 + static_cast<unsigned>(hex_digit(text[i]));
    if (i < text.size() && text[i] == '-') ++i;
    for (; i < text.size() && hex_digit(text[i]) >= 0; ++i) end = end * 16 + static_cast<unsigned>(hex_digit(text[i]));
    // Skip perms, offset, dev and inode: four fields.
    for (int field = 0; field < 4; ++field) {
      while (i < text.size() && text[i] == ' ') ++i;
      while (i < text.size() && text[i] != ' ') ++i;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    std::string_view path = text.substr(std::min(i, text.size()));
    const bool named = !path.empty() && (path.front() == '/' || path == "[vdso]");
    if (!named) {
      run_path[0] = '\0';
    } else if (path != std::string_view(run_path)) {
      copy_text(run_path, sizeof run_path, path);
      run_start = start;
    }
    if (address >= start && address < end) {
      found = true;
      if (named) {
        out.append(path);
        out.append(" (offset 0x");
        out.append_hex(address - run_start);
        out.append(')');
      } else {
        out.append("unknown module");
      }
    }
  };
  while (!found) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t k = 0; k < got && !found; ++k) {
      if (chunk[k] == '\n') {
        examine(std::string_view(line, line_size));
        line_size = 0;
      } else if (line_size < sizeof line) {
        line[line_size++] = chunk[k];
      }
    }
  }
  if (!found && line_size > 0) examine(std::string_view(line, line_size));
  close(fd);
  if (!found) out.append("unknown module");
}

void install_signal_handlers(std::string_view header_line) {
  copy_text(header_first_line, sizeof header_first_line, header_line);
  const std::string prefix = (data_folder() / "crash-").string();
  if (prefix.size() >= sizeof report_prefix) return;
  copy_text(report_prefix, sizeof report_prefix, prefix);
  prepare_log();
  prepare_renderer_record();
  prepared.store(true, std::memory_order_release);

  // The main thread's alternate stack lives as long as the process.
  prepare_thread_signal_stack();
  struct sigaction action {};
  action.sa_sigaction = crash_signal_handler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A second crash signal inside the handler is blocked, so the kernel ends the process at once
  // instead of entering the handler again.
  sigemptyset(&action.sa_mask);
  for (const SignalName& entry : kSignals) sigaddset(&action.sa_mask, entry.signal);
  for (const SignalName& entry : kSignals) sigaction(entry.signal, &action, nullptr);
}

void* prepare_thread_signal_stack() {
  note_stack_bounds();
  const std::size_t size = kAltStackSize + static_cast<std::size_t>(MINSIGSTKSZ);
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = size;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(memory, size);
    return nullptr;
  }
  return memory;
}

void release_thread_signal_stack(void* token) {
  if (token == nullptr) return;
  stack_t stack{};
  stack.ss_flags = SS_DISABLE;
  sigaltstack(&stack, nullptr);
  munmap(token, kAltStackSize + static_cast<std::size_t>(MINSIGSTKSZ));
}

}  // namespace telmor::crash
