// tests/support/process.h — a child process that a test drives: the game binary under
// --control, an X server, anything started by argv.
//
// The program is looked up on PATH; `env` entries ("NAME=value") are added to (or replace those
// of) this process's environment. Its standard input and output can be pipes to the test, which
// then talks to it a line at a time; each read waits a bounded time, so a child that stops
// answering fails the test instead of hanging it. The object ends the child when it goes:
// standard input closed, SIGTERM, a short grace, then SIGKILL, and the child is always reaped.
//
//   test::Process game({JIEDAI_BINARY, "--control", "--headless"});
//   EXPECT_EQ(game.ask("frame"), R"({"ok":true,"frame":1,...})");
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace test {

class Process {
public:
    enum Pipes { kNoPipes = 0, kStdin = 1, kStdout = 2, kBothPipes = kStdin | kStdout };

    explicit Process(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                     Pipes pipes = kBothPipes);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // True when the child was forked (one whose exec fails exits 127 and never answers).
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Writes one line to the child's standard input.
    void send(const std::string& line);
    // The next line of its standard output, without the newline; "" when none comes in time
    // or the child closed its output.
    std::string read_line(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // One command and its one-line answer.
    std::string ask(const std::string& command);

    // Kills the child with SIGKILL and reaps it now, as a crash would.
    void kill_hard();

private:
    void end();

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string buffer_;
};

}  // namespace test
