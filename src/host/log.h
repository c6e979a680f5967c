// host/log.h — the debug log.
//
// Plain lines, exactly as the game writes them (mostly Chinese). Failure lines, written by the
// host's guard, go to the same log marked with the prefix "FAILURE ". Every line is appended to
// the log file when one is set, and echoed to stderr when asked (never to stdout: stdout belongs
// to the automation protocol). Memory keeps only the most recent lines and failure records, at
// least kKept of each, so a long session does not grow without bound; the automation `log`
// command takes the kept lines written since it last ran.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/failure.h"

namespace host {

struct FailureRecord {
    FailureKind kind;
    std::string class_name;
    std::string routine;
    std::string what;
};

class Log {
public:
    static constexpr std::size_t kKept = 4096;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Opens (appends to) a log file; false when it cannot be opened.
    bool open_file(const std::string& path);
    void set_echo_to_stderr(bool echo) { echo_ = echo; }
    // Echoes the lines kept so far, then every line as it comes: for a log whose echo had to
    // wait (the start-up makes the host before it knows the screen opens).
    void echo_to_stderr_from_the_start();

    void line(const std::string& text);
    void failure(FailureKind kind, const std::string& class_name, const std::string& routine,
                 const std::string& what);

    // Lines written since the last take_new_lines() (or since start).
    std::vector<std::string> take_new_lines();
    const std::vector<std::string>& all_lines() const { return lines_; }
    const std::vector<FailureRecord>& failures() const { return failures_; }
    bool contains(const std::string& text) const;

private:
    void write(const std::string& text);
    template <class T>
    static void forget_oldest(std::vector<T>& kept, std::size_t* taken = nullptr);
    std::vector<std::string> lines_;
    std::size_t taken_ = 0;
    std::vector<FailureRecord> failures_;
    std::FILE* file_ = nullptr;
    bool echo_ = false;
};

}  // namespace host
