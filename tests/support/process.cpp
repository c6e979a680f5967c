/*
 * Forks a child with optional pipes on its standard input and output, exchanges newline-ended
 * lines with it, and ends it within a bounded time. The constructor leaves the test's pipe ends in
 * to_ and from_ and the child's id in pid_. A value of -1 there means there is nothing to use, and
 * the methods check for it before they write, read or signal. Bytes that arrive beyond one line
 * wait in buffer_ for the next read_line.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

// Without a '=', find gives npos, and npos + 1 wraps to 0, so such an entry gets the empty name;
// "A=1=2" gives "A=".
std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// This process's environment with the entries of `extra` added, replacing those of their name.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(extra.begin(), extra.end(),
                                          [&](const std::string& x) { return name_of(x) == name_of(entry); });
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// The pointers lead into `strings`, which must stay alive and unchanged while they are used; exec
// needs the closing null.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Setting the descriptor to -1 makes a second close harmless, even if the number has been reused
// since.
void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Waits for the child to end by itself; false when it is still running after `grace`.
bool reaped_within(pid_t pid, std::chrono::milliseconds grace) {
    for (const auto until = Clock::now() + grace; Clock::now() < until;) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        // An error such as ECHILD also counts as gone, since nothing is left to wait for.
        if (done == pid || (done < 0 && errno != EINTR)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, Pipes pipes) {
    // A child that died must fail the test through its missing answer, not end the test
    // program when a line is written to it.
    static const bool sigpipe_ignored = (signal(SIGPIPE, SIG_IGN), true);
    (void)sigpipe_ignored;

    int in[2] = {-1, -1}, out[2] = {-1, -1};
    // Close-on-exec, so that no other child keeps these pipes open.
    if ((pipes & kStdin) && pipe2(in, O_CLOEXEC) != 0) return;
    if ((pipes & kStdout) && pipe2(out, O_CLOEXEC) != 0) {
        close_fd(in[0]);
        close_fd(in[1]);
        return;
    }
    // Everything the child needs is made before fork, so the child only duplicates and execs.
    std::vector<std::string> args = argv, environment = environment_with(env);
    std::vector<char*> arg_pointers = pointers_to(args), env_pointers = pointers_to(environment);
    pid_ = fork();
    if (pid_ == 0) {
        // An ignored signal stays ignored across exec, so the default is restored for the child.
        signal(SIGPIPE, SIG_DFL);
        // The copies made by dup2 lack close-on-exec, so they survive the exec while the original
        // pipe ends close.
        if (in[0] >= 0) dup2(in[0], 0);
        if (out[1] >= 0) dup2(out[1], 1);
        execvpe(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        // _exit skips the parent's exit handlers and does not flush its copied stdio buffers a
        // second time.
        _exit(127);
    }
    // While this process held the child's output end, read would never report that the child had
    // closed it.
    close_fd(in[0]);
    close_fd(out[1]);
    to_ = in[1];
    from_ = out[0];
    if (pid_ < 0) {
        close_fd(to_);
        close_fd(from_);
    }
}

Process::~Process() { end(); }

void Process::end() {
    close_fd(to_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!reaped_within(pid_, std::chrono::seconds(5))) kill_hard();
    }
    pid_ = -1;
    close_fd(from_);
}

void Process::kill_hard() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

void Process::send(const std::string& line) {
    const std::string text = line + "\n";
    // write may take only part: if 3 bytes of "abcd\n" go out, the next round starts at "d\n".
    for (std::size_t done = 0; to_ >= 0 && done < text.size();) {
        const ssize_t n = write(to_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

std::string Process::read_line(std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (true) {
        // Looking here before the clock returns a line that has already arrived even when no time
        // is left.
        if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        // The time left is worked out anew each round, so a child that trickles bytes without a
        // newline cannot stretch the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (from_ < 0 || left.count() <= 0) return "";
        pollfd p{from_, POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return "";
        char chunk[4096];
        const ssize_t n = read(from_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "";
        buffer_.append(chunk, std::size_t(n));
    }
}

// The answer is simply the next unread line, so earlier output must have been read first.
std::string Process::ask(const std::string& command) {
    send(command);
    return read_line();
}

}  // namespace test
