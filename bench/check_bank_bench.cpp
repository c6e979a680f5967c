// Checking a large question bank: `jiedai check --content DIR` over a folder whose bank is the
// shipped bank's rows repeated (renumbered) to ROWS rows, as a teacher's whole-school bank might be.
//
//   check_bank_bench [ROWS [RUNS]]     (default 1000000 rows, 3 runs)
//
// Prints one line of JSON for a tenth of the rows and one for all of them: the bank's size, the
// fastest and the median wall time of RUNS runs of the built program, and what it said last
// (the check must pass). The time should grow with the rows alone: ten times the rows, about
// ten times the time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void write_bank(const fs::path& folder, long rows) {
    std::ifstream shipped(fs::path(JIEDAI_BENCH_RESOURCES) / "ExcelData/QuestionBank.csv", std::ios::binary);
    std::string header, line;
    std::getline(shipped, header);
    std::vector<std::string> tails;  // each row from its first comma on
    while (std::getline(shipped, line))
        if (const auto comma = line.find(','); comma != std::string::npos) tails.push_back(line.substr(comma));
    fs::create_directories(folder / "ExcelData");
    std::ofstream out(folder / "ExcelData/QuestionBank.csv", std::ios::binary);
    out << header << '\n';
    for (long i = 0; i < rows; ++i) out << i + 1 << tails[static_cast<std::size_t>(i) % tails.size()] << '\n';
}

struct Run {
    double seconds = 0;
    std::string said;
};

Run check(const fs::path& folder) {
    const std::string command = std::string("'") + JIEDAI_BENCH_BINARY + "' check --content '" + folder.string() + "' 2>&1";
    const auto start = std::chrono::steady_clock::now();
    Run run;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, out)) run.said += buffer;
        pclose(out);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

std::string json_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    char folder_template[] = "/tmp/jiedai-check-bench-XXXXXX";
    const char* made = mkdtemp(folder_template);
    if (!made) return 1;
    const fs::path folder = made;
    for (const long n : {rows / 10, rows}) {
        write_bank(folder, n);
        std::vector<double> seconds;
        Run last;
        for (int k = 0; k < runs; ++k) {
            last = check(folder);
            seconds.push_back(last.seconds);
        }
        std::sort(seconds.begin(), seconds.end());
        std::printf("{\"rows\":%ld,\"bank_mb\":%.1f,\"fastest_s\":%.2f,\"median_s\":%.2f,\"said\":\"%s\"}\n", n,
                    static_cast<double>(fs::file_size(folder / "ExcelData/QuestionBank.csv")) / 1e6, seconds.front(),
                    seconds[seconds.size() / 2], json_text(last.said).c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
