// Runs the bare SDL2 program and the game side by side under X and prints what the speed
// and memory goals compare, as ratios of one run:
//   first frame   fork of the process to its first present (median of the runs)
//   CPU           process CPU time of the FRAMES frames after the first
//   peak RSS      the process's peak resident memory, from wait4()
// The yardstick is the bare program in SDL's software renderer, holding its presents 1/60 s
// apart as the game does ("paced"), and redrawing every frame. The game runs on its default
// path (no SDL_RENDER_DRIVER: the renderer it chooses itself) on an unchanging stage screen and
// while an item is dragged, and once more with the software renderer forced; all of its runs
// share one save, as a returning player's starts do, after one unmeasured round of everything. Also prints the
// headless runs' peak memory (no screen; and the offscreen screen of --control), and the answer
// burst's longest frame (window_answer_burst).
// Needs an X display: uses $DISPLAY, or starts its own Xvfb when there is none.
//
//   window_compare [RUNS=3] [FRAMES=600]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

long long monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Run {
    double first_ms = 0, cpu_ms = 0, rss_mb = 0;
    double whole_cpu_ms = 0;  // the whole process, start-up included, from wait4()
    bool ok = false;
};

long long json_number(const std::string& json, const char* key) {
    const std::string k = std::string("\"") + key + "\":";
    const auto at = json.find(k);
    return at == std::string::npos ? -1 : std::atoll(json.c_str() + at + k.size());
}

// Runs argv with extra environment ("NAME=VALUE" sets, a bare "NAME" unsets); returns its
// stdout and fills *rss_kb from wait4().
std::string spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, long long* start,
                  long* rss_kb, const std::string& input = "", double* cpu_ms = nullptr) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return "";
    *start = monotonic_ns();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(in[0], 0);
        close(out[0]);
        close(in[1]);
        for (const auto& e : env)
            if (e.find('=') == std::string::npos) unsetenv(e.c_str());
            else putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) input.size();
    close(in[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    *rss_kb = usage.ru_maxrss;
    if (cpu_ms)
        *cpu_ms = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// renderer empty: the program's own choice.
Run measure(const std::vector<std::string>& argv, const std::string& renderer) {
    long long start = 0;
    long rss = 0;
    const std::string driver = renderer.empty() ? "SDL_RENDER_DRIVER" : "SDL_RENDER_DRIVER=" + renderer;
    double whole_cpu = 0;
    const std::string out = spawn(argv, {driver, "SDL_AUDIODRIVER=dummy"}, &start, &rss, "", &whole_cpu);
    Run r;
    r.whole_cpu_ms = whole_cpu;
    const long long first = json_number(out, "first_frame_ns"), cpu = json_number(out, "cpu_ns");
    const long long frames = json_number(out, "frames");
    if (first < 0 || cpu < 0 || frames <= 0) return r;
    r.first_ms = double(first - start) / 1e6;
    r.cpu_ms = double(cpu) / 1e6;
    r.rss_mb = double(rss) / 1024.0;
    r.ok = true;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Summary {
    double first_ms, cpu_ms, rss_mb, whole_cpu_ms;
};

Summary summarise(const std::vector<Run>& runs) {
    std::vector<double> f, c, m, w;
    for (const Run& r : runs)
        if (r.ok) f.push_back(r.first_ms), c.push_back(r.cpu_ms), m.push_back(r.rss_mb), w.push_back(r.whole_cpu_ms);
    return {median(f), median(c), median(m), median(w)};
}

std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// Starts Xvfb when there is no display; returns its pid (0 when none was needed).
pid_t ensure_display() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return 0;
    int fd[2];
    if (pipe(fd) != 0) return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr);
        _exit(127);
    }
    close(fd[1]);
    char number[16] = {};
    if (read(fd[0], number, sizeof number - 1) <= 0) return pid;
    close(fd[0]);
    number[std::strcspn(number, "\n")] = 0;
    setenv("DISPLAY", (std::string(":") + number).c_str(), 1);
    return pid;
}

struct Program {
    const char* who;
    std::vector<std::string> argv;
    std::string renderer;  // empty: the program's own choice
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string frames = argc > 2 ? argv[2] : "600";
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    setenv("JIEDAI_DISPLAY_MODULE", JIEDAI_BENCH_DISPLAY_MODULE, 1);
    const pid_t xvfb = ensure_display();

    const std::string face = command_output("fc-match -f '%{file}\\n%{index}' 'Noto Sans CJK TC'");
    const std::string font = face.substr(0, face.find('\n')), index = face.substr(face.find('\n') + 1);
    const std::string card = std::string(JIEDAI_BENCH_RESOURCES) + "/Lumeria/Level 1/1.png";
    const std::string game = (here / "window_game").string();
    const std::string item = "Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01";
    // The game starts as a returning player's does, on a save its earlier runs left.
    char data_template[] = "/tmp/jiedai-bench-XXXXXX";
    const std::string data = mkdtemp(data_template) ? data_template : "/tmp";
    std::vector<Program> programs = {
        {"bare, software, paced", {(here / "bare_sdl").string(), font, index, card, frames, "paced"}, "software"},
        {"game, default path, still stage", {game, "--data-dir", data, "S2_Stage1_1", frames}, ""},
        {"game, default path, dragging", {game, "--data-dir", data, "S2_Stage3_1", frames, "drag", item}, ""},
        {"game, software forced, still", {game, "--data-dir", data, "S2_Stage1_1", frames}, "software"},
        {"empty window, software, paced", {(here / "bare_sdl").string(), "empty", frames, "paced"}, "software"},
    };
    // One round unmeasured first: the save made, the files in the page cache for every program.
    for (const Program& p : programs) measure(p.argv, p.renderer);
    std::vector<std::vector<Run>> measured(programs.size());
    for (int i = 0; i < runs; ++i)  // interleaved, so all meet the same machine load
        for (std::size_t p = 0; p < programs.size(); ++p) measured[p].push_back(measure(programs[p].argv, programs[p].renderer));
    std::vector<Summary> summaries;
    for (const auto& m : measured) summaries.push_back(summarise(m));

    std::printf("display %s, %d runs of each, %s frames after the first (medians)\n\n", std::getenv("DISPLAY"), runs,
                frames.c_str());
    std::printf("%-34s %14s %12s %12s\n", "program", "first frame ms", "CPU ms", "peak RSS MB");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("%-34s %14.1f %12.1f %12.1f\n", programs[p].who, summaries[p].first_ms, summaries[p].cpu_ms,
                    summaries[p].rss_mb);
    const Summary& bare = summaries[0];
    const Summary& still = summaries[1];
    const Summary& drag = summaries[2];
    const Summary& empty = summaries[4];
    std::printf("\nagainst the paced bare program, in this run:\n");
    std::printf("  default path, first frame        %5.2fx  (goal <= 0.7x)\n", still.first_ms / bare.first_ms);
    // No program shows its first frame through SDL sooner than a window with nothing in it.
    std::printf("  an empty window, first frame     %5.2fx  (the floor under the figure above)\n",
                empty.first_ms / bare.first_ms);
    std::printf("  default path, peak RSS           %+5.1f MB (goal <= +5 MiB)\n", still.rss_mb - bare.rss_mb);
    std::printf("  CPU, unchanging stage screen     %5.2fx  (goal <= 0.2x)\n", still.cpu_ms / bare.cpu_ms);
    std::printf("  CPU, still stage, start included %5.2fx  (goal <= 0.12x)\n", still.whole_cpu_ms / bare.whole_cpu_ms);
    std::printf("  CPU, while dragging an item      %5.2fx  (goal <= 0.8x)\n\n", drag.cpu_ms / bare.cpu_ms);

    long long start = 0;
    long rss = 0;
    spawn({JIEDAI_BENCH_BINARY, "--headless", "--frames", "600", "--scene", "S2_Stage1_1", "--data-dir", data},
          {"JIEDAI_LOG_STDERR=0"}, &start, &rss);
    std::printf("headless, 600 frames of S2_Stage1_1:           peak RSS %.1f MB (goal <= 40 MB)\n", rss / 1024.0);
    spawn({JIEDAI_BENCH_BINARY, "--headless", "--control", "--scene", "S2_Stage1_1", "--data-dir", data},
          {"SDL_AUDIODRIVER=dummy"}, &start, &rss, "frame 60\nscreenshot " + data + "/shot.png\nquit\n");
    std::printf("headless with the offscreen screen, a screenshot: peak RSS %.1f MB\n", rss / 1024.0);
    // The longest frame of 200 answers through the automation, every third wrong
    // (window_answer_burst): the frame of the last miss loads the game-over screen and its clip.
    const std::string burst = spawn({(here / "window_answer_burst").string(), "200"}, {"SDL_AUDIODRIVER=dummy"}, &start, &rss);
    const auto ms_after = [&](const char* key) {
        const auto at = burst.find(std::string("\"") + key + "\":");
        return at == std::string::npos ? -1.0 : std::atof(burst.c_str() + at + std::strlen(key) + 3);
    };
    std::printf("answer burst, 200 answers: worst frame %.1f ms (goal <= 8 ms), p99 %.1f ms, median %.2f ms\n",
                ms_after("worst_ms"), ms_after("p99_ms"), ms_after("median_ms"));
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
    return 0;
}
