// The sanitizer build's defaults for the game program (linked into it only with JIEDAI_SANITIZE).
//
// The graphics libraries a window loads leak a little at exit and are built without frame
// pointers, so the fast unwinder records only the allocator's frame and the leak report names
// no library a suppression could match: a windowed run then ends with exit code 134. Unwinding
// from the debug information finds the library; the known system leaks are suppressed from
// tests/lsan.supp. The test programs keep the fast unwinder: they open no such libraries, and
// the slow one makes them four times slower.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" JIEDAI_LSAN_SUPPRESSIONS; }
