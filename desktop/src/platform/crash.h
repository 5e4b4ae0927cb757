// Crash reports. A program fault (an exception that reaches the edge of a thread) goes through
// the panic hook, which writes "crash-YYYYMMDDhhmmss.log" in the data folder and a log line;
// a native crash (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) is reported by a signal handler on
// an alternate stack, which also adds the renderer in use to the renderer record, so that the
// next start tries that renderer last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace telmor {

// A program fault as its report shows it.
struct PanicInfo {
  std::string thread;     // "main", the thread's name, or "unnamed"
  std::string message;    // the exception's text; "(no message)" when it carries none
  std::string location;   // the throwing function and code address
  std::string backtrace;  // the throwing thread's frames at the throw, one a line
};

using PanicHook = std::function<void(const PanicInfo&)>;

// Replaces the hook that program faults go through and returns the one it replaces. At start it
// is default_panic_hook.
PanicHook set_panic_hook(PanicHook hook);
// "thread '{}' panicked at {}:\n{}\n" on standard error.
void default_panic_hook(const PanicInfo& info);
// Does nothing: for runs whose faults are expected and counted elsewhere.
void silent_panic_hook(const PanicInfo& info);

// Once per process: the report writer in front of the current hook, a terminate handler for
// exceptions that escape threads without a catch at their edge, and the native crash handlers.
// Reports name the program as given ("TELMOR Corvel 1.5.0").
void install_panic_hook(std::string_view program);

void write_panic_report(const PanicInfo& info);
// "{title} {version} ({system} {processor})\nrenderer: {}\ntime: {}\n"
std::string report_header();
std::filesystem::path crash_report_path();
// The path of the loaded file that holds a code address and " (offset 0x{:x})" from its start;
// "unknown module" when no loaded file holds it.
std::string module_of_address(std::uintptr_t address);

// Thread edges. run_caught runs the body; an exception that escapes it is a program fault: the
// panic hook reports it and the result is false.
bool run_caught(const std::function<void()>& body);

struct ThreadSettings {
  std::optional<std::string> name;  // none: the thread counts as "unnamed"
  std::size_t stack_size = 0;       // bytes; 0 keeps the system's default
};

// Starts a detached thread whose body runs under run_caught, with its own alternate signal stack
// so that even its stack overflow is reported. False when the thread cannot be started.
bool start_thread(const ThreadSettings& settings, std::function<void()> body);

// TELMOR_CRASH_TEST: "panic" raises a program fault, "native" makes a real invalid memory
// access. Any other value, or none, does nothing.
void offer_crash_tests();

}  // namespace telmor
