// tests/support/write_hook.h — counts, fails or dies at the writes SQLite makes to the disk.
//
// A thin layer under SQLite (a VFS over the system's own) that passes every call through and
// counts each write to a database or its log. Armed, it makes the write numbered `at` and every
// later one either fail as a full disk does (SQLITE_FULL) or kill the process with SIGKILL just
// before it reaches the file, as a crash would, leaving on disk exactly the writes before it.
// It is the default VFS from install() on, so every connection opened after goes through it.
//
//   test::WriteHook::install();
//   test::WriteHook::arm(test::WriteHook::Fail, 3);   // the third write from now fails, and all after
//   ...
//   test::WriteHook::disarm();
#pragma once

namespace test {

class WriteHook {
public:
    enum Mode { Count, Fail, Kill };
    static void install();
    // Counting starts again at 0; the write numbered `at` (1 is the next one) and all after
    // it get the mode.
    static void arm(Mode mode, long at);
    static void disarm() { arm(Count, 0); }
    static long writes();
};

}  // namespace test
