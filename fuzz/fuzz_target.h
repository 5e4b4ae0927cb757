// One fuzz target: a body that takes any bytes and must neither crash, nor trip a sanitizer,
// nor run away in time or memory.
//
// Built with CORVEL_LIBFUZZER the target is libFuzzer's entry point (one program per target);
// otherwise it registers itself with the replay driver, which feeds it stored inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace corvel_fuzz {

using Body = void (*)(std::string_view data);

// Returns true so that a namespace-scope constant can hold the registration.
bool register_target(std::string_view name, Body body);

// The bytes before the first newline and those after it; all of them and "" when there is none.
inline std::pair<std::string_view, std::string_view> split_line(std::string_view data) {
  const std::size_t newline = data.find('\n');
  if (newline == std::string_view::npos) return {data, {}};
  return {data.substr(0, newline), data.substr(newline + 1)};
}

// No speech program is looked for on the search path: a named one that is not there. Call it
// from the body; the variables are set once.
inline void name_no_speech_program() {
  [[maybe_unused]] static const bool named = [] {
    setenv("TELMOR_PIPER", "/nonexistent/piper", 1);
    setenv("TELMOR_PIPER_VOICE", "/nonexistent/voice.onnx", 1);
    return true;
  }();
}

}  // namespace corvel_fuzz

#ifdef CORVEL_LIBFUZZER
#define CORVEL_FUZZ_ENTRY(name)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    fuzz_body_##name(std::string_view(reinterpret_cast<const char*>(data), size));     \
    return 0;                                                                          \
  }
#else
#define CORVEL_FUZZ_ENTRY(name) \
  [[maybe_unused]] static const bool fuzz_registered_##name = corvel_fuzz::register_target(#name, fuzz_body_##name);
#endif

#define CORVEL_FUZZ_TARGET(name)                       \
  static void fuzz_body_##name(std::string_view data); \
  CORVEL_FUZZ_ENTRY(name)                              \
  static void fuzz_body_##name(std::string_view data)
