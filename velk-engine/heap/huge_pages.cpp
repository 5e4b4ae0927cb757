// A program's heap asks the kernel for 2 MiB pages (transparent huge pages, where the system
// allows them on request). Loading the model touches some 8 MiB of fresh heap, and in a virtual
// machine each first touch of a 4 KiB page costs about 12 us: most of a cold start.
//
// mimalloc reads the option when it maps a segment, and its first segment is mapped by the C++
// runtime's own start-up, before any constructor of the program runs. The program's pre-init
// functions run ahead of every library's, so the option is set there. It is a default:
// MIMALLOC_LARGE_OS_PAGES=0 in the environment still turns it off.
#include <mimalloc.h>

namespace {

void prefer_huge_pages() { mi_option_set_enabled_default(mi_option_large_os_pages, true); }

[[gnu::used, gnu::section(".preinit_array")]] void (*const set_heap_options)() = prefer_huge_pages;

}  // namespace
