// LeakSanitizer: fontconfig keeps its charsets and value lists behind self-relative offsets
// rather than pointers, so the font databases that live until the process ends (the figure font
// sets) look unreachable to the leak checker.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
