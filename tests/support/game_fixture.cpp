/*
 * Gives each test a whole game of its own without a window: private copies of the resources, a
 * private save directory, and a Host with a control channel over null devices. Tests change
 * resources or settings first, then load a scene and step it frame by frame. Clicks and drags go
 * through the control channel as text commands, while state is read straight from the Host. A
 * restart replaces the Host and the channel but keeps the files, so what was saved carries over.
 */
#include "support/game_fixture.h"

#include <fstream>
#include <random>

#include "app/application.h"
#include "app/control.h"
#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/null_display.h"
#include "host/registry.h"
#include "host/save.h"
#include "learn/history_store.h"

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // directories.
    path_ = fs::temp_directory_path() / ("jiedai-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The overload with an error code is used because a destructor must not throw; a failed
    // removal is ignored.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path real_resources() { return JIEDAI_TEST_RESOURCES; }

// Directories are made, files hard-linked (copied where a link cannot be made): the game
// refuses symbolic links that lead out of its resources, and a write replaces a file's link.
ResourceOverlay::ResourceOverlay(const fs::path& real_root) { materialise_all(real_root, dir_.path()); }

void ResourceOverlay::materialise_all(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            fs::create_directory(target);
            materialise_all(entry.path(), target);
            continue;
        }
        // A link fails, for example, when the temporary directory is on another file system. The
        // error code keeps that from throwing, so the copy can take over.
        std::error_code ec;
        fs::create_hard_link(entry.path(), target, ec);
        if (ec) fs::copy_file(entry.path(), target);
    }
}

void ResourceOverlay::write(const std::string& relative_file, const std::string& contents) {
    const fs::path file = root() / fs::path(relative_file);
    fs::create_directories(file.parent_path());
    // The old entry must go first. Opening a hard link for writing would empty the real resource,
    // since both names stand for the same file.
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << contents;
}

void ResourceOverlay::remove(const std::string& relative_file) {
    write(relative_file, "");
    fs::remove(root() / relative_file);
}

void make_returning_player(const std::filesystem::path& data_dir) {
    std::filesystem::create_directories(data_dir);
    // Sets the mark directly in a save, for a data directory that has no Host running on it.
    host::Save save(data_dir.string(), nullptr);
    save.set_int("first_play_offered", 1);
}

// The backend and the screen last for the whole test; a restart makes a new Host over them.
struct GameTest::Run {
    // Members are destroyed in reverse order, so the backend, declared first, outlives the Host
    // built over it.
    host::NullBackend backend;
    std::unique_ptr<host::Host> host;
    host::NullDisplay screen;  // automation's screen: none
    std::unique_ptr<app::Control> control;
};

GameTest::GameTest() : resources_(real_resources()), run_(std::make_unique<Run>()) { restart(); }

GameTest::~GameTest() {
    // The control channel was built on the Host and has to go before it. The statics outlive both,
    // so they are reset last for the next test in the process.
    run_->control.reset();
    run_->host.reset();
    host::Registry::instance().reset_statics();
}

host::Host& GameTest::host() { return *run_->host; }
host::NullBackend& GameTest::backend() { return run_->backend; }
host::Object& GameTest::object(const std::string& path) { return run_->host->find(path); }
bool GameTest::logged(const std::string& line) const { return run_->host->log().contains(line); }
std::vector<std::string> GameTest::log_lines() const { return run_->host->log().all_lines(); }
const std::vector<host::FailureRecord>& GameTest::failures() const { return run_->host->log().failures(); }
int GameTest::setting(const std::string& key) { return run_->host->settings().get_int(key); }

void GameTest::restart(std::uint64_t seed) {
    auto& control_ = run_->control;
    auto& host_ = run_->host;
    // The old Host is gone before the new one opens the same data directory. Any reference a test
    // took from it before the restart is invalid afterwards.
    control_.reset();
    host_.reset();
    host::Registry::instance().reset_statics();
    host::HostConfig config;
    config.resources_root = resources_.root();
    config.content_root = content_;
    config.data_dir = data_.path();
    config.seed = seed;
    host_ = std::make_unique<host::Host>(config, run_->backend.backend());
    // The start-up steps need the new Host in place, as the score comes from its settings.
    flow::load_score_at_startup();
    flow::apply_player_settings();
    // A returning player's save: a stage opens straight into play, not into the first play's
    // offer (its own tests take the mark away). A save that has the mark is left unwritten.
    if (!flow::first_play_offered()) flow::mark_first_play_offered();
    app::bind_keys(*host_);
    control_ = std::make_unique<app::Control>(*host_, run_->screen);
}

void GameTest::restart_with_content(const std::filesystem::path& content) {
    // Kept in the fixture, so later plain restarts use the same content.
    content_ = content;
    restart();
}

void GameTest::write_resource(const std::string& relative_file, const std::string& contents) {
    resources_.write(relative_file, contents);
}

void GameTest::remove_resource(const std::string& relative_file) { resources_.remove(relative_file); }

void GameTest::write_scene(const std::string& name, const std::string& json) {
    write_resource("scenes/" + name + ".json", json);
}

void GameTest::load(const std::string& scene) {
    // An ASSERT in a helper returns from the helper only. The test is marked as failed but goes on
    // with the next line.
    ASSERT_TRUE(run_->host->load_now(scene)) << failure_text();
}

void GameTest::frames(int count) {
    // Every frame advances by the same fixed step, so results do not depend on how fast the
    // machine is.
    for (int i = 0; i < count; ++i) run_->host->frame(host::Host::kHeadlessStep);
}

void GameTest::wait_seconds(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

void GameTest::click(const std::string& path) {
    // The path is quoted because object names may hold spaces, as in "Canvas/Right answer".
    const std::string reply = control("click \"" + path + "\"");
    ASSERT_EQ(reply, "{\"ok\":true}") << path;
}

void GameTest::drag(const std::string& from, const std::string& to) {
    const std::string reply = control("drag \"" + from + "\" \"" + to + "\"");
    ASSERT_EQ(reply, "{\"ok\":true}") << from << " -> " << to;
}

std::string GameTest::control(const std::string& line) {
    // The channel needs somewhere to report a quit command; the fixture drops the flag, so the
    // test goes on.
    bool quit = false;
    return run_->control->answer(line, &quit);
}

std::string GameTest::failure_text() const {
    std::string text;
    for (const auto& f : run_->host->log().failures()) text += f.class_name + "." + f.routine + ": " + f.what + "\n";
    return text;
}

}  // namespace test
