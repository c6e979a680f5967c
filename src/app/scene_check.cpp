// The scene check of `jiedai check`: every scene file loads, as the game would load it, without
// a failure line (unknown classes or fields, references that lead nowhere, bad values).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <unistd.h>

#include "host/checks.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"
#include "host/ui.h"

namespace app {

namespace {
// The first line of the file that mentions the text, so a problem points near its cause.
int line_mentioning(const std::filesystem::path& file, const std::string& text) {
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (!text.empty() && line.find(text) != std::string::npos) return n;
    return 1;
}

std::string quoted_part(const std::string& what) {
    const auto open = what.find('"');
    const auto close = open == std::string::npos ? open : what.find('"', open + 1);
    if (close != std::string::npos) return what.substr(open + 1, close - open - 1);
    const auto space = what.find(' ');
    return what.substr(0, space);
}

// Every bound call of every button leads somewhere: its object is in the scene, carries the
// class, and the class has the routine. A call that leads nowhere would fail only when pressed.
void check_button_calls(host::Host& host, const std::filesystem::path& file, const std::string& shown,
                        host::CheckReport& report) {
    for (host::Object* o : host.all_objects()) {
        const auto* button = o->find_component<host::Button>();
        if (!button) continue;
        for (const host::BoundCall& call : button->calls) {
            const std::string written = call.path + ":" + call.class_name + "." + call.routine;
            const host::Object* target = call.path.empty() ? o : host.try_find(call.path);
            const host::ClassInfo* info = host::Registry::instance().find(call.class_name);
            std::string problem;
            if (!target) problem = "no object " + call.path;
            else if (!target->find_component(call.class_name)) problem = "no " + call.class_name + " on " + target->path();
            else if (!info || !info->routines.count(call.routine)) problem = call.class_name + " has no routine " + call.routine;
            if (!problem.empty())
                report.problem(shown, line_mentioning(file, call.routine),
                               "button " + o->path() + " calls " + written + ": " + problem);
        }
    }
}

void check_scenes(const std::filesystem::path& root, host::CheckReport& report) {
    const auto folder = root / "scenes";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        report.problem("scenes", 0, "no scenes folder in " + root.string());
        return;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const auto data_dir = std::filesystem::temp_directory_path() / ("jiedai-check-" + std::to_string(::getpid()));
    for (const auto& file : files) {
        host::NullBackend backend;
        host::HostConfig config;
        config.resources_root = root;
        config.data_dir = data_dir;
        config.seed = 1;
        host::Host host(config, backend.backend());
        host.load_now(file.stem().string());
        const std::string shown = "scenes/" + file.filename().string();
        check_button_calls(host, file, shown, report);
        for (const auto& f : host.log().failures()) {
            std::string what = f.what;
            if (auto at = what.find(": "); at != std::string::npos) what = what.substr(at + 2);
            report.problem(shown, line_mentioning(file, quoted_part(what)), f.class_name + " " + f.routine + ": " + f.what);
        }
    }
    std::filesystem::remove_all(data_dir, ec);
}

const host::CheckRegistration kScenes("scenes", check_scenes, host::CheckNeeds::SceneBuilds);
}  // namespace

}  // namespace app
