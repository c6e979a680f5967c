// A content set is checked by this program's own `check --content`, in a process of its own:
// the checker builds hosts and scenes of its own, which the game that is playing must not.
#include "app/content_check_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

extern char** environ;

namespace app {

namespace fs = std::filesystem;

std::vector<std::string> check_in_own_process(const fs::path& resources, const fs::path& content) {
    const std::string program = "/proc/self/exe", root = resources.string(), folder = content.string();
    std::vector<std::string> words = {"jiedai", "check", "--resources", root, "--content", folder};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {"無法檢查老師的教材：這台電腦不能啟動檢查程式"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (spawned != 0) return {"無法檢查老師的教材：這台電腦不能啟動檢查程式"};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    // The checker's lines name the stored copy; the teacher knows each file by its own name.
    std::vector<std::string> problems;
    std::istringstream lines(text);
    const std::string prefix = folder + "/";
    for (std::string line; std::getline(lines, line);) {
        for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
        if (!line.empty() && line.rfind("共 ", 0) != 0) problems.push_back(line);
    }
    if (problems.empty()) problems.push_back("檢查程式沒有完成");
    return problems;
}

}  // namespace app
