// class_load — a lesson's load on the class server: STUDENTS games, each sending one answer
// every 2 s (a batch of one, as a game whose outbox is kept empty sends it), and the teacher's
// dashboard open, asking for the class's version every second and drawing the overview again
// whenever it moved. Prints the p50 / p95 / p99 of the uploads and the dashboard's requests.
//
//   class_load [--database URL] [--seconds 60] [--students 60]
//
// The server is the real jiedai-class, started here on a loopback port; a PostgreSQL URL must
// name an empty database that the caller started.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/process.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// The student threads share one of these, so add and fail take the lock. print takes no lock and
// sorts the times in place, so it may run only once the threads that write here have been joined.
struct Latencies {
    std::mutex mutex;
    std::vector<double> ms;
    int failures = 0;
    void add(double v) {
        std::lock_guard lock(mutex);
        ms.push_back(v);
    }
    void fail() {
        std::lock_guard lock(mutex);
        ++failures;
    }
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        // The quantile is the sample at index q * n rounded down, in sorted order: with 200 times,
        // p95 is index 190. With no times at all it is 0.0.
        const auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        std::printf("%-22s n=%-6zu p50 %6.1f ms   p95 %6.1f ms   p99 %6.1f ms   max %6.1f ms   failures %d\n", what,
                    ms.size(), at(0.50), at(0.95), at(0.99), ms.empty() ? 0.0 : ms.back(), failures);
    }
};

// Returns what the command wrote to standard output. pclose waits for the command to end, so a
// later step can rely on what it did; its exit status is not passed on.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string database;
    int seconds = 60, students = 60;
    // Flags are read in pairs with their values: an unknown flag is skipped together with its
    // value, and a last flag without one is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--database") database = argv[i + 1];
        else if (flag == "--seconds") seconds = std::stoi(argv[i + 1]);
        else if (flag == "--students") students = std::stoi(argv[i + 1]);
    }
    const auto scratch = std::filesystem::temp_directory_path() / ("jiedai-class-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    if (database.empty()) database = "sqlite:" + (scratch / "class.db").string();
    const std::string binary = JIEDAI_CLASS_BINARY;
    // The teacher comes first, since add-class names it. The password goes in on standard input
    // and must match the one the dashboard thread signs in with.
    run("echo 'bench password' | '" + binary + "' add-teacher bench --database '" + database + "' 2>/dev/null");
    // The first six characters of the output are taken as the class code, which the joins and the
    // dashboard's paths use.
    const std::string code = run("'" + binary + "' add-class bench --teacher bench --database '" + database + "'").substr(0, 6);
    // Port 0 lets the system pick a free port, so the real one is read back from the server's
    // line, after its last colon.
    test::Process server({binary, "serve", "--listen", "127.0.0.1:0", "--database", database}, {}, test::Process::kStdout);
    const std::string line = server.read_line();
    const int port = std::stoi(line.substr(line.rfind(':') + 1));
    // Only the part of the URL before its first colon is printed, so a user name or password in it
    // stays out of the output.
    std::printf("class_load: %d students, %d s, %s\n", students, seconds, database.substr(0, database.find(':')).c_str());

    Latencies uploads, versions, overviews;
    // One deadline for all threads, set before the joins and the sign-in, so their time comes out
    // of the measured period.
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int s = 0; s < students; ++s) {
        // s is copied because the loop goes on changing it; the rest is captured by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, s] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            const auto joined = http.Post("/api/v1/join", json{{"code", code}, {"seat", s + 1}, {"nickname", "生" + std::to_string(s + 1)}}.dump(), "application/json");
            if (!joined || joined->status != 200) {
                std::fprintf(stderr, "join failed: %s\n", joined ? joined->body.c_str() : httplib::to_string(joined.error()).c_str());
                return uploads.fail();
            }
            const httplib::Headers auth = {{"Authorization", "Bearer " + json::parse(joined->body)["token"].get<std::string>()}};
            // Of 60 students, number 15 starts 500 ms in and number 59 at 1966 ms; without the
            // offset all would send at the same moment.
            auto next = Clock::now() + std::chrono::milliseconds(2000 * s / students);  // spread over the 2 s
            // The next send is counted from the planned time, not from the reply, so slow replies
            // don't stretch the interval. After a reply slower than 2 s the next upload goes out
            // at once, and its lateness is not part of its latency.
            for (int n = 0; next < end; ++n, next += std::chrono::seconds(2)) {
                std::this_thread::sleep_until(next);
                // The id differs for each student and round. Every third answer, from n = 0, is a
                // wrong 借方, so given and outcome agree.
                const json record = {{"id", "load-" + std::to_string(s) + "-" + std::to_string(n) + "-xx"},
                                     {"type", "answer"}, {"at", std::time(nullptr)}, {"stage", n % 2 ? "S2_Stage2_1" : "S2_Topic_3"},
                                     {"kind", n % 2 ? "direction" : "panel"}, {"item", "Stage1_Level1#" + std::to_string(n % 40)},
                                     {"question", "應付帳款 增加"}, {"given", n % 3 ? "貸方" : "借方"}, {"expected", "貸方"},
                                     {"outcome", n % 3 ? "right" : "wrong"}, {"seconds", 1.8}, {"category", "負債"},
                                     {"reason", "應付帳款是負債，負債增加記貸方"}};
                const auto start = Clock::now();
                const auto r = http.Post("/api/v1/records", auth, json{{"records", {record}}}.dump(), "application/json");
                // A lost connection and a refused upload both count as failures and leave no time,
                // so the percentiles describe successful requests alone.
                if (r && r->status == 200) uploads.add(since(start));
                else uploads.fail();
            }
        });
    }
    threads.emplace_back([&] {
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        const auto signed_in = http.Post("/api/teacher/sign-in", json{{"name", "bench"}, {"password", "bench password"}}.dump(), "application/json");
        if (!signed_in || signed_in->status != 200) return overviews.fail();
        const std::string set = signed_in->get_header_value("Set-Cookie");
        // Only the name=value part before the first semicolon is sent back; the cookie's
        // attributes are left off.
        const httplib::Headers cookie = {{"Cookie", set.substr(0, set.find(';'))}};
        std::string seen;
        for (auto next = Clock::now(); next < end; next += std::chrono::seconds(1)) {
            std::this_thread::sleep_until(next);
            auto start = Clock::now();
            const auto v = http.Get(("/api/teacher/classes/" + code + "/version").c_str(), cookie);
            if (!v || v->status != 200) {
                versions.fail();
                continue;
            }
            versions.add(since(start));
            if (v->body == seen) continue;
            // Remembered before the overview is fetched, so a failed overview is not tried again
            // until the version moves once more.
            seen = v->body;
            // Restarted so that the overview's time leaves out the version request before it.
            start = Clock::now();
            const auto o = http.Get(("/api/teacher/classes/" + code + "/overview").c_str(), cookie);
            if (o && o->status == 200) overviews.add(since(start));
            else overviews.fail();
        }
    });
    for (auto& t : threads) t.join();
    uploads.print("upload (one answer)");
    versions.print("dashboard version");
    overviews.print("dashboard overview");
    std::filesystem::remove_all(scratch);
    return 0;
}
