/*
 * Keeps recent lines and failures in memory and copies each line to an optional file and to stderr
 * once echo is on. Both line() and failure() end in write(), so a failure is kept as a record and
 * also appears as a line. The taken_ index marks how far take_new_lines() has read and must shift
 * whenever old lines are erased.
 */
#include "host/log.h"

#include <iostream>

namespace host {

Log::~Log() {
    if (file_) std::fclose(file_);
}

bool Log::open_file(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

// Past twice the kept count the oldest half goes, so forgetting costs a constant per line.
template <class T>
void Log::forget_oldest(std::vector<T>& kept, std::size_t* taken) {
    if (kept.size() < 2 * kKept) return;
    const std::size_t drop = kept.size() - kKept;
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(drop));
    // Erasing 100 lines moves a mark of 150 to 50; a mark of 60 becomes 0, and the unread lines
    // among those erased are never returned.
    if (taken) *taken = *taken > drop ? *taken - drop : 0;
}

void Log::write(const std::string& text) {
    forget_oldest(lines_, &taken_);
    lines_.push_back(text);
    if (file_) {
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
        // Flushed per line so the text has left the stdio buffer if the program then crashes.
        std::fflush(file_);
    }
    if (echo_) std::cerr << text << '\n';
}

void Log::echo_to_stderr_from_the_start() {
    for (const std::string& kept : lines_) std::cerr << kept << '\n';
    echo_ = true;
}

void Log::line(const std::string& text) { write(text); }

void Log::failure(FailureKind kind, const std::string& class_name, const std::string& routine,
                  const std::string& what) {
    forget_oldest(failures_);
    failures_.push_back({kind, class_name, routine, what});
    write("FAILURE " + class_name + "." + routine + ": " + what);
}

std::vector<std::string> Log::take_new_lines() {
    std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

bool Log::contains(const std::string& text) const {
    for (const auto& l : lines_)
        if (l == text) return true;
    return false;
}

}  // namespace host
