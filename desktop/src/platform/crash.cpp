// Program faults: the panic hook chain, the report writer, the thread edges and the crash tests.
// The native side is in crash_signal.cpp, the throw recorder in throw_trace.cpp.
#include "platform/crash.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

#include "platform/crash_internal.h"
#include "platform/data_folder.h"
#include "platform/elf_symbols.h"
#include "velk/fault.h"
#include "platform/log.h"
#include "platform/renderer_record.h"
#include "platform/signal_safe_io.h"

namespace telmor {
namespace {

std::mutex hook_mutex;
PanicHook current_hook = default_panic_hook;

// The name a thread was started with through start_thread; null for the others.
thread_local const char* started_name = nullptr;

std::string thread_name() {
  if (gettid() == getpid()) return "main";
  if (started_name != nullptr) return started_name;
  // A thread named elsewhere keeps its name; an unnamed one carries the process's.
  char name[64] = {};
  char process[64] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') return "unnamed";
  std::snprintf(process, 16, "%s", program_invocation_short_name);
  if (std::strcmp(name, process) == 0) return "unnamed";
  return name;
}

std::string demangled(const char* symbol) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(symbol);
}

std::string backtrace_text(const std::vector<void*>& frames) {
  std::string text;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    text += fmt::format("{:>3}: {}\n", i, crash::describe_code_address(frames[i]));
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::vector<void*> frames_here() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  return std::vector<void*>(frames, frames + count);
}

// The report of the exception being handled on this thread.
PanicInfo current_panic() {
  PanicInfo info;
  info.thread = thread_name();
  try {
    throw;
  } catch (const std::exception& fault) {
    info.message = fault.what();
  } catch (...) {
    info.message = "(no message)";
  }
  std::vector<void*> frames = crash::last_throw_frames(abi::__cxa_current_exception_type());
  if (frames.empty()) {
    // Thrown where the recorder does not reach: the trace is that of the catch.
    info.location = "unknown (thrown outside the recorded code)";
    info.backtrace = backtrace_text(frames_here());
  } else {
    info.location = crash::describe_code_address(frames.front());
    info.backtrace = backtrace_text(frames);
  }
  return info;
}

void run_panic_hook(const PanicInfo& info) {
  PanicHook hook;
  {
    std::lock_guard lock(hook_mutex);
    hook = current_hook;
  }
  if (hook) hook(info);
}

// Exceptions that escape a thread without a catch at its edge end here, before the abort.
[[noreturn]] void terminate_handler() {
  if (std::current_exception()) {
    run_panic_hook(current_panic());
    // The report is written; the abort must not write a native one over it.
    std::signal(SIGABRT, SIG_DFL);
  }
  std::abort();
}

// The program's name and version, set once by install_panic_hook.
std::string& program_line() {
  static std::string program = "TELMOR";
  return program;
}

std::string header_first_line() {
  return fmt::format("{} ({})\n", program_line(), crash::system_and_processor());
}

}  // namespace

namespace crash {

std::string describe_code_address(void* address) {
  Dl_info where{};
  if (dladdr(address, &where) == 0) return fmt::format("{} (unknown module)", address);
  const auto code = reinterpret_cast<std::uintptr_t>(address);
  const auto base = reinterpret_cast<std::uintptr_t>(where.dli_fbase);
  std::string text;
  std::optional<SymbolAt> function;
  // The program itself is read through /proc, whatever path it was started by.
  static const void* program_base = [] {
    Dl_info self{};
    return dladdr(reinterpret_cast<void*>(&describe_code_address), &self) != 0 ? self.dli_fbase : nullptr;
  }();
  if (where.dli_fbase == program_base) {
    function = function_in_file("/proc/self/exe", code, base);
  } else if (where.dli_fname != nullptr) {
    function = function_in_file(where.dli_fname, code, base);
  }
  if (function) {
    text = fmt::format("{}+0x{:x} ", demangled(function->name.c_str()), function->offset);
  } else if (where.dli_sname != nullptr && where.dli_saddr != nullptr) {
    text = fmt::format("{}+0x{:x} ", demangled(where.dli_sname), code - reinterpret_cast<std::uintptr_t>(where.dli_saddr));
  }
  const char* module = where.dli_fname != nullptr ? where.dli_fname : "unknown module";
  text += fmt::format("({}+0x{:x})", module, code - base);
  return text;
}

std::string system_and_processor() {
  static const std::string text = [] {
    utsname names{};
    if (uname(&names) != 0) return std::string("unknown unknown");
    std::string system = names.sysname;
    for (char& c : system) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return system + " " + names.machine;
  }();
  return text;
}

}  // namespace crash

PanicHook set_panic_hook(PanicHook hook) {
  std::lock_guard lock(hook_mutex);
  PanicHook previous = std::move(current_hook);
  current_hook = std::move(hook);
  return previous;
}

void default_panic_hook(const PanicInfo& info) {
  const std::string text = fmt::format("thread '{}' panicked at {}:\n{}\n", info.thread, info.location, info.message);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void silent_panic_hook(const PanicInfo&) {}

std::string report_header() {
  const std::optional<Renderer> renderer = current_renderer();
  return fmt::format("{}renderer: {}\ntime: {}\n", header_first_line(), renderer ? log_name(*renderer) : "none yet",
                     utc_timestamp());
}

std::filesystem::path crash_report_path() {
  FixedText<32> name;
  name.append("crash-");
  append_timestamp_digits(name, utc_now());
  name.append(".log");
  return data_folder() / std::string(name.view());
}

std::string module_of_address(std::uintptr_t address) {
  FixedText<4200> text;
  crash::append_module_of_address(text, address);
  return std::string(text.view());
}

void write_panic_report(const PanicInfo& info) {
  const std::filesystem::path path = crash_report_path();
  const std::string text = report_header() + fmt::format("kind: panic\nthread: {}\nmessage: {}\nat: {}\n\nbacktrace:\n{}\n",
                                                         info.thread, info.message, info.location, info.backtrace);
  if (!write_whole_file(path.c_str(), text)) return;
  log_line(fmt::format("panic in thread {}: {} ({}); report {}", info.thread, info.message, info.location, path.string()));
}

void install_panic_hook(std::string_view program) {
  static std::once_flag once;
  std::call_once(once, [program] {
    program_line() = std::string(program);
    PanicHook previous = set_panic_hook(nullptr);
    set_panic_hook([previous](const PanicInfo& info) {
      write_panic_report(info);
      if (previous) previous(info);
    });
    std::set_terminate(terminate_handler);
    crash::install_signal_handlers(header_first_line());
  });
}

bool run_caught(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    run_panic_hook(current_panic());
    return false;
  }
}

bool start_thread(const ThreadSettings& settings, std::function<void()> body) {
  struct Start {
    std::optional<std::string> name;
    std::function<void()> body;
  };
  auto start = std::make_unique<Start>(Start{settings.name, std::move(body)});
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (settings.stack_size > 0 && pthread_attr_setstacksize(&attributes, settings.stack_size) != 0) {
    pthread_attr_destroy(&attributes);
    return false;
  }
  auto entry = [](void* argument) -> void* {
    std::unique_ptr<Start> start(static_cast<Start*>(argument));
    if (start->name) {
      started_name = start->name->c_str();
      // The system keeps 15 bytes of it; the report keeps it whole.
      pthread_setname_np(pthread_self(), start->name->substr(0, 15).c_str());
    }
    void* signal_stack = crash::prepare_thread_signal_stack();
    run_caught(start->body);
    crash::release_thread_signal_stack(signal_stack);
    started_name = nullptr;
    return nullptr;
  };
  pthread_t thread;
  const int result = pthread_create(&thread, &attributes, entry, start.get());
  pthread_attr_destroy(&attributes);
  if (result != 0) return false;
  start.release();  // the thread owns it now
  return true;
}

void offer_crash_tests() {
  const char* test = std::getenv("TELMOR_CRASH_TEST");
  if (test == nullptr) return;
  const std::string_view value = test;
  if (value == "panic") throw velk::ProgramFault("crash test (TELMOR_CRASH_TEST=panic)");
  if (value == "native") {
    // A real invalid access: the address comes through a volatile, so the compiler can neither
    // prove the fault nor remove the store.
    static volatile std::uintptr_t invalid_address = 16;
    *reinterpret_cast<volatile int*>(invalid_address) = 1;
  }
}

}  // namespace telmor
