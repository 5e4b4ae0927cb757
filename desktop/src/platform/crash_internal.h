// Pieces of the crash reporting shared by its files; not for the rest of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/fixed_text.h"

namespace telmor::crash {

// The code addresses of the last throw on this thread, innermost first, when that throw was of
// the given type (so the record belongs to the exception being handled); empty otherwise.
std::vector<void*> last_throw_frames(const std::type_info* type);

// "function+0x1c (/path/module+0x4a3f1)" for a code address; parts that are unknown are left out.
std::string describe_code_address(void* address);

// "linux x86_64": the system and processor as uname reports them, lower-cased system name.
std::string system_and_processor();

// Writes the module text of an address without allocating (reads /proc/self/maps).
void append_module_of_address(TextSink& out, std::uintptr_t address);

// Native crash handlers: installed once, with the header's first line prepared ahead.
void install_signal_handlers(std::string_view header_first_line);
// Per thread: an alternate signal stack and the thread's stack bounds, so that a stack overflow
// can be reported and named. The returned token releases them at the thread's end.
void* prepare_thread_signal_stack();
void release_thread_signal_stack(void* token);

}  // namespace telmor::crash
