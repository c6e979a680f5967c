// In a real window under Xvfb: a chip dragged with the mouse (xdotool) lands in the cell.
// Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/value.h"
#include "support/game_fixture.h"

namespace {

bool installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process with its standard input and output on pipes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Child() {
        if (to_) fclose(to_);
        if (from_) fclose(from_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0 && to_ && from_; }
    pid_t pid() const { return pid_; }
    // One automation command and its one-line answer.
    std::string ask(const std::string& command) {
        std::fputs((command + "\n").c_str(), to_);
        std::fflush(to_);
        return read_line();
    }
    std::string read_line() {
        std::string line;
        for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) line += char(c);
        return line;
    }

private:
    pid_t pid_ = -1;
    std::FILE* to_ = nullptr;
    std::FILE* from_ = nullptr;
};

std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

TEST(EntryWindow, AChipDraggedWithTheMouseLandsInTheCell) {
    if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed for window tests";
    // Xvfb picks a free display and writes its number once it accepts clients.
    Child xvfb({"/usr/bin/env", "Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {});
    ASSERT_TRUE(xvfb.started());
    const std::string number = xvfb.read_line();
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;

    test::TempDir data;
    Child game({JIEDAI_BINARY, "--control", "--scene", "S2_Stage3_1", "--seed", "1", "--data-dir", data.path().string(),
                "--resources", test::real_resources().string()},
               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started());
    ASSERT_NE(game.ask("frame 5").find("\"ok\":true"), std::string::npos);

    const std::string x11 = "DISPLAY=" + display + " xdotool ";
    // The game's window is the only one with its process id on this fresh display.
    const std::string window = run("timeout 10 env " + x11 + "search --sync --limit 1 --pid " + std::to_string(game.pid()));
    ASSERT_FALSE(window.empty()) << "no game window";
    int wx = 0, wy = 0;
    const std::string geometry = run(x11 + "getwindowgeometry " + window);
    ASSERT_EQ(std::sscanf(geometry.substr(geometry.find("Position:")).c_str(), "Position: %d,%d", &wx, &wy), 2) << geometry;

    const std::string chip = "Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01";
    const std::string cell = "Canvas/Lines/AnswerField_01/J_Cell01";
    auto centre = [&](const std::string& path) {
        const host::Value o = host::Value::parse_json(game.ask("object " + path));
        const auto& p = o.find("position")->as_array();
        return std::pair<int, int>(wx + int(p[0].as_number()), wy + int(p[1].as_number()));
    };
    const auto [fx, fy] = centre(chip);
    const auto [tx, ty] = centre(cell);
    auto mouse = [&](const std::string& action) {
        run(x11 + action);
        game.ask("frame 3");
    };
    mouse("mousemove --sync " + std::to_string(fx) + " " + std::to_string(fy));
    mouse("mousedown 1");
    for (int step = 1; step <= 5; ++step)
        mouse("mousemove --sync " + std::to_string(fx + (tx - fx) * step / 5) + " " + std::to_string(fy + (ty - fy) * step / 5));
    mouse("mouseup 1");
    game.ask("frame 5");

    const std::string landed = game.ask("object " + cell + "/Children_Money01");
    EXPECT_NE(landed.find("\"parent\":\"" + cell + "\""), std::string::npos) << landed;
    game.ask("quit");
}

}  // namespace
