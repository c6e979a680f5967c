// tests/support/game_fixture.h — a fresh application run per test, headless.
//
// GameTest gives each test: every static field back at its start-up value, a temporary data
// dir (so the save starts empty but for the first play's offer, already made), a Host on the null backend with seed 1, and a resources root
// that shows the real resources (tables, cards, scenes, sounds) through hard links. A test
// may add or replace a resource (write_resource, write_scene) without touching the real files.
//
//   TEST_F(GameTest, ...) { load("S2_Stage1_1"); frames(1); click("Canvas/Answer"); ... }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/object.h"

namespace host {
class Host;
struct NullBackend;
struct FailureRecord;
}  // namespace host

namespace test {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A resources root that mirrors the real one through hard links; written files replace them.
class ResourceOverlay {
public:
    explicit ResourceOverlay(const std::filesystem::path& real_root);
    const std::filesystem::path& root() const { return dir_.path(); }
    void write(const std::string& relative_file, const std::string& contents);
    void remove(const std::string& relative_file);

private:
    static void materialise_all(const std::filesystem::path& from, const std::filesystem::path& to);
    TempDir dir_;
};

std::filesystem::path real_resources();

// Marks the save in data_dir as a returning player's (the first play's offer already made), for
// a game started as a process of its own.
void make_returning_player(const std::filesystem::path& data_dir);

class GameTest : public ::testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    // The run itself: a test that drives it includes host/host.h (and host/null_backend.h for
    // the backend), so that the others are not rebuilt for a change there.
    host::Host& host();
    host::NullBackend& backend();
    const std::filesystem::path& data_dir() const { return data_.path(); }
    // Starts a new application run over the same data dir and resources (a restart).
    void restart(std::uint64_t seed = 1);
    // Restarts with a content folder laid over the resources (--content).
    void restart_with_content(const std::filesystem::path& content);

    void write_resource(const std::string& relative_file, const std::string& contents);
    void remove_resource(const std::string& relative_file);
    // Writes resources/scenes/NAME.json.
    void write_scene(const std::string& name, const std::string& json);

    void load(const std::string& scene);
    void frames(int count = 1);
    void wait_seconds(double seconds);
    void click(const std::string& path);
    void drag(const std::string& from, const std::string& to);
    // One automation command, answered as the control protocol answers it (a JSON line).
    std::string control(const std::string& line);

    host::Object& object(const std::string& path);
    template <class T>
    T& component(const std::string& path) {
        return object(path).component<T>();
    }
    bool logged(const std::string& line) const;
    std::vector<std::string> log_lines() const;
    const std::vector<host::FailureRecord>& failures() const;
    std::string failure_text() const;

    int setting(const std::string& key);

private:
    struct Run;  // the backend, the Host, automation's screen (none) and its control
    TempDir data_;
    ResourceOverlay resources_;
    std::filesystem::path content_;
    std::unique_ptr<Run> run_;
};

}  // namespace test
