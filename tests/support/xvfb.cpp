/*
 * Starts an X server, learns its display number from a pipe, and runs shell commands and the game
 * against that display. Commands go through one path that sets DISPLAY, limits the time and
 * returns only the output, so a failure shows as missing text.
 */
#include "support/xvfb.h"

#include "support/game_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace test {
namespace {

// `text` as one single-quoted shell word.
std::string shell_word(const std::string& text) {
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds \' and reopens
    // it: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string output_of(const std::string& command_line) {
    std::string out;
    if (std::FILE* p = popen(command_line.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

bool installed(const std::string& program) {
    return std::system(("command -v " + shell_word(program) + " >/dev/null 2>&1").c_str()) == 0;
}

Xvfb::Xvfb(const std::string& screen)
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, {}, Process::kStdout) {
    // No number in time leaves display_ empty, which is what started() tests.
    const std::string number = server_.read_line(std::chrono::seconds(10));
    if (!number.empty()) display_ = ":" + number;
}

// Quoting the whole line keeps its pipes and redirections inside the inner sh, so the time limit
// covers all of them.
std::string Xvfb::run(const std::string& command_line, int seconds) const {
    // -k: a client that ignores the polite signal is killed a moment later.
    return output_of("DISPLAY=" + display_ + " timeout -k 2 " + std::to_string(seconds) + " sh -c " +
                     shell_word(command_line));
}

std::unique_ptr<Process> Xvfb::start_game(const std::string& scene, const std::string& data_dir,
                                          const std::vector<std::string>& more_env, bool first_visit) const {
    // The save has to be marked before the child process starts.
    if (!first_visit) make_returning_player(data_dir);
    std::vector<std::string> env{display_variable(), "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software"};
    env.insert(env.end(), more_env.begin(), more_env.end());
    return std::make_unique<Process>(
        std::vector<std::string>{JIEDAI_BINARY, "--control", "--seed", "1", "--scene", scene, "--data-dir", data_dir},
        env);
}

std::string Xvfb::game_window() const {
    const std::string found = xdotool("search --sync --class jiedai");
    // A single id has no newline left, so find gives npos and substr keeps it whole.
    return found.substr(0, found.find('\n'));
}

std::string Xvfb::xdotool(const std::string& args, int seconds) const {
    return run("xdotool " + args + " 2>/dev/null", seconds);
}

}  // namespace test
