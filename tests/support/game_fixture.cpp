#include "support/game_fixture.h"

#include <fstream>
#include <random>

#include "app/application.h"
#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/save.h"
#include "learn/history_store.h"
#include "host/registry.h"

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("jiedai-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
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
        std::error_code ec;
        fs::create_hard_link(entry.path(), target, ec);
        if (ec) fs::copy_file(entry.path(), target);
    }
}

void ResourceOverlay::write(const std::string& relative_file, const std::string& contents) {
    const fs::path file = root() / fs::path(relative_file);
    fs::create_directories(file.parent_path());
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << contents;
}

void ResourceOverlay::remove(const std::string& relative_file) {
    write(relative_file, "");
    fs::remove(root() / relative_file);
}

void make_returning_player(const std::filesystem::path& data_dir) {
    std::filesystem::create_directories(data_dir);
    host::Save save(data_dir.string(), nullptr);
    save.set_int("first_play_offered", 1);
}

GameTest::GameTest() : resources_(real_resources()) { restart(); }

GameTest::~GameTest() {
    control_.reset();
    host_.reset();
    host::Registry::instance().reset_statics();
}

void GameTest::restart(std::uint64_t seed) {
    control_.reset();
    host_.reset();
    host::Registry::instance().reset_statics();
    host::HostConfig config;
    config.resources_root = resources_.root();
    config.content_root = content_;
    config.data_dir = data_.path();
    config.seed = seed;
    host_ = std::make_unique<host::Host>(config, backend_.backend());
    flow::load_score_at_startup();
    flow::apply_player_settings();
    // A returning player's save: a stage opens straight into play, not into the first play's
    // offer (its own tests take the mark away). A save that has the mark is left unwritten.
    if (!flow::first_play_offered()) flow::mark_first_play_offered();
    app::bind_keys(*host_);
    control_ = std::make_unique<app::Control>(*host_, screen_);
}

void GameTest::restart_with_content(const std::filesystem::path& content) {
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
    ASSERT_TRUE(host_->load_now(scene)) << failure_text();
}

void GameTest::frames(int count) {
    for (int i = 0; i < count; ++i) host_->frame(host::Host::kHeadlessStep);
}

void GameTest::wait_seconds(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

void GameTest::click(const std::string& path) {
    const std::string reply = control("click \"" + path + "\"");
    ASSERT_EQ(reply, "{\"ok\":true}") << path;
}

void GameTest::drag(const std::string& from, const std::string& to) {
    const std::string reply = control("drag \"" + from + "\" \"" + to + "\"");
    ASSERT_EQ(reply, "{\"ok\":true}") << from << " -> " << to;
}

std::string GameTest::control(const std::string& line) {
    bool quit = false;
    return control_->answer(line, &quit);
}

std::string GameTest::failure_text() const {
    std::string text;
    for (const auto& f : host_->log().failures()) text += f.class_name + "." + f.routine + ": " + f.what + "\n";
    return text;
}

}  // namespace test
